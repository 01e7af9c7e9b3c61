// The tween registry: every running tween, advanced once per frame by scaled time.
#pragma once

#include <cstddef>

namespace hr {

class TweenRegistry {
public:
    // Capacity is a hint: the registry grows past it and drops nothing.
    void setCapacity(size_t tweens, size_t sequences);
    void clear();
    void advance(float scaledDt);
    size_t running() const;
};

}  // namespace hr
