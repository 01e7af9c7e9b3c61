/*
 * Checks the rule that source folders form layers and may include only downwards. Small source
 * trees are written to a temporary folder, checkLayers reads them with a fixed folder order, and
 * its report is compared with the expected problems or with the counted arrows between folders.
 * The headers named in the trees mostly do not exist, because only the text of the include lines
 * matters here.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "IncludeLayers.h"

namespace hr::includes {
namespace {

namespace fs = std::filesystem;

// Lowest layer first: a folder may include those before it, not those after it. A cycle has to
// climb somewhere, so the Cycle tree is reported once, for grass including the later fieldobjects.
const std::vector<std::string> kLayers{"levelflow", "grass", "fieldobjects", "vehicle", "ui"};

struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // path below src/ -> contents
    std::vector<std::string> problems;         // a piece of each expected problem, in order
};

class IncludeLayers : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's tree, and
        // the removal clears what an aborted run with the same id left behind.
        src = fs::temp_directory_path() / ("hr-include-layers-" + std::to_string(::getpid()));
        fs::remove_all(src);
        for (const auto& [path, text] : GetParam().files) {
            fs::create_directories((src / path).parent_path());
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before the check reads it.
            std::ofstream(src / path) << text;
        }
    }
    void TearDown() override { fs::remove_all(src); }
    fs::path src;
};

TEST_P(IncludeLayers, FlagsEveryIncludeAgainstTheOrder) {
    LayerReport report = checkLayers(src, kLayers);
    const std::vector<std::string>& expected = GetParam().problems;
    // Must be an ASSERT, as the loop below indexes the problems by the expected count.
    ASSERT_EQ(report.problems.size(), expected.size()) << ::testing::PrintToString(report.problems);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(report.problems[i].find(expected[i]), std::string::npos) << report.problems[i];
}

INSTANTIATE_TEST_SUITE_P(
    Trees, IncludeLayers,
    ::testing::Values(
        Case{"Downwards",
             {{"levelflow/State.h", "#include <string>\n#include \"platform/scene/Scene.h\"\n"},
              {"grass/Patch.cpp", "#include \"grass/Patch.h\"\n#include \"levelflow/State.h\"\n"},
              {"ui/Screens.cpp", "#include \"vehicle/Car.h\"\n#include \"levelflow/State.h\"\n"}},
             {}},
        Case{"Upwards",
             {{"levelflow/Manager.cpp", "#include \"levelflow/State.h\"\n\n#include \"ui/Screens.h\"\n"}},
             {"levelflow/Manager.cpp:3: levelflow includes ui, which sits above it"}},
        Case{"Cycle",
             {{"grass/Patch.cpp", "#include \"fieldobjects/Hay.h\"\n"},
              {"fieldobjects/Hay.cpp", "#include \"grass/Patch.h\"\n"}},
             {"grass/Patch.cpp:1: grass includes fieldobjects"}},
        Case{"EngineIncludesGame",
             {{"platform/render/Frame.cpp", "#include \"platform/scene/Scene.h\"\n  #  include \"vehicle/Car.h\"\n"}},
             {"platform/render/Frame.cpp:2: the engine layer includes game folder vehicle"}},
        Case{"OtherFoldersAreNoArrows",
             {{"vehicle/Car.cpp", "#include \"vehicle/Car.h\"\n#include \"Local.h\"\n#include \"tools/Thing.h\"\n"}},
             {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(IncludeLayersArrows, CountsEachArrowOnce) {
    fs::path src = fs::temp_directory_path() / ("hr-include-arrows-" + std::to_string(::getpid()));
    fs::create_directories(src / "vehicle");
    std::ofstream(src / "vehicle/A.cpp")
        << "#include \"grass/P.h\"\n#include \"grass/Q.h\"\n#include \"levelflow/S.h\"\n";
    LayerReport report = checkLayers(src, kLayers);
    fs::remove_all(src);
    // The number counts include lines: two grass headers give vehicle to grass a 2.
    std::map<std::pair<std::string, std::string>, int> expected{{{"vehicle", "grass"}, 2},
                                                                {{"vehicle", "levelflow"}, 1}};
    EXPECT_EQ(report.arrows, expected);
    EXPECT_TRUE(report.problems.empty());
}

}  // namespace
}  // namespace hr::includes
