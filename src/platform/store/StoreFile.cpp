#include "platform/store/StoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <system_error>

#include "platform/core/Fnv1a.h"

namespace hr {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out another process's commit, short enough not to stall a frame badly.
constexpr int kBusyTimeoutMs = 50;

// The layouts of the file, each a step from the one before; a file's user_version is the
// number of steps it has had. Version 0 is a new file, or one from before the layouts were
// numbered: that one already has the entries table, so the first step leaves it as it is.
// Layout 2 adds the seal: a checksum over the file's identity (its application_id, random for
// each file) and every key and value, rewritten by every commit, so that a flipped bit or a
// cut file is found rather than played.
constexpr const char* kLayoutSteps[] = {
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS seal(id INTEGER PRIMARY KEY CHECK (id = 1), sum INTEGER NOT NULL)",
};
constexpr int kLayout = static_cast<int>(std::size(kLayoutSteps));

constexpr const char* kUpsert =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kAll = "SELECT key, value FROM entries ORDER BY key";
constexpr const char* kSetSeal = "INSERT OR REPLACE INTO seal(id, sum) VALUES(1, ?1)";

struct Fault {
    int code;  // SQLite result code, or SQLITE_OK for contents that are not ours
    std::string what;
};

std::string text(sqlite3_stmt* st, int col) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// Steps `st` to its end, handing each row to `onRow`, which returns a non-empty complaint to stop.
template <class OnRow>
std::optional<Fault> rows(sqlite3* db, sqlite3_stmt* st, OnRow&& onRow) {
    int rc;
    std::optional<Fault> fault;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (std::string complaint = onRow(st); !complaint.empty()) {
            fault = Fault{SQLITE_OK, std::move(complaint)};
            break;
        }
    }
    if (!fault && rc != SQLITE_DONE) fault = Fault{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    sqlite3_reset(st);
    return fault;
}

// Runs `sql`, handing each row to `onRow`.
template <class OnRow>
std::optional<Fault> each(sqlite3* db, const char* sql, OnRow&& onRow) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return Fault{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    auto fault = rows(db, st, onRow);
    sqlite3_finalize(st);
    return fault;
}

std::optional<Fault> exec(sqlite3* db, const char* sql) {
    return each(db, sql, [](sqlite3_stmt*) { return std::string(); });
}

std::optional<Fault> readInt(sqlite3* db, const char* sql, int64_t& out) {
    return each(db, sql, [&](sqlite3_stmt* st) {
        out = sqlite3_column_int64(st, 0);
        return std::string();
    });
}

// The seal over the file's identity and its keys and values in key order. Values are read
// 64 bits wide so that one beyond 32 bits changes it too.
std::optional<Fault> sealOf(sqlite3* db, sqlite3_stmt* all, int64_t identity, int64_t& sum) {
    Fnv1a h;
    h.value(identity);
    auto fault = rows(db, all, [&](sqlite3_stmt* st) {
        const auto* key = sqlite3_column_blob(st, 0);
        const auto n = static_cast<uint64_t>(sqlite3_column_bytes(st, 0));
        h.value(n);
        h.bytes(key, n);
        h.value(static_cast<int64_t>(sqlite3_column_int64(st, 1)));
        return std::string();
    });
    sum = static_cast<int64_t>(h.result());
    return fault;
}

std::optional<Fault> sealOf(sqlite3* db, int64_t identity, int64_t& sum) {
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, kAll, -1, &all, nullptr) != SQLITE_OK)
        return Fault{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    auto fault = sealOf(db, all, identity, sum);
    sqlite3_finalize(all);
    return fault;
}

// The identity in the file's own header, as the file holds it without its log: 0 when the
// header does not have one yet (or cannot be read).
int64_t identityInHeader(const fs::path& file) {
    unsigned char header[72] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    const uint32_t v = uint32_t{header[68]} << 24 | uint32_t{header[69]} << 16 | uint32_t{header[70]} << 8 | header[71];
    return static_cast<int32_t>(v);
}

