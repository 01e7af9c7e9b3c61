#include "platform/store/Store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/StoreFile.h"

namespace hr {

namespace fs = std::filesystem;

Store::Store(Log* log) : log_(log) {}

Store::~Store() {
    if (db_ && !unsaved_.empty()) saveUnsaved();
}

std::unique_ptr<Store> Store::inMemory() { return std::unique_ptr<Store>(new Store(nullptr)); }

std::unique_ptr<Store> Store::open(const fs::path& dir, Log& log, std::string_view fileName) {
    std::unique_ptr<Store> store(new Store(&log));
    const fs::path path = dir / fileName;
    const std::string memoryOnly = "; keeping values in memory only";
    auto say = [&](const std::string& line) { log.write("store: " + line); };

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        say("cannot create folder " + dir.string() + " (" + ec.message() + ")" + memoryOnly);
        return store;
    }
    const bool existed = fs::exists(fs::symlink_status(path, ec));

    auto adopt = [&](StoreFile::Opened& opened) {
        store->db_ = std::move(opened.file);
        store->file_ = path;
        for (auto& [k, v] : opened.values) store->values_.emplace(std::move(k), v);
    };

    using T = StoreFile::Trouble;
    auto opened = StoreFile::open(path);
    if (opened.trouble == T::none) {
        adopt(opened);
        return store;
    }
    const std::string why = " (" + opened.problem + ")";
    if (opened.trouble == T::busy) {
        say(path.string() + " is in use" + why + memoryOnly);
        return store;
    }
    if (!existed) {
        say("cannot create " + path.string() + why + memoryOnly);
        return store;
    }
    if (opened.trouble == T::cannotRead) {
        say("cannot read " + path.string() + why + memoryOnly);
        return store;
    }
    if (opened.trouble == T::newer) {
        say(path.string() + " was written by a newer version of the game" + why + "; leaving it as it is" + memoryOnly);
        return store;
    }
    if (opened.trouble == T::cannotWrite) {
        // The contents are good: play with them, just without saving.
        for (auto& [k, v] : opened.values) store->values_.emplace(std::move(k), v);
        say("cannot write to " + path.string() + why + memoryOnly);
        return store;
    }

    // Damaged, or not something SQLite can open at all: keep it, but out of the way.
    const std::string found =
        path.string() + (opened.trouble == T::damaged ? " is damaged" : " cannot be opened") + why;
    std::string error;
    const fs::path aside = moveAside(path, error);
    if (aside.empty()) {
        say(found + " and cannot be set aside (" + error + ")" + memoryOnly);
        return store;
    }
    store->reset_ = true;
    auto fresh = StoreFile::open(path);
    if (fresh.trouble != T::none) {
        say(found + "; moved it to " + aside.string() + " but cannot start a new file (" + fresh.problem + ")" +
            memoryOnly);
        return store;
    }
    adopt(fresh);
    say(found + "; moved it to " + aside.string() + " and started empty");
    return store;
}

fs::path Store::defaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and, like an empty one, means "unset".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "hayrush";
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
        if (it->second == value && !unsaved_.contains(key)) return;  // already on disk
        it->second = value;
    }
    if (!db_) return;
    if (!save(it->first, value)) {
        unsaved_.insert(it->first);
        return;
    }
    if (!unsaved_.empty()) {
        unsaved_.erase(it->first);
        saveUnsaved();
    }
}

std::vector<std::pair<std::string, int32_t>> Store::all() const {
    std::vector<std::pair<std::string, int32_t>> out(values_.begin(), values_.end());
    std::sort(out.begin(), out.end());
    return out;
}

void Store::setDurable(std::string_view key) { durable_.emplace(key); }

void Store::sync() {
    if (!db_) return;
    saveUnsaved();
    std::string error;
    if (!db_->sync(error)) reportFailure("cannot put the saved values on the disk", error);
}

void Store::retry() {
    if (db_ && !unsaved_.empty()) saveUnsaved();
}

bool Store::save(const std::string& key, int32_t value) {
    std::string error;
    if (observer_) observer_(key, value, false);
    if (db_->write(key, value, durable_.contains(key), error)) {
        if (observer_) observer_(key, value, true);
        failureLogged_ = false;
        return true;
    }
    reportFailure("cannot save " + key, error);
    return false;
}

void Store::reportFailure(const std::string& what, const std::string& error) {
    // One line per run of failures: a full disk would otherwise flood the log.
    if (failureLogged_ || !log_) return;
    log_->write("store: " + what + " to " + file_.string() + " (" + error +
                "); keeping the values in memory and trying again");
    failureLogged_ = true;
}

void Store::saveUnsaved() {
    for (auto i = unsaved_.begin(); i != unsaved_.end();) {
        if (!save(*i, values_.find(*i)->second)) return;
        i = unsaved_.erase(i);
    }
}

}  // namespace hr
