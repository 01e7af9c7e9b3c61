// Tile layers already rasterised, found by the exact inputs that made them (the settings, the
// agent radius and every box corner), so that a level loaded again (a retry, the next level
// on the same field) or one baked at build time (tools/makenav) skips rasterising, which is
// most of building a mesh. The same inputs give the same bytes, so the mesh is the same.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hr {

using NavLayer = std::vector<uint8_t>;

class NavLayerStore {
public:
    static NavLayerStore& shared();

    // Where baked layer files are looked for; memory starts afresh, as at a new start.
    void setDirectory(std::filesystem::path dir) {
        dir_ = std::move(dir);
        held_.clear();
    }
    // The layers made from `key`, or null. A baked file that is damaged or was made from other
    // inputs is passed over: the mesh is then built as if it were not there.
    const std::vector<NavLayer>* find(const std::string& key);
    void keep(const std::string& key, std::vector<NavLayer> layers);
    // Writes every set of layers held in memory into `dir`, one file each.
    bool writeAll(const std::filesystem::path& dir, std::string& error) const;

private:
    struct Entry {
        std::string key;
        std::vector<NavLayer> layers;
    };
    static constexpr size_t kHeld = 4;  // the last meshes built; a level's are a few hundred KB
    std::vector<Entry> held_;           // the most recent last
    std::filesystem::path dir_;
};

}  // namespace hr
