#include "platform/store/StoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>

namespace hr {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out another process's commit, short enough not to stall a frame badly.
constexpr int kBusyTimeoutMs = 50;

// The layouts of the file, each a step from the one before; a file's user_version is the
// number of steps it has had. Version 0 is a new file, or one from before the layouts were
// numbered: that one already has the entries table, so the first step leaves it as it is.
constexpr const char* kLayoutSteps[] = {
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID",
};
constexpr int kLayout = static_cast<int>(std::size(kLayoutSteps));

constexpr const char* kUpsert =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

struct Fault {
    int code;  // SQLite result code, or SQLITE_OK for contents that are not ours
    std::string what;
};

std::string text(sqlite3_stmt* st, int col) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// Runs `sql`, handing each row to `onRow`, which returns a non-empty complaint to stop.
template <class OnRow>
std::optional<Fault> each(sqlite3* db, const char* sql, OnRow&& onRow) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    std::optional<Fault> fault;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (std::string complaint = onRow(st); !complaint.empty()) {
                fault = Fault{SQLITE_OK, std::move(complaint)};
                break;
            }
        }
    }
    if (!fault && rc != SQLITE_DONE) fault = Fault{rc, sqlite3_errmsg(db)};
    sqlite3_finalize(st);
    return fault;
}

std::optional<Fault> exec(sqlite3* db, const char* sql) {
    return each(db, sql, [](sqlite3_stmt*) { return std::string(); });
}

std::optional<Fault> readLayout(sqlite3* db, int& layout) {
    return each(db, "PRAGMA user_version", [&](sqlite3_stmt* st) {
        layout = sqlite3_column_int(st, 0);
        return std::string();
    });
}

// Reads everything in, refusing anything this store would not have written.
std::optional<Fault> load(sqlite3* db, std::vector<std::pair<std::string, int32_t>>& values) {
    auto fault = each(db, "PRAGMA quick_check", [](sqlite3_stmt* st) {
        std::string row = text(st, 0);
        return row == "ok" ? std::string() : "integrity check failed: " + row;
    });
    if (fault) return fault;

    bool hasTable = false;
    fault = each(db, "SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* st) {
        std::string type = text(st, 0), name = text(st, 1);
        if (type == "table" && name == "entries")
            hasTable = true;
        else if (!name.starts_with("sqlite_"))
            return "unexpected " + type + " '" + name + "'";
        return std::string();
    });
    if (fault || !hasTable) return fault;

    std::string columns;
    fault = each(db, "PRAGMA table_info(entries)", [&](sqlite3_stmt* st) {
        columns += text(st, 1) + " " + text(st, 2) + (sqlite3_column_int(st, 5) ? " key;" : ";");
        return std::string();
    });
    if (fault) return fault;
    if (columns != "key TEXT key;value INTEGER;") return Fault{SQLITE_OK, "wrong columns in table 'entries'"};

    return each(db, "SELECT key, value FROM entries", [&](sqlite3_stmt* st) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return std::string("a key that is not text");
        std::string key = text(st, 0);
        sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (sqlite3_column_type(st, 1) != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max())
            return "value of '" + key + "' is not a 32-bit integer";
        values.emplace_back(std::move(key), static_cast<int32_t>(v));
        return std::string();
    });
}

// The steps from `layout` to the current one, all in one transaction: a file is never left
// between two layouts.
std::optional<Fault> upgradeLayout(sqlite3* db, int layout) {
    auto fault = exec(db, "BEGIN IMMEDIATE");
    for (int step = layout; !fault && step < kLayout; ++step) fault = exec(db, kLayoutSteps[step]);
    const std::string setLayout = "PRAGMA user_version=" + std::to_string(kLayout);
    if (!fault) fault = exec(db, setLayout.c_str());
    if (!fault) fault = exec(db, "COMMIT");
    if (fault) exec(db, "ROLLBACK");
    return fault;
}

bool isBusy(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

// A failed read may say nothing about the file, only about this moment or this process;
// only real damage justifies moving the file aside.
StoreFile::Trouble readTrouble(int code) {
    switch (code) {
        case SQLITE_CANTOPEN:  // e.g. its -shm cannot be made in a read-only folder
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_NOMEM: return StoreFile::Trouble::cannotRead;
        default: return isBusy(code) ? StoreFile::Trouble::busy : StoreFile::Trouble::damaged;
    }
}

}  // namespace

