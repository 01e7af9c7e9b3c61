/*
 * Holds int32 values by string key in memory and mirrors changes to a file through StoreFile. A
 * change goes into values_ and its key into unsaved_; saveUnsaved then writes the whole unsaved
 * set as one batch, unless a Transaction is open or there is no file. A failed write leaves the
 * keys unsaved, so a later set, retry, sync or close tries them again. What open finds on disk
 * decides whether the store has a file, may get one later through retry, or stays in memory.
 */
#include "platform/store/Store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/StoreFile.h"

namespace hr {

namespace fs = std::filesystem;

Store::Store(Log* log) : log_(log) {}

Store::~Store() { close(); }

// Transactions nest: together_ counts the open ones, and only the end of the outermost (2 to 1 to
// 0) writes the collected changes, as one batch.
Store::Transaction::~Transaction() {
    if (--store_.together_ == 0) store_.saveUnsaved();
}

// path_ stays empty here, which makes set return before it marks a key unsaved and makes retry do
// nothing.
std::unique_ptr<Store> Store::inMemory() { return std::unique_ptr<Store>(new Store(nullptr)); }

std::unique_ptr<Store> Store::open(const fs::path& dir, Log& log, std::string_view fileName) {
    std::unique_ptr<Store> store(new Store(&log));
    const fs::path path = dir / fileName;
    store->path_ = path;
    const std::string memoryOnly = "; keeping values in memory only";
    const std::string andRetry = memoryOnly + " and trying again";
    auto say = [&](const std::string& line) { log.write("store: " + line); };

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        store->lastError_ = ec.message();
        store->mayReopen_ = true;  // no file there to keep
        say("cannot create folder " + dir.string() + " (" + ec.message() + ")" + andRetry);
        return store;
    }
    // Asked before StoreFile::open, which may create the file. symlink_status does not follow a
    // link, so one that points nowhere still counts as existing.
    const bool existed = fs::exists(fs::symlink_status(path, ec));
    auto adopt = [&](StoreFile::Opened& opened) {
        store->db_ = std::move(opened.file);
        store->file_ = path;
        for (auto& [k, v] : opened.values) store->values_.emplace(std::move(k), v);
    };

    using T = StoreFile::Trouble;
    auto opened = StoreFile::open(path);
    if (opened.trouble == T::foreignLog) {
        // The file alone is good; its log is not: the log goes aside and the file is read alone.
        std::string error;
        const fs::path aside = moveAside(path, error, /*logOnly=*/true);
        if (aside.empty()) {
            say("the log beside " + path.string() + " does not belong to it (" + opened.problem +
                ") and cannot be set aside (" + error + ")" + memoryOnly);
            store->unread_ = true;
            return store;
        }
        say("the log beside " + path.string() + " does not belong to it (" + opened.problem + "); moved it to " +
            aside.string());
        // The second result goes through the same cases below as a first one would.
        opened = StoreFile::open(path);
    }
    if (opened.trouble == T::none) {
        adopt(opened);
        return store;
    }
    const std::string why = " (" + opened.problem + ")";
    store->lastError_ = opened.problem;
    if (opened.trouble == T::newer) {
        store->unread_ = true;
        // substr(1) drops the leading semicolon, so the line ends in "and keeping values in memory
        // only".
        say(path.string() + " was written by a newer version of the game" + why + "; leaving it as it is and" +
            memoryOnly.substr(1));
        return store;
    }
    if (opened.trouble != T::damaged && opened.trouble != T::notAFile) {
        // Nothing here proves the file wrong: it stays exactly as it is.
        const std::string what = opened.trouble == T::busy ? path.string() + " is in use" + why
                                 : existed                 ? "cannot write to " + path.string() + why
                                                           : "cannot create " + path.string() + why;
        // Reopening later is allowed if the file's values were loaded here or no file existed.
        // Otherwise mayReopen_ is not set, so retry leaves the unread file alone.
        if (opened.valuesRead || !existed) {
            for (auto& [k, v] : opened.values) store->values_.emplace(std::move(k), v);
            store->mayReopen_ = true;
            say(what + andRetry);
        } else {
            store->unread_ = true;
            say("cannot read " + path.string() + why + "; leaving it as it is and" + memoryOnly.substr(1));
        }
        return store;
    }

    // Proven damaged, or not a file at all: keep it, but out of the way.
    const std::string found = path.string() + (opened.trouble == T::damaged ? " is damaged" : " is not a file") + why;
    std::string error;
    const fs::path aside = moveAside(path, error);
    if (aside.empty()) {
        store->unread_ = true;
        say(found + " and cannot be set aside (" + error + ")" + memoryOnly);
        return store;
    }
    // Set once the old file is out of the way, even if no new one can be started below.
    store->reset_ = true;
    auto fresh = StoreFile::open(path);
    if (fresh.trouble != T::none) {
        store->lastError_ = fresh.problem;
        store->mayReopen_ = true;
        say(found + "; moved it to " + aside.string() + " but cannot start a new file (" + fresh.problem + ")" +
            andRetry);
        return store;
    }
    adopt(fresh);
    say(found + "; moved it to " + aside.string() + " and started empty");
    return store;
}

