// A component's check may read another component of the file, wherever that one stands: the
// loader validates only once every field of the file is set.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/engine/Engine.h"

namespace hr {
namespace {

TEST(ValidateOrder, ACheckReadsAComponentLaterInTheFileWithItsFieldsSet) {
    test::ScratchDir dir;
    Engine engine;
    engine.services().log.setEcho(false);
    const auto load = [&](const char* text) {
        return loadSceneFile(dir.write("scenes/level.json", text), 1, engine.services(), test::testRegistry(), {});
    };
    LoadResult later = load(R"({"objects": [{"name": "A", "components": [{"type": "Mower", "buddy": "B"}]},
        {"name": "B", "components": [{"type": "Sprinkler", "flow": 2}]}]})");
    EXPECT_TRUE(later) << later.error;
    LoadResult unset = load(R"({"objects": [{"name": "A", "components": [{"type": "Mower", "buddy": "B"}]},
        {"name": "B", "components": [{"type": "Sprinkler"}]}]})");
    EXPECT_FALSE(unset.scene);
    EXPECT_NE(unset.error.find("object \"A\": component Mower: field \"buddy\": its sprinkler has no flow"),
              std::string::npos)
        << unset.error;
}

}  // namespace
}  // namespace hr
