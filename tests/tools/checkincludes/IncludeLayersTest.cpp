/*
 * Checks the include checker on small source trees written to the temp folder. The parameterised
 * suite builds a tree from each case, runs checkLayers with a fixed folder order and looks for the
 * expected pieces in the reported problems. Two further tests cover the count of includes between
 * folders and the rules for folders outside src. Trees carry the process id in their names, so
 * runs in parallel do not share one.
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

// Lowest layer first: a folder may include those listed before it, so ui may include vehicle but
// levelflow may not include ui.
const std::vector<std::string> kLayers{"levelflow", "grass", "fieldobjects", "vehicle", "ui"};

struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // path below src/ -> contents
    std::vector<std::string> problems;         // a piece of each expected problem, in order
};

class IncludeLayers : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        src = fs::temp_directory_path() / ("hr-include-layers-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left, since stray files
        // would be checked along with the case's own.
        fs::remove_all(src);
        for (const auto& [path, text] : GetParam().files) {
            // An ofstream does not create folders, so without them the file would silently not be
            // written.
            fs::create_directories((src / path).parent_path());
            std::ofstream(src / path) << text;
        }
    }
    void TearDown() override { fs::remove_all(src); }
    fs::path src;
};

TEST_P(IncludeLayers, FlagsEveryIncludeAgainstTheOrder) {
    LayerReport report = checkLayers(src, kLayers);
    const std::vector<std::string>& expected = GetParam().problems;
    // Fatal on a different count, because the loop below indexes the problems by the expected
    // list.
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

// Arrows are keyed by the pair of folders and hold the number of includes: two grass headers give
// 2, one levelflow header gives 1.
TEST(IncludeLayersArrows, CountsEachArrowOnce) {
    fs::path src = fs::temp_directory_path() / ("hr-include-arrows-" + std::to_string(::getpid()));
    fs::create_directories(src / "vehicle");
    std::ofstream(src / "vehicle/A.cpp")
        << "#include \"grass/P.h\"\n#include \"grass/Q.h\"\n#include \"levelflow/S.h\"\n";
    LayerReport report = checkLayers(src, kLayers);
    // The report is complete by now, so the tree can go before the checks.
    fs::remove_all(src);
    std::map<std::pair<std::string, std::string>, int> expected{{{"vehicle", "grass"}, 2},
                                                                {{"vehicle", "levelflow"}, 1}};
    EXPECT_EQ(report.arrows, expected);
    EXPECT_TRUE(report.problems.empty());
}

// The game's programs hold nothing of the benchmarks or tools, which reach their headers by
// include paths of their own (no folder in the include), and the tools nothing of the benchmarks.
TEST(IncludeLayersOutside, TheGameIncludesNothingOfTheBenchmarksOrTools) {
    const fs::path root = fs::temp_directory_path() / ("hr-include-outside-" + std::to_string(::getpid()));
    struct Include {
        const char* file;  // below root
        const char* include;
        const char* problem;  // null: fine
    };
    // Headers are included by bare name or from the tools folder, so the checker has to find the
    // real file to know where it belongs. Local.h lies beside Car.cpp and is fine, while
    // Workload.h is found under bench. The benchmarks may include tools, but not the other way
    // round.
    const Include cases[] = {
        {"src/app/Main.cpp", "Workload.h", "src/app/Main.cpp:1: includes Workload.h from bench/field/Workload.h"},
        {"src/app/Main.cpp", "playtest/Laps.h", "src/app/Main.cpp:1: includes playtest/Laps.h from tools/playtest"},
        {"src/vehicle/Car.cpp", "Local.h", nullptr},
        {"src/app/Main.cpp", "vehicle/Car.h", nullptr},
        {"tools/playtest/Soak.cpp", "Workload.h", "tools/playtest/Soak.cpp:1: includes Workload.h from bench/field"},
        {"tools/playtest/Soak.cpp", "Laps.h", nullptr},
        {"bench/tick/Tick.cpp", "playtest/Laps.h", nullptr},
    };
    for (const Include& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " includes " + c.include);
        // Each case starts from an empty root; otherwise the including file of the case before
        // would add its own problem to the report.
        fs::remove_all(root);
        for (const char* file :
             {"src/vehicle/Car.h", "src/vehicle/Local.h", "bench/field/Workload.h", "tools/playtest/Laps.h"}) {
            fs::create_directories((root / file).parent_path());
            std::ofstream(root / file) << "#pragma once\n";
        }
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "#include \"" << c.include << "\"\n";
        // Each outer folder comes with the list of folders it must not include: none for bench,
        // bench for tools. The src tree may include neither.
        LayerReport report =
            checkLayers(root / "src", kLayers, {{root / "bench", {}}, {root / "tools", {root / "bench"}}});
        if (!c.problem) {
            EXPECT_TRUE(report.problems.empty()) << ::testing::PrintToString(report.problems);
            continue;
        }
        ASSERT_EQ(report.problems.size(), 1u) << ::testing::PrintToString(report.problems);
        EXPECT_NE(report.problems[0].find(c.problem), std::string::npos) << report.problems[0];
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace hr::includes