fs::path Store::defaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and, like an empty one, means "unset".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "hayrush";
    // HOME comes next, then the home folder from the password database, where getpwuid may return
    // null. With none of them the result is a relative path, under the working directory.
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !home[0]) return fs::path("hayrush");
    return fs::path(home) / ".local" / "share" / "hayrush";
}

int32_t Store::get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void Store::set(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
    } else {
        // An equal value that is still unsaved goes on, so setting it again also retries the
        // write.
        if (it->second == value && !unsaved_.contains(key)) return;  // already on disk
        it->second = value;
    }
    if (path_.empty()) return;  // in memory by design
    unsaved_.insert(it->first);
    if (together_ == 0) saveUnsaved();
}

void Store::add(std::string_view key, int64_t delta) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    // Limiting delta first keeps the 64-bit sum from overflowing. The sum is then held to the
    // int32 range, so 2147483647 plus 5 stays 2147483647 instead of wrapping.
    const int64_t sum = std::clamp(int64_t{get(key)} + std::clamp(delta, 2 * lowest, 2 * highest), lowest, highest);
    set(key, static_cast<int32_t>(sum));
}

std::vector<std::pair<std::string, int32_t>> Store::all() const {
    std::vector<std::pair<std::string, int32_t>> out(values_.begin(), values_.end());
    std::sort(out.begin(), out.end());
    return out;
}

void Store::setDurable(std::string_view key) { durable_.emplace(key); }

// Inside a Transaction saveUnsaved returns at once, so only values committed earlier are put on
// the disk.
void Store::sync() {
    if (!db_) return;
    saveUnsaved();
    std::string error;
    if (!db_->sync(error)) reportFailure("cannot put the saved values on the disk", error);
}

// Counts its own calls as seconds, so the checkpoint interval holds only if it is called once a
// second.
void Store::retry() {
    if (path_.empty()) return;
    if (!db_ && mayReopen_) reopen();
    if (!db_) return;
    saveUnsaved();
    // The log grows with every commit until a checkpoint empties it: keep it small.
    if (++secondsSinceCheckpoint_ >= kCheckpointSeconds && committedSinceCheckpoint_) {
        std::string error;
        if (db_->checkpoint(error)) committedSinceCheckpoint_ = false;
        // Reset after a failed checkpoint too: committedSinceCheckpoint_ stays true, and the next
        // attempt comes kCheckpointSeconds calls later.
        secondsSinceCheckpoint_ = 0;
    }
}

// Called by retry when no file is open and mayReopen_ is set. A failure returns without a log
// line, and the next retry tries again.
void Store::reopen() {
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    auto opened = StoreFile::open(path_);
    if (opened.trouble != StoreFile::Trouble::none) return;
    db_ = std::move(opened.file);
    file_ = path_;
    failureLogged_ = false;
    if (log_) log_->write("store: " + path_.string() + " can be written again; saving the values kept in memory");
    // The values read at the start that were not changed since are the file's already.
    saveUnsaved();
}

void Store::close() {
    if (db_) {
        saveUnsaved();
        std::string error;
        if (unsaved_.empty()) db_->checkpoint(error);
    }
    // The destructor calls close again after an explicit call; closed_ keeps the same loss from
    // being logged twice.
    if (closed_ || unsaved_.empty()) return;
    closed_ = true;
    if (log_)
        log_->write("store: could not save " + unsavedNames() + " to " + path_.string() + " (" + lastError_ +
                    "); the game closes without them");
}

std::string Store::unsavedNames() const {
    std::vector<std::string> names(unsaved_.begin(), unsaved_.end());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

void Store::saveUnsaved() {
    if (!db_ || unsaved_.empty() || together_ > 0) return;
    // The views in the batch point into the strings of unsaved_, so that set must stay unchanged
    // until the second round of observer calls is over.
    std::vector<std::pair<std::string_view, int32_t>> batch;
    bool durable = false;
    for (const std::string& key : unsaved_) {
        // set puts a key into values_ before unsaved_, so this find succeeds.
        batch.emplace_back(key, values_.find(key)->second);
        // One durable key makes the whole batch durable.
        durable = durable || durable_.contains(key);
    }
    // The observer hears of a value with false before the write and with true after it; a failed
    // write gives only the first call.
    if (observer_)
        for (auto [k, v] : batch) observer_(k, v, false);
    std::string error;
    if (!db_->write(batch, durable, error)) {
        lastError_ = error;
        reportFailure("cannot save " + unsavedNames(), error);
        return;
    }
    if (observer_)
        for (auto [k, v] : batch) observer_(k, v, true);
    unsaved_.clear();
    failureLogged_ = false;
    committedSinceCheckpoint_ = true;
}

void Store::reportFailure(const std::string& what, const std::string& error) {
    // One line per run of failures: a full disk would otherwise flood the log.
    if (failureLogged_ || !log_) return;
    log_->write("store: " + what + " to " + file_.string() + " (" + error +
                "); keeping the values in memory and trying again");
    // A successful write or reopen clears this, so the next run of failures gets its own line.
    failureLogged_ = true;
}

}  // namespace hr
