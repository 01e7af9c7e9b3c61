// Class-wide game flags, listed by name so that the headless trace can show them.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hr {

class StaticFlags {
public:
    struct Entry {
        std::string name;
        std::function<nlohmann::json()> read;
    };
    template <class T>
    static void add(std::string name, const T* flag) {
        for (Entry& e : entries())
            if (e.name == name) return;
        entries().push_back({std::move(name), [flag] { return nlohmann::json(*flag); }});
    }
    static const std::vector<Entry>& all() { return entries(); }

private:
    static std::vector<Entry>& entries() {
        static std::vector<Entry> list;
        return list;
    }
};

}  // namespace hr