// Reads everything in, refusing anything this store would not have written.
std::optional<Fault> load(sqlite3* db, int layout, StoredValues& values) {
    auto fault = each(db, "PRAGMA quick_check", [](sqlite3_stmt* st) {
        std::string row = text(st, 0);
        return row == "ok" ? std::string() : "integrity check failed: " + row;
    });
    if (fault) return fault;

    bool hasTable = false, hasSeal = false;
    fault = each(db, "SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* st) {
        std::string type = text(st, 0), name = text(st, 1);
        if (type == "table" && name == "entries")
            hasTable = true;
        else if (type == "table" && name == "seal")
            hasSeal = true;
        else if (!name.starts_with("sqlite_"))
            return "unexpected " + type + " '" + name + "'";
        return std::string();
    });
    if (fault) return fault;
    if (layout >= 2 && !(hasTable && hasSeal)) return Fault{SQLITE_OK, "a table of its layout is missing"};
    if (!hasTable) return hasSeal ? Fault{SQLITE_OK, "a seal without values"} : std::optional<Fault>();

    std::string columns;
    fault = each(db, "PRAGMA table_info(entries)", [&](sqlite3_stmt* st) {
        columns += text(st, 1) + " " + text(st, 2) + (sqlite3_column_int(st, 5) ? " key;" : ";");
        return std::string();
    });
    if (fault) return fault;
    if (columns != "key TEXT key;value INTEGER;") return Fault{SQLITE_OK, "wrong columns in table 'entries'"};

    fault = each(db, "SELECT key, value FROM entries", [&](sqlite3_stmt* st) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return std::string("a key that is not text");
        std::string key = text(st, 0);
        sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (sqlite3_column_type(st, 1) != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max())
            return "value of '" + key + "' is not a 32-bit integer";
        values.emplace_back(std::move(key), static_cast<int32_t>(v));
        return std::string();
    });
    if (fault || !hasSeal) return fault;

    // A seal is checked whatever the layout says, so that a flipped layout number cannot skip it.
    int64_t identity = 0, stored = 0, rowsSealed = 0, sum = 0;
    if ((fault = readInt(db, "PRAGMA application_id", identity))) return fault;
    if ((fault = readInt(db, "SELECT count(*) FROM seal", rowsSealed))) return fault;
    if ((fault = readInt(db, "SELECT sum FROM seal WHERE id = 1", stored))) return fault;
    if ((fault = sealOf(db, identity, sum))) return fault;
    if (rowsSealed != 1) return Fault{SQLITE_OK, "the seal over its values is missing"};
    if (sum != stored) return Fault{SQLITE_OK, "its values do not match their seal"};
    return std::nullopt;
}

int64_t newIdentity() {
    std::random_device random;
    std::uniform_int_distribution<int32_t> pick(1, std::numeric_limits<int32_t>::max());
    return pick(random);
}

// The steps from `layout` to the current one, all in one transaction: a file is never left
// between two layouts. A file without an identity gets one, and its values their seal.
std::optional<Fault> upgradeLayout(sqlite3* db, int layout) {
    auto fault = exec(db, "BEGIN IMMEDIATE");
    for (int step = layout; !fault && step < kLayout; ++step) fault = exec(db, kLayoutSteps[step]);
    int64_t identity = 0, sum = 0;
    if (!fault) fault = readInt(db, "PRAGMA application_id", identity);
    if (!fault && identity == 0) {
        identity = newIdentity();
        fault = exec(db, ("PRAGMA application_id=" + std::to_string(identity)).c_str());
    }
    if (!fault) fault = sealOf(db, identity, sum);
    if (!fault)
        fault = exec(db, ("INSERT OR REPLACE INTO seal(id, sum) VALUES(1, " + std::to_string(sum) + ")").c_str());
    if (!fault) fault = exec(db, ("PRAGMA user_version=" + std::to_string(kLayout)).c_str());
    if (!fault) fault = exec(db, "COMMIT");
    if (fault) exec(db, "ROLLBACK");
    return fault;
}

bool isBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// Only proof of damage moves a file aside: the database says it is not one, or its checks
// fail. A disk out of room, a lock, a refused permission or a failing read says nothing
// about the file, only about this moment or this process.
StoreFile::Trouble readTrouble(int code) {
    switch (code & 0xff) {
        case SQLITE_OK:  // contents this store would not have written
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return StoreFile::Trouble::damaged;
        default: return isBusy(code) ? StoreFile::Trouble::busy : StoreFile::Trouble::cannotRead;
    }
}

