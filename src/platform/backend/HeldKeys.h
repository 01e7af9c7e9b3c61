// The keys held down, as the window or the page reports them, passed on to Input; arrow keys
// and WASD read as the stick (both axes at once give (1, 1)).
#pragma once

#include <bitset>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace hr {

class HeldKeys {
public:
    explicit HeldKeys(Input& input) : input_(input) {}

    void set(Key k, bool down) {
        down_[static_cast<size_t>(k)] = down;
        input_.setKey(k, down);
    }
    // Nothing stays held while the window or page is away.
    void releaseAll() {
        for (size_t i = 0; i < kKeyCount; ++i)
            if (down_[i]) set(static_cast<Key>(i), false);
    }
    Vec2 stick() const {
        auto held = [&](Key a, Key b) { return down_[static_cast<size_t>(a)] || down_[static_cast<size_t>(b)]; };
        Vec2 s{};
        if (held(Key::Right, Key::D)) s.x += 1;
        if (held(Key::Left, Key::A)) s.x -= 1;
        if (held(Key::Up, Key::W)) s.y += 1;
        if (held(Key::Down, Key::S)) s.y -= 1;
        return s;
    }

private:
    Input& input_;
    std::bitset<kKeyCount> down_;
};

}  // namespace hr
