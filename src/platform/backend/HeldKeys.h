// The keys held down, as the window or the page reports them, passed on to Input; arrow keys
// and WASD read as the stick (both axes at once give (1, 1)).
#pragma once

#include <set>
#include <string>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace hr {

class HeldKeys {
public:
    explicit HeldKeys(Input& input) : input_(input) {}

    void set(const std::string& name, bool down) {
        if (down)
            down_.insert(name);
        else
            down_.erase(name);
        input_.setKey(name, down);
    }
    // Nothing stays held while the window or page is away.
    void releaseAll() {
        for (std::string k : std::set<std::string>(down_)) set(k, false);
    }
    Vec2 stick() const {
        auto held = [&](const char* a, const char* b) { return down_.contains(a) || down_.contains(b); };
        Vec2 s{};
        if (held("right", "d")) s.x += 1;
        if (held("left", "a")) s.x -= 1;
        if (held("up", "w")) s.y += 1;
        if (held("down", "s")) s.y -= 1;
        return s;
    }

private:
    Input& input_;
    std::set<std::string> down_;
};

}  // namespace hr
