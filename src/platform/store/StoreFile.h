// The SQLite file behind a Store: opening with checks, sealed commits, and moving a damaged
// file out of the way. Internal to the store.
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

using StoredValues = std::vector<std::pair<std::string, int32_t>>;

class StoreFile {
public:
    enum class Trouble {
        none,
        notAFile,     // a folder or something else that is no file stands at the path
        damaged,      // proof: not a database, a failed integrity check, values that break their seal
        foreignLog,   // the write-ahead log beside the file was written for another file
        busy,         // another program holds the file
        cannotRead,   // the file may be fine, but this process cannot get at it now
        cannotWrite,  // contents are fine (and loaded) but changes cannot be saved
        newer,        // written by a newer game in a layout this one does not know
    };
    struct Opened {
        std::unique_ptr<StoreFile> file;  // set only when trouble == none
        StoredValues values;
        Trouble trouble = Trouble::none;
        std::string problem;
        // The values are the file's whole contents, read through a read-only look when the
        // file could not be opened for writing.
        bool valuesRead = false;
    };

    static Opened open(const std::filesystem::path& path);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Commits the values together in one transaction with the seal over the whole contents.
    // A disk out of room gets a checkpoint (which frees the log) and one more try. On failure
    // nothing changes on disk and `error` says why. A durable commit survives a power cut once
    // it returns; any other may be lost with the commits after the last durable one or sync
    // (never the file itself).
    bool write(const std::vector<std::pair<std::string_view, int32_t>>& values, bool durable, std::string& error);
    // Makes every commit so far survive a power cut.
    bool sync(std::string& error);
    // Copies the log into the file and empties it, so that the log stays small.
    bool checkpoint(std::string& error);

private:
    explicit StoreFile(sqlite3* db) : db_(db) {}
    bool commit(const std::vector<std::pair<std::string_view, int32_t>>& values, std::string& error, int& code);

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* seal_ = nullptr;
    int64_t identity_ = 0;  // the file's application_id, part of every seal
};

// Renames `file` to file.damaged-N with the lowest N not in use, never replacing an existing
// file; a log or journal with contents goes with it (file.damaged-N-wal), an empty one and
// the -shm index (scratch that SQLite rebuilds) are removed. With `logOnly` only the -wal
// moves and the file stays. Returns the new name, or an empty path with `error` set.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error, bool logOnly = false);

}  // namespace hr
