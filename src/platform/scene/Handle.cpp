#include "platform/scene/Handle.h"

#include <mutex>
#include <stdexcept>
#include <string>

namespace hr {

namespace {
// Only making and ending a set of tables takes the lock; resolving a handle reads its tag's
// entry alone.
constinit std::mutex gTagLock;
constinit std::array<bool, kMaxLiveTables> gTagTaken{};
// Per tag: the first generation the next set of tables with it issues.
constinit std::array<uint32_t, kMaxLiveTables> gFirstGeneration = [] {
    std::array<uint32_t, kMaxLiveTables> first{};
    first.fill(1);
    return first;
}();

// The lowest free tag, so that the first engine of a process issues the ids it always did.
std::pair<uint32_t, uint32_t> takeTag() {
    std::lock_guard lock(gTagLock);
    for (uint32_t tag = 0; tag < kMaxLiveTables; ++tag)
        if (!gTagTaken[tag]) {
            gTagTaken[tag] = true;
            return {tag, gFirstGeneration[tag]};
        }
    throw std::length_error("more than " + std::to_string(kMaxLiveTables) + " engines at once");
}
}  // namespace

HandleTables::HandleTables() : HandleTables(takeTag()) {}

HandleTables::HandleTables(std::pair<uint32_t, uint32_t> tagAndFirstGeneration)
    : objects(tagAndFirstGeneration.first, tagAndFirstGeneration.second),
      components(tagAndFirstGeneration.first, tagAndFirstGeneration.second),
      tag_(tagAndFirstGeneration.first) {}

HandleTables::~HandleTables() {
    std::lock_guard lock(gTagLock);
    objects.close();
    components.close();
    placements() = {};
    uint32_t next = std::max(objects.topGeneration(), components.topGeneration()) + 1;
    if (next <= kSlotGenerationMask) gFirstGeneration[tag_] = std::max(gFirstGeneration[tag_], next);
    gTagTaken[tag_] = false;
}

void HandleTables::keepRoom() {
    objects.reserve(2 * objects.size());
    components.reserve(2 * components.size());
    placementSlots_.reserve(2 * objects.size());
    placements().slots = placementSlots_.data();
}

void HandleTables::place(uint32_t slot) {
    if (placementSlots_.size() <= slot) {
        placementSlots_.resize(slot + 1);
        placements().slots = placementSlots_.data();
    }
    Placements& p = placements();
    placementSlots_[slot] = {++p.clock, SlotPlacement::kNoParent, false, false, false};
}

}  // namespace hr
