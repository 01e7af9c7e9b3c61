// Which kinds of running tween write each property, by slot index. Tweens of one kind are
// advanced in start order anyway; only a property written by two kinds at once, or a world
// move under a placed object, needs every list advanced together in start order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hr {

// What a tween writes: an object's position, rotation or scale, or its component's one tweened
// field (the slot is then the component's).
enum class TweenProperty : uint8_t { Position, Rotation, Scale, Component };

class TweenWriters {
public:
    static constexpr size_t kKinds = 11;

    void add(size_t kind, TweenProperty property, uint32_t slot) {
        if (++grown(counts_[kind], slot)[slot] == 1 && ++grown(kindsOf(property), slot)[slot] == 2) ++mixed_;
    }
    void remove(size_t kind, TweenProperty property, uint32_t slot) {
        if (--counts_[kind][slot] == 0 && kindsOf(property)[slot]-- == 2) --mixed_;
    }
    // Whether some property is written by tweens of two kinds.
    bool anyMixed() const { return mixed_ > 0; }
    // Whether a tween places the object in this slot.
    bool placed(uint32_t slot) const {
        for (size_t p = 0; p < kPlacement; ++p)
            if (slot < kinds_[p].size() && kinds_[p][slot] > 0) return true;
        return false;
    }
    void reserve(size_t slots) {
        for (auto& counts : counts_) counts.reserve(slots);
        for (auto& kinds : kinds_) kinds.reserve(slots);
    }
    void clear() {
        for (auto& counts : counts_) counts.assign(counts.size(), 0);
        for (auto& kinds : kinds_) kinds.assign(kinds.size(), 0);
        mixed_ = 0;
    }

private:
    static constexpr size_t kPlacement = 3;  // position, rotation and scale come first

    template <class T>
    static std::vector<T>& grown(std::vector<T>& v, uint32_t slot) {
        if (v.size() <= slot) v.resize(slot + 1, 0);
        return v;
    }
    std::vector<uint8_t>& kindsOf(TweenProperty p) { return kinds_[static_cast<size_t>(p)]; }

    std::array<std::vector<uint32_t>, kKinds> counts_;  // running tweens of each kind
    std::array<std::vector<uint8_t>, 4> kinds_;         // kinds with a running tween, per property
    size_t mixed_ = 0;
};

}  // namespace hr
