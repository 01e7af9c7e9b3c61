// A scratch folder for the fuzz targets that read files, and the splitting of one input into
// the parts that become those files.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace hr::fuzz {

// In memory where the machine has such a folder: a file system's syncs would otherwise cost
// more than everything else a run does.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "hr-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Empties the folder for the next input.
    void clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec)) std::filesystem::remove_all(entry, ec);
    }
    std::filesystem::path write(const std::string& name, std::string_view bytes) const {
        std::filesystem::path p = path / name;
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
};

// The input cut at every `marker`: the first part, then each later one.
inline std::vector<std::string_view> splitAt(const uint8_t* data, size_t size, std::string_view marker) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (size_t at; (at = all.find(marker)) != std::string_view::npos;) {
        parts.push_back(all.substr(0, at));
        all.remove_prefix(at + marker.size());
    }
    parts.push_back(all);
    return parts;
}

}  // namespace hr::fuzz
