// The scene list (content/scenes/scenes.json): scene files by index, 0 the loading scene.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hr {

class SceneList {
public:
    // Reads the list; returns an empty string, or a message naming the file and the entry.
    // Entries are paths relative to the list's folder and must exist. A rejected list leaves
    // the list empty.
    std::string load(const std::filesystem::path& file);

    int count() const { return static_cast<int>(paths_.size()); }
    const std::filesystem::path& path(int index) const { return paths_.at(static_cast<size_t>(index)); }
    // The file name without its extension ("level01").
    const std::string& name(int index) const { return names_.at(static_cast<size_t>(index)); }

private:
    std::vector<std::filesystem::path> paths_;
    std::vector<std::string> names_;
};

}  // namespace hr
