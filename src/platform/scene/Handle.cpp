#include "platform/scene/Handle.h"

#include <mutex>
#include <stdexcept>
#include <string>

namespace hr {

namespace {
std::mutex gDirectoryLock;
// Per tag: the first generation the next set of tables with it issues.
constinit std::array<uint32_t, HandleTables::kMaxLive> gFirstGeneration = [] {
    std::array<uint32_t, HandleTables::kMaxLive> first{};
    first.fill(1);
    return first;
}();
}  // namespace

constinit HandleTables HandleDirectory::none{HandleTables::Empty{}};
constinit std::array<HandleTables*, HandleTables::kMaxLive> HandleDirectory::tables = [] {
    std::array<HandleTables*, HandleTables::kMaxLive> all{};
    all.fill(&HandleDirectory::none);
    return all;
}();

std::pair<uint32_t, uint32_t> HandleDirectory::claim(HandleTables* owner) {
    std::lock_guard lock(gDirectoryLock);
    for (uint32_t tag = 0; tag < tables.size(); ++tag)
        if (tables[tag] == &none) {
            tables[tag] = owner;
            return {tag, gFirstGeneration[tag]};
        }
    throw std::length_error("more than " + std::to_string(HandleTables::kMaxLive) + " engines at once");
}

void HandleDirectory::release(const HandleTables& owner) {
    std::lock_guard lock(gDirectoryLock);
    uint32_t next = std::max(owner.objects.topGeneration(), owner.components.topGeneration()) + 1;
    uint32_t& first = gFirstGeneration[owner.tag_];
    if (next <= kSlotGenerationMask) first = std::max(first, next);
    tables[owner.tag_] = &none;
}

HandleTables::HandleTables() : HandleTables(HandleDirectory::claim(this)) {}

HandleTables::HandleTables(std::pair<uint32_t, uint32_t> tagAndFirstGeneration)
    : objects(tagAndFirstGeneration.first, tagAndFirstGeneration.second),
      components(tagAndFirstGeneration.first, tagAndFirstGeneration.second),
      tag_(tagAndFirstGeneration.first) {}

HandleTables::~HandleTables() {
    if (this != &HandleDirectory::none) HandleDirectory::release(*this);
}

}  // namespace hr
