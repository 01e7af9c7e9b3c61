/*
 * Runs a small field workload of 400 patches for 6.5 simulated seconds and holds its counts
 * against bounds worked out from the fire's timing. A second run with the same seed must give the
 * same counts. The settings parser is then fed good and bad key=value strings.
 */
#include <gtest/gtest.h>

#include "FieldWorkload.h"

namespace hr {
namespace {

FieldReport shortRun(uint64_t seed = 1) {
    FieldParams p;
    p.patches = 400;
    p.tweens = 200;
    p.fires = 4;
    p.seconds = 6.5;
    p.seed = seed;
    return runFieldWorkload(p);
}

TEST(FieldWorkload, CountsArePlausibleAndRepeat) {
    FieldReport a = shortRun();
    EXPECT_EQ(a.frames, 390);
    EXPECT_GT(a.cut, 20) << "the vehicle cuts grass along its lanes";
    // The four corners burn out at 5 s; their neighbours caught fire at 2 s and at 4 s.
    EXPECT_EQ(a.burned, 4);
    // Each corner has two neighbours, so the wave at 2 s alone lights 4 x 2 = 8 patches; burning
    // for 5 s, they last until 7 s, past the end at 6.5 s.
    EXPECT_GE(a.burning, 8);
    EXPECT_GE(a.secondsPerPatch, 2.0);
    EXPECT_LE(a.secondsPerPatch, 2.1);

    FieldReport b = shortRun();
    EXPECT_EQ(a.cut, b.cut);
    EXPECT_EQ(a.burned, b.burned);
    EXPECT_EQ(a.burning, b.burning);
}

TEST(FieldWorkload, SettingsAreChecked) {
    FieldParams p;
    std::string error;
    EXPECT_TRUE(parseFieldParams({"patches=100", "tweens=0", "fires=2", "seconds=1.5", "seed=9"}, p, error));
    EXPECT_EQ(p.patches, 100);
    EXPECT_DOUBLE_EQ(p.seconds, 1.5);
    for (const char* bad : {"patches", "patches=-3", "tweens=many", "seconds=0", "colour=red", "seconds=1e300",
                            "seconds=0x10", "seconds=inf", "patches=99999999999", "fires=1000001", "seed=-1"}) {
        // Fresh settings for each case, so nothing an earlier string may have written carries
        // over.
        FieldParams q;
        EXPECT_FALSE(parseFieldParams({bad}, q, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hr
