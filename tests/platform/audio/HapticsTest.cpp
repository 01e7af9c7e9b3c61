#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/Audio.h"

namespace hr {
namespace {

using P = HapticPattern;

// Pulses as the game asks for them, frame by frame: a soft one never close behind another, so
// that two callers meeting tap once; every other pattern is felt whenever it comes.
TEST(Haptics, ASoftPulseRightAfterAnotherIsDroppedOthersAlwaysPlay) {
    struct Ask {
        uint64_t frame;
        P pattern;
        bool felt;
    };
    struct Case {
        const char* what;
        std::vector<Ask> asks;
    } cases[] = {
        {"one a piece, 7 frames apart",
         {{10, P::SoftImpact, true}, {17, P::SoftImpact, true}, {24, P::SoftImpact, true}}},
        {"two in one frame", {{10, P::SoftImpact, true}, {10, P::SoftImpact, false}}},
        {"close behind",
         {{10, P::SoftImpact, true},
          {11, P::SoftImpact, false},
          {13, P::SoftImpact, false},
          {14, P::SoftImpact, true}}},
        {"after a heavy one", {{10, P::HeavyImpact, true}, {11, P::SoftImpact, false}}},
        {"a strong one after a soft", {{10, P::SoftImpact, true}, {10, P::Failure, true}, {11, P::RigidImpact, true}}},
    };
    for (const Case& c : cases) {
        Haptics haptics;
        uint64_t frame = 0;
        haptics.followFrames(&frame);
        std::vector<P> felt;
        haptics.addListener([&](P p) { felt.push_back(p); });
        std::vector<P> expected;
        for (const Ask& a : c.asks) {
            frame = a.frame;
            haptics.play(a.pattern);
            if (a.felt) expected.push_back(a.pattern);
        }
        EXPECT_EQ(felt, expected) << c.what;
    }
}

}  // namespace
}  // namespace hr
