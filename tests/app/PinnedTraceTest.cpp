// Level 1 played by a fixed script gives one trace, byte for byte: any change in what the game
// does shows here, even one that every run of the same build agrees on.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>

#include "RunnerSupport.h"

namespace hr {
namespace {

// Update this when a change of results is intended; the failure prints the new value.
constexpr uint64_t kLevelOneTraceHash = 0x883332af9c01b990;

// 64-bit FNV-1a: fixed by its definition, unlike std::hash.
uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

std::string hex(uint64_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << std::setw(16) << std::setfill('0') << v;
    return s.str();
}

TEST(PinnedTrace, LevelOneWithAFixedScriptGivesThePinnedTrace) {
    auto trace = test::tempPath("level1-pinned.jsonl");
    const std::string script = test::dataFile("level1-pinned.json").string();
    std::vector<std::string> args = {"--headless",  "--scene-file", test::meadowFile(), "--as-index", "1",
                                     "--seconds",   "20",           "--script",         script,       "--trace",
                                     trace.string()};
    for (const char* w : {"tagged:Player", "tagged:MainCamera", "tag:CollectedGrass", "tag:BurningGrass", "tag:RedHay"})
        args.insert(args.end(), {"--watch", w});
    auto r = test::run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const uint64_t hash = fnv1a(test::readAll(trace));
    EXPECT_EQ(hash, kLevelOneTraceHash)
        << "The level-1 trace has changed (it is kept at " << trace.string() << ").\n"
        << "If the change is intended, set kLevelOneTraceHash in tests/app/PinnedTraceTest.cpp to " << hex(hash);
}

}  // namespace
}  // namespace hr
