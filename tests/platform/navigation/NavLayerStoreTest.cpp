#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "NavBoxCorners.h"
#include "platform/navigation/NavLayerStore.h"
#include "platform/navigation/NavMeshTiles.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

using test::box;

// A 30 m field with a block at `blockX`.
NavGeometry field(float blockX) {
    NavGeometry g;
    g.ground.push_back(box({-15, -1, -15}, {15, 0, 15}));
    g.blockers.push_back(box({blockX - 2, 0, -2}, {blockX + 2, 2, 2}));
    return g;
}

// What agents would meet: the nearest mesh point to each of a grid of places.
std::vector<std::optional<Vec3>> probe(const NavMeshTiles& m) {
    std::vector<std::optional<Vec3>> out;
    for (float x = -16; x <= 16; x += 1.5f)
        for (float z = -16; z <= 16; z += 1.5f) out.push_back(m.nearest({x, 0.5f, z}, {1, 2, 1}));
    return out;
}

struct LayerFiles {
    fs::path dir = fs::temp_directory_path() / ("hr-navlayers-" + std::to_string(::getpid()));
    ~LayerFiles() {
        fs::remove_all(dir);
        NavLayerStore::shared().setDirectory({});
    }
};

// Layers kept from a build, in memory or in a baked file, make the mesh that building makes;
// other inputs and damaged files are passed over and the mesh is built.
TEST(NavLayerStore, KeptLayersMakeTheSameMeshAsBuildingAndOthersAreBuilt) {
    LayerFiles files;
    NavLayerStore& store = NavLayerStore::shared();
    store.setDirectory({});
    const NavSettings settings;
    const NavGeometry g = field(0);
    const std::string key = NavMeshTiles::layerKey(settings, 0.5f, g);
    std::string error;

    ASSERT_EQ(store.find(key), nullptr);
    auto built = NavMeshTiles::build(settings, 0.5f, g, error);
    ASSERT_TRUE(built) << error;
    const auto expected = probe(*built);
    ASSERT_NE(store.find(key), nullptr) << "kept once built";
    auto again = NavMeshTiles::build(settings, 0.5f, g, error);
    EXPECT_EQ(probe(*again), expected);
    EXPECT_EQ(again->polygonCount(), built->polygonCount());

    ASSERT_TRUE(store.writeAll(files.dir, error)) << error;
    store.setDirectory(files.dir);
    ASSERT_NE(store.find(key), nullptr) << "read from the baked file";
    store.setDirectory(files.dir);
    auto baked = NavMeshTiles::build(settings, 0.5f, g, error);
    ASSERT_TRUE(baked) << error;
    EXPECT_EQ(probe(*baked), expected);

    EXPECT_EQ(store.find(NavMeshTiles::layerKey(settings, 0.5f, field(1))), nullptr) << "a block moved by 1 m";
    EXPECT_EQ(store.find(NavMeshTiles::layerKey(settings, 0.6f, g)), nullptr) << "another agent radius";
    auto moved = NavMeshTiles::build(settings, 0.5f, field(6), error);
    EXPECT_NE(probe(*moved), expected);

    for (const auto& entry : fs::directory_iterator(files.dir)) {
        fs::resize_file(entry.path(), fs::file_size(entry.path()) - 1);
        store.setDirectory(files.dir);
        EXPECT_EQ(store.find(key), nullptr) << "a file cut short is passed over";
        auto rebuilt = NavMeshTiles::build(settings, 0.5f, g, error);
        ASSERT_TRUE(rebuilt) << error;
        EXPECT_EQ(probe(*rebuilt), expected);
    }
}

}  // namespace
}  // namespace hr
