/*
 * Keeps sets of tile layers by their exact key, first in a short list in memory, then as files in
 * a directory. find() looks in both and moves what it finds to the end of the list, where keep()
 * also puts new sets, so the front is the one to drop. writeAll() and readFile() share one file
 * format and must change together. A pointer from find() holds only until the list next changes.
 */
#include "platform/navigation/NavLayerStore.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace hr {

namespace {

constexpr char kMagic[8] = {'H', 'R', 'N', 'A', 'V', 'L', '1', '\n'};
constexpr uint32_t kMostLayers = 1 << 16;

// FNV-1a: names the file; the key inside it decides.
std::string fileName(const std::string& key) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    static const char* digits = "0123456789abcdef";
    std::string name(16, '0');
    // Filled from the right with the lowest four bits first, so a small hash keeps its leading
    // zeros.
    for (int i = 15; i >= 0; --i, h >>= 4) name[static_cast<size_t>(i)] = digits[h & 15];
    return name + ".navlayers";
}

void put32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

// Reads what put32 and the byte runs wrote; false once the file runs out.
struct Reader {
    const std::string& bytes;
    size_t at = sizeof kMagic;
    bool u32(uint32_t& v) {
        // `at` never passes the end, as readFile() checks for the magic first, so the subtraction
        // cannot wrap round.
        if (bytes.size() - at < 4) return false;
        std::memcpy(&v, bytes.data() + at, 4);
        at += 4;
        return true;
    }
    bool run(size_t n, std::string_view& out) {
        if (bytes.size() - at < n) return false;
        out = std::string_view(bytes).substr(at, n);
        at += n;
        return true;
    }
};

// On false `layers` may be partly filled, so the caller must drop it. The stored key is compared
// in full because two keys can share a file name.
bool readFile(const std::filesystem::path& file, const std::string& key, std::vector<NavLayer>& layers) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < sizeof kMagic || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) return false;
    Reader r{bytes};
    uint32_t keySize = 0, count = 0;
    std::string_view run;
    if (!r.u32(keySize) || !r.run(keySize, run) || run != key || !r.u32(count) || count > kMostLayers) return false;
    layers.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        if (!r.u32(size) || !r.run(size, run)) return false;
        layers.emplace_back(run.begin(), run.end());
    }
    // Bytes left over mean a damaged file, which is refused as a short one is.
    return r.at == bytes.size();
}

}  // namespace

NavLayerStore& NavLayerStore::shared() {
    static NavLayerStore store;
    return store;
}

const std::vector<NavLayer>* NavLayerStore::find(const std::string& key) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Entry& e) { return e.key == key; });
    if (it == held_.end()) {
        std::vector<NavLayer> layers;
        // With no directory set, only memory is searched.
        if (dir_.empty() || !readFile(dir_ / fileName(key), key, layers)) return nullptr;
        keep(key, std::move(layers));
        return &held_.back().layers;
    }
    // Moves the entry to the end and keeps the order of the rest: A B C D becomes A C D B when B
    // is found.
    std::rotate(it, it + 1, held_.end());
    return &held_.back().layers;
}

void NavLayerStore::keep(const std::string& key, std::vector<NavLayer> layers) {
    // The old entry of this key goes first, so a key is held once and replacing it in a full list
    // pushes no other set out.
    std::erase_if(held_, [&](const Entry& e) { return e.key == key; });
    if (held_.size() == kHeld) held_.erase(held_.begin());
    held_.push_back({key, std::move(layers)});
}

bool NavLayerStore::writeAll(const std::filesystem::path& dir, std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Entry& e : held_) {
        std::string out(kMagic, sizeof kMagic);
        put32(out, static_cast<uint32_t>(e.key.size()));
        out += e.key;
        put32(out, static_cast<uint32_t>(e.layers.size()));
        for (const NavLayer& layer : e.layers) {
            put32(out, static_cast<uint32_t>(layer.size()));
            out.append(reinterpret_cast<const char*>(layer.data()), layer.size());
        }
        const std::filesystem::path file = dir / fileName(e.key);
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        // Flushing here brings a write error to light while it can still be reported. Files
        // written before the failure stay.
        if (!f.write(out.data(), static_cast<std::streamsize>(out.size())) || !f.flush()) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace hr