// "file:" and the path with every byte but the plain ones escaped, so that no character of the
// folder's name can read as a parameter.
std::string uriOf(const fs::path& plain, const char* parameters) {
    std::string uri = "file:";
    for (unsigned char c : plain.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?" + parameters;
}

bool hasLogContents(const fs::path& file) {
    std::error_code ec;
    fs::path wal = file;
    wal += "-wal";
    const auto size = fs::file_size(wal, ec);
    return !ec && size > 0;
}

// The file read without writing a byte anywhere, for when it cannot be opened for writing:
// through SQLite's read-only ways, the last (which ignores the log) only when there is no log
// to miss, or alone `withoutLog`. Fills `values` and returns true when one of them read the whole contents.
bool lookReadOnly(const fs::path& plain, StoredValues& values, std::string& problem, bool withoutLog = false) {
    std::vector<const char*> ways = {"mode=ro", "mode=ro&readonly_shm=1"};
    if (withoutLog) ways.clear();
    if (withoutLog || !hasLogContents(plain)) ways.push_back("mode=ro&immutable=1");
    for (const char* way : ways) {
        sqlite3* db = nullptr;
        const std::string uri = uriOf(plain, way);
        int rc =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        std::optional<Fault> fault;
        int64_t layout = 0;
        if (rc != SQLITE_OK) fault = Fault{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        if (!fault) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            fault = readInt(db, "PRAGMA user_version", layout);
        }
        if (!fault && (layout < 0 || layout > kLayout)) fault = Fault{SQLITE_OK, "layout unknown"};
        // Only a sealed file alone is proof that the fault lies in its log.
        if (!fault && withoutLog && layout < 2) fault = Fault{SQLITE_OK, "no seal"};
        StoredValues read;
        if (!fault) fault = load(db, static_cast<int>(layout), read);
        sqlite3_close(db);
        if (!fault) {
            values = std::move(read);
            return true;
        }
        // Damage seen this way is not proof enough to move the file: it was read without a lock.
        if (readTrouble(fault->code) == StoreFile::Trouble::damaged) problem += "; read without a lock: " + fault->what;
    }
    return false;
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
    if (const fs::file_status st = fs::status(plain, ec); !ec && fs::exists(st) && !fs::is_regular_file(st)) {
        out.trouble = Trouble::notAFile;
        out.problem = fs::is_directory(st) ? "a folder" : "not a plain file";
        return out;
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(plain.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<StoreFile> file(new StoreFile(db));  // closes the handle on every path
    auto fail = [&](Trouble t, std::string problem) {
        out.trouble = t;
        out.problem = std::move(problem);
        if (!out.valuesRead && (t == Trouble::busy || t == Trouble::cannotRead)) {
            file.reset();  // let go of the file before looking at it another way
            out.valuesRead = lookReadOnly(plain, out.values, out.problem);
        }
        return std::move(out);
    };
    if (rc != SQLITE_OK) {
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        return fail(readTrouble(code) == Trouble::busy ? Trouble::busy : Trouble::cannotRead,
                    db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }

    // Until the file has passed the checks, closing it must leave it byte for byte as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    int64_t layout = 0, identity = 0;
    if (auto fault = readInt(db, "PRAGMA user_version", layout)) return fail(readTrouble(fault->code), fault->what);
    // No game writes a layout below 0.
    if (layout < 0) return fail(Trouble::damaged, "layout " + std::to_string(layout) + " is no layout of the game");
    // A newer game may have changed what the tables mean: leave its file alone.
    if (layout > kLayout)
        return fail(Trouble::newer,
                    "layout " + std::to_string(layout) + "; this game knows layouts up to " + std::to_string(kLayout));
    // The log's pages are part of what was read: a log written for another file would have
    // brought that file's identity along.
    if (auto fault = readInt(db, "PRAGMA application_id", identity)) return fail(readTrouble(fault->code), fault->what);
    if (const int64_t own = identityInHeader(plain); own != 0 && own != identity)
        return fail(Trouble::foreignLog, "its write-ahead log belongs to another file");
    if (auto fault = load(db, static_cast<int>(layout), out.values)) {
        out.values.clear();
        // The file alone may be good and only its log wrong (one from another file, or one
        // whose pages do not fit): then the log is what goes aside.
        const Trouble t = readTrouble(fault->code);
        if (t == Trouble::damaged && hasLogContents(plain)) {
            file.reset();
            StoredValues alone;
            std::string ignored;
            if (lookReadOnly(plain, alone, ignored, /*withoutLog=*/true))
                return fail(Trouble::foreignLog, "its write-ahead log does not fit it: " + fault->what);
        }
        return fail(t, fault->what);
    }
    // SQLite writes whole pages: a file that ends inside one has lost some.
    int64_t pageSize = 0;
    if (auto fault = readInt(db, "PRAGMA page_size", pageSize)) return fail(readTrouble(fault->code), fault->what);
    if (const auto size = fs::file_size(plain, ec); !ec && pageSize > 0 && size % static_cast<uint64_t>(pageSize))
        return fail(Trouble::damaged, "it ends inside a page: " + std::to_string(size) + " bytes");
    out.valuesRead = true;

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
    if (!fault && layout < kLayout) {
        fault = upgradeLayout(db, static_cast<int>(layout));
        // Puts the identity into the file's own header at once; if it cannot, a later one will.
        if (!fault) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    if (!fault) fault = readInt(db, "PRAGMA application_id", file->identity_);
    for (auto [sql, st] : {std::pair{kUpsert, &file->upsert_}, {kAll, &file->all_}, {kSetSeal, &file->seal_}})
        if (!fault && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK)
            fault = Fault{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    if (fault) return fail(isBusy(fault->code) ? Trouble::busy : Trouble::cannotWrite, fault->what);

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    out.file = std::move(file);
    return out;
}

StoreFile::~StoreFile() {
    for (sqlite3_stmt* st : {upsert_, all_, seal_}) sqlite3_finalize(st);
    sqlite3_close(db_);
}

bool StoreFile::commit(const std::vector<std::pair<std::string_view, int32_t>>& values, std::string& error, int& code) {
    std::optional<Fault> fault = exec(db_, "BEGIN IMMEDIATE");
    for (size_t i = 0; !fault && i < values.size(); ++i) {
        const auto& [key, value] = values[i];
        // SQLITE_STATIC: the key outlives the step below, and the binding is replaced next time.
        sqlite3_bind_text(upsert_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        fault = rows(db_, upsert_, [](sqlite3_stmt*) { return std::string(); });
    }
    int64_t sum = 0;
    if (!fault) fault = sealOf(db_, all_, identity_, sum);
    if (!fault) {
        sqlite3_bind_int64(seal_, 1, sum);
        fault = rows(db_, seal_, [](sqlite3_stmt*) { return std::string(); });
    }
    if (!fault) fault = exec(db_, "COMMIT");
    if (!fault) return true;
    code = fault->code;
    error = fault->what;
    if (sqlite3_get_autocommit(db_) == 0) exec(db_, "ROLLBACK");
    return false;
}

bool StoreFile::write(const std::vector<std::pair<std::string_view, int32_t>>& values, bool durable,
                      std::string& error) {
    // A durable commit waits until its log is on the disk, and so takes every earlier one along.
    if (durable && exec(db_, "PRAGMA synchronous=FULL")) durable = false;
    int code = SQLITE_OK;
    bool ok = commit(values, error, code);
    // A full disk may still have room in the file for what the log holds: a checkpoint
    // moves it there and frees the log for one more try.
    if (!ok && (code & 0xff) == SQLITE_FULL) {
        std::string ignored;
        if (checkpoint(ignored)) ok = commit(values, error, code);
    }
    if (durable) {
        exec(db_, "PRAGMA synchronous=NORMAL");
        // The log goes into the file at once, so what is copied off the disk next (the page's
        // saves) is the file's few changed pages rather than every commit since the last one.
        std::string ignored;
        if (ok) checkpoint(ignored);
    }
    return ok;
}

bool StoreFile::sync(std::string& error) {
    // A checkpoint puts the log on the disk, then copies it into the file.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
    return rc == SQLITE_OK;
}

bool StoreFile::checkpoint(std::string& error) {
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
    return rc == SQLITE_OK;
}

namespace {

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

bool empty(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && fs::file_size(p, ec) == 0 && !ec;
}

}  // namespace

fs::path moveAside(const fs::path& file, std::string& error, bool logOnly) {
    constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};
    for (int n = 1; n <= 9999; ++n) {
        const fs::path aside = withSuffix(file, ".damaged-" + std::to_string(n));
        bool taken = present(aside);
        for (const char* c : kCompanions) taken = taken || present(withSuffix(aside, c));
        if (taken) continue;

        if (!logOnly) {
            if (auto ec = renameNoReplace(file, aside)) {
                if (ec == std::errc::file_exists) continue;  // someone got there first
                error = "cannot rename it: " + ec.message();
                return {};
            }
        }
        for (const std::string c : kCompanions) {
            const fs::path from = withSuffix(file, c);
            if (!present(from) || (logOnly && c == "-journal")) continue;
            // The index is rebuilt from the log, and an empty log or journal holds nothing.
            if (c == "-shm" || empty(from)) {
                std::error_code ec;
                fs::remove(from, ec);
                continue;
            }
            if (auto ec = renameNoReplace(from, withSuffix(aside, c))) {
                error = (logOnly ? "" : "moved it to " + aside.string() + " but ") + "cannot move " + from.string() +
                        ": " + ec.message();
                return {};
            }
        }
        return logOnly ? withSuffix(aside, "-wal") : aside;
    }
    error = "too many damaged copies already";
    return {};
}

}  // namespace hr
