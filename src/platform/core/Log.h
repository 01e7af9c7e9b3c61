// The engine's log: lines go to standard error and to whoever listens (the headless trace).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class Log {
public:
    using Listener = std::function<void(std::string_view line)>;

    void write(std::string_view line);
    void setEcho(bool toStderr) { echo_ = toStderr; }
    bool echo() const { return echo_; }
    // Returns an id for removeListener.
    int addListener(Listener l);
    void removeListener(int id);

private:
    bool echo_ = true;
    int nextId_ = 1;
    std::vector<std::pair<int, Listener>> listeners_;
};

}  // namespace hr