StoreFile::Opened StoreFile::open(const fs::path& path) {
    Opened out;
    // The system's SQLite reads a name that begins with "file:" as a URI even without
    // SQLITE_OPEN_URI; an absolute name never does, so the file opened is the one named.
    std::error_code ec;
    const fs::path plain = fs::absolute(path, ec);
    if (ec) {
        out.trouble = Trouble::cannotRead;
        out.problem = "cannot make the name absolute: " + ec.message();
        return out;
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(plain.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<StoreFile> file(new StoreFile(db));  // closes the handle on every path
    auto fail = [&](Trouble t, std::string problem) {
        out.trouble = t;
        out.problem = std::move(problem);
        return std::move(out);
    };
    if (rc != SQLITE_OK) return fail(Trouble::cannotOpen, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));

    // Until the file has passed the checks, closing it must leave it byte for byte as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    int layout = 0;
    if (auto fault = readLayout(db, layout)) return fail(readTrouble(fault->code), fault->what);
    // No game writes a layout below 0.
    if (layout < 0) return fail(Trouble::damaged, "layout " + std::to_string(layout) + " is no layout of the game");
    // A newer game may have changed what the tables mean: leave its file alone.
    if (layout > kLayout)
        return fail(Trouble::newer,
                    "layout " + std::to_string(layout) + "; this game knows layouts up to " + std::to_string(kLayout));
    if (auto fault = load(db, out.values)) {
        out.values.clear();
        return fail(readTrouble(fault->code), fault->what);
    }

    if (sqlite3_db_readonly(db, "main") == 1) return fail(Trouble::cannotWrite, "the file is read-only");
    // WAL with synchronous=NORMAL: a commit appends to the log without waiting for the disk,
    // and a power cut can lose at most the last few writes, never the file.
    std::string mode;
    auto fault = each(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* st) {
        mode = text(st, 0);
        return std::string();
    });
    if (!fault && mode != "wal") fault = Fault{SQLITE_OK, "cannot use a write-ahead log"};
    if (!fault) fault = exec(db, "PRAGMA synchronous=NORMAL");
    // After a checkpoint the log shrinks back, so the files stay about the size of their values.
    if (!fault) fault = exec(db, "PRAGMA journal_size_limit=65536");
    if (!fault && layout < kLayout) fault = upgradeLayout(db, layout);
    if (!fault && sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &file->upsert_, nullptr) != SQLITE_OK)
        fault = Fault{sqlite3_errcode(db), sqlite3_errmsg(db)};
    if (fault) return fail(isBusy(fault->code) ? Trouble::busy : Trouble::cannotWrite, fault->what);

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    out.file = std::move(file);
    return out;
}

StoreFile::~StoreFile() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

bool StoreFile::write(std::string_view key, int32_t value, bool durable, std::string& error) {
    // A durable commit waits until its log is on the disk, and so takes every earlier one along.
    if (durable && exec(db_, "PRAGMA synchronous=FULL")) durable = false;
    // SQLITE_STATIC: the key outlives the step below, and the binding is replaced next time.
    sqlite3_bind_text(upsert_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    const int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    if (durable) exec(db_, "PRAGMA synchronous=NORMAL");
    return rc == SQLITE_DONE;
}

bool StoreFile::sync(std::string& error) {
    // A checkpoint puts the log on the disk, then copies it into the file.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
    return rc == SQLITE_OK;
}

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(fs::path p, const std::string& suffix) {
    p += suffix;
    return p;
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// rename() would silently replace `to`; this fails with file_exists instead.
std::error_code renameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE  // not in the browser build's C library
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
#endif
    // The file system lacks no-replace renames; a hard link also refuses to replace.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return {};
    }
    if (errno == EEXIST) return {errno, std::generic_category()};
    if (present(to)) return std::make_error_code(std::errc::file_exists);
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec;
}

}  // namespace

fs::path moveAside(const fs::path& file, std::string& error) {
    for (int n = 1; n <= 9999; ++n) {
        const fs::path aside = withSuffix(file, ".damaged-" + std::to_string(n));
        bool taken = present(aside);
        for (const char* c : kCompanions) taken = taken || present(withSuffix(aside, c));
        if (taken) continue;

        if (auto ec = renameNoReplace(file, aside)) {
            if (ec == std::errc::file_exists) continue;  // someone got there first
            error = "cannot rename it: " + ec.message();
            return {};
        }
        for (const char* c : kCompanions) {
            const fs::path from = withSuffix(file, c);
            if (!present(from)) continue;
            if (auto ec = renameNoReplace(from, withSuffix(aside, c))) {
                error = "moved it to " + aside.string() + " but cannot move " + from.string() + ": " + ec.message();
                return {};
            }
        }
        return aside;
    }
    error = "too many damaged copies already";
    return {};
}

}  // namespace hr
