// Callbacks kept under the ids their add returns, called in the order they were added. Ids are
// unique across every list, so one id can be taken off several lists at once (Audio).
#pragma once

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace hr {

namespace detail {
inline std::atomic<int> nextListenerId{1};
}  // namespace detail

template <class... Args>
class Listeners {
public:
    using Listener = std::function<void(Args...)>;

    int add(Listener l) {
        const int id = detail::nextListenerId++;
        list_.emplace_back(id, std::move(l));
        return id;
    }
    void remove(int id) {
        std::erase_if(list_, [id](const auto& p) { return p.first == id; });
    }
    void call(Args... args) const {
        for (const auto& [id, l] : list_) l(args...);
    }

private:
    std::vector<std::pair<int, Listener>> list_;
};

}  // namespace hr
