// The SQLite file behind a Store: opening with checks, one-statement commits, and moving
// a damaged file out of the way. Internal to the store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hr {

class StoreFile {
public:
    enum class Trouble {
        none,
        cannotOpen,   // SQLite refused the path
        damaged,      // opened, but the contents are not a store
        busy,         // another program holds the file
        cannotRead,   // the file may be fine, but this process cannot get at it
        cannotWrite,  // contents are fine (and loaded) but changes cannot be saved
        newer,        // written by a newer game in a layout this one does not know
    };
    struct Opened {
        std::unique_ptr<StoreFile> file;  // set only when trouble == none
        std::vector<std::pair<std::string, int32_t>> values;
        Trouble trouble = Trouble::none;
        std::string problem;
    };

    static Opened open(const std::filesystem::path& path);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Commits one value in its own transaction. On failure nothing changes on disk and
    // `error` says why. A durable commit survives a power cut once it returns; any other may
    // be lost with the commits after the last durable one or sync (never the file itself).
    bool write(std::string_view key, int32_t value, bool durable, std::string& error);
    // Makes every commit so far survive a power cut.
    bool sync(std::string& error);

private:
    explicit StoreFile(sqlite3* db) : db_(db) {}

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
};

// Renames `file` and its -wal/-shm/-journal companions to file.damaged-N with the lowest N
// not in use, never replacing an existing file. Returns the new name, or an empty path
// with `error` set.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);

}  // namespace hr
