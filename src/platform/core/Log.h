// The engine's log: lines go to standard error and to whoever listens (the headless trace).
#pragma once

#include <string_view>

#include "platform/core/Listeners.h"

namespace hr {

class Log {
public:
    using Listener = Listeners<std::string_view>::Listener;

    void write(std::string_view line);
    void setEcho(bool toStderr) { echo_ = toStderr; }
    bool echo() const { return echo_; }
    // Returns an id for removeListener.
    int addListener(Listener l) { return listeners_.add(std::move(l)); }
    void removeListener(int id) { listeners_.remove(id); }

private:
    bool echo_ = true;
    Listeners<std::string_view> listeners_;
};

}  // namespace hr
