// Helpers shared by the store tests: a scratch folder, a captured log, raw file access.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace hr::test {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "hr-store-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
};

// Makes a folder or a file read-only for this process, root included: a read-only bind mount of
// it onto itself where this process may mount, else its permission bits (which bind all but
// root). `ok` is false when neither way is open.
struct ReadOnly {
    fs::path path;
    bool mounted = false, ok = false;
    explicit ReadOnly(const fs::path& p) : path(p) {
        if (::geteuid() == 0) {
            mounted = ::mount(p.c_str(), p.c_str(), nullptr, MS_BIND, nullptr) == 0;
            ok = mounted && ::mount(nullptr, p.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            return;
        }
        fs::permissions(p, fs::is_directory(p) ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_read);
        ok = true;
    }
    ~ReadOnly() {
        std::error_code ec;
        if (mounted)
            ::umount2(path.c_str(), MNT_DETACH);
        else if (::geteuid() != 0)
            fs::permissions(path, fs::perms::owner_all, ec);
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
};

struct CapturedLog {
    Log log;
    std::vector<std::string> lines;
    CapturedLog() {
        log.setEcho(false);
        log.addListener([this](std::string_view l) { lines.emplace_back(l); });
    }
};

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The file's name with `suffix` after it ("progress.db" -> "progress.db-wal").
inline fs::path plus(fs::path p, const std::string& suffix) {
    p += suffix;
    return p;
}

inline bool contains(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

inline constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Runs SQL on a file the way another program would. With keepLog, closing leaves the
// write-ahead log in place, as a crash would.
inline void runSql(const fs::path& file, const char* sql, bool keepLog = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    if (keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// What another program reading the file sees right now, sorted by key.
inline std::vector<std::pair<std::string, int32_t>> savedIn(const fs::path& file) {
    std::vector<std::pair<std::string, int32_t>> out;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, value FROM entries ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            out.emplace_back(std::string(key, static_cast<size_t>(sqlite3_column_bytes(st, 0))),
                             sqlite3_column_int(st, 1));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

}  // namespace hr::test
