// Saved values: a persistent map from names ("Level", "Cash", ...) to int32 values.
// Reads come from memory; every write is committed to disk straight away so a crash or
// a killed game loses nothing. Not thread-safe: use it from the game thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hr {

class Log;
class StoreFile;

class Store {
public:
    // Opens (or creates) dir/fileName, creating dir if needed. Never fails: a damaged file
    // is moved aside and the store starts empty; if nothing can be written the store keeps
    // values in memory only. Either case is reported once on `log`, which must outlive
    // the store.
    static std::unique_ptr<Store> open(const std::filesystem::path& dir, Log& log,
                                       std::string_view fileName = "progress.db");
    // A store that never touches the disk.
    static std::unique_ptr<Store> inMemory();
    // $XDG_DATA_HOME/hayrush, else $HOME/.local/share/hayrush.
    static std::filesystem::path defaultDataDir();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // 0 for a key never written.
    int32_t get(std::string_view key) const;
    // Never throws on disk trouble: the value is kept in memory and saving is retried on
    // the next write or retry().
    void set(std::string_view key, int32_t value);
    // Writes of this key wait until they are on the disk, so that a power cut cannot take them
    // back (nor any write before them). Other writes may be lost to a power cut until the next
    // durable write or sync(); a crash or a kill loses none. See docs/store.md.
    void setDurable(std::string_view key);
    // Makes every write so far survive a power cut (a save point, such as a scene change).
    void sync();
    // Tries again to save values a failed write left in memory.
    void retry();
    bool hasUnsaved() const { return !unsaved_.empty(); }
    // The log the store reports to; null to stop reporting (its owner is going away).
    void setLog(Log* log) { log_ = log; }

    // Told of every write to the file: just before it (committed false) and once it is
    // committed (true). The kill test keeps its ledger of what must survive this way.
    using SaveObserver = std::function<void(std::string_view key, int32_t value, bool committed)>;
    void observeSaves(SaveObserver observer) { observer_ = std::move(observer); }
    // Sorted by key.
    std::vector<std::pair<std::string, int32_t>> all() const;

    // The file written to; empty when values live in memory only.
    const std::filesystem::path& file() const { return file_; }
    bool persistent() const { return db_ != nullptr; }
    // open() found the file damaged and set it aside: the values start empty.
    bool wasReset() const { return reset_; }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    explicit Store(Log* log);
    bool save(const std::string& key, int32_t value);
    void saveUnsaved();
    void reportFailure(const std::string& what, const std::string& error);

    Log* log_;
    std::unique_ptr<StoreFile> db_;
    std::filesystem::path file_;
    std::unordered_map<std::string, int32_t, KeyHash, std::equal_to<>> values_;
    KeySet unsaved_;  // written in memory but not yet on disk
    KeySet durable_;
    SaveObserver observer_;
    bool failureLogged_ = false;
    bool reset_ = false;
};

}  // namespace hr
