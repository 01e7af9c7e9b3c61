// Saved values: a persistent map from names ("Level", "Cash", ...) to int32 values.
// Reads come from memory; every write (or transaction) is committed to disk straight away so
// a crash or a killed game loses nothing. Not thread-safe: use it from the game thread.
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
    // Opens (or creates) dir/fileName, creating dir if needed. Never fails. Only a file proven
    // damaged (not a database, a failed integrity check, values that break their seal) is moved
    // aside, and the store starts empty. A file that cannot be written (a read-only folder, a
    // full disk, a lock) is read if it can be and played from memory, the file left as it is,
    // and writing is tried again once a second. Each case is reported once on `log`, which
    // must outlive the store.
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
    // The value plus `delta`, stopping at the largest or smallest 32-bit value instead of wrapping.
    void add(std::string_view key, int64_t delta);

    // The writes made while one lives reach the file together, in one commit, when the last
    // one ends: a kill or a full disk keeps all of them or none. Reads see them at once.
    class Transaction {
    public:
        explicit Transaction(Store& store) : store_(store) { ++store_.together_; }
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Store& store_;
    };

    // Writes of this key wait until they are on the disk, so that a power cut cannot take them
    // back (nor any write before them). Other writes may be lost to a power cut until the next
    // durable write or sync(); a crash or a kill loses none. See docs/store.md.
    void setDurable(std::string_view key);
    // Makes every write so far survive a power cut (a save point, such as a scene change).
    void sync();
    // Once a second: tries again to save what a failed write left in memory (or to open the
    // file for writing), and every kCheckpointSeconds empties the log into the file.
    void retry();
    // At exit: saves what is waiting, empties the log into the file and says once, on the log,
    // what could not be saved. Later writes still work; the destructor closes again.
    void close();
    bool hasUnsaved() const { return !unsaved_.empty(); }
    // A store meant to be on disk is not keeping its changes there right now: they live only
    // in memory or wait to be saved. Never for a store in memory by design.
    bool savesFailing() const { return !path_.empty() && !(db_ && unsaved_.empty()); }
    // The log the store reports to; null to stop reporting (its owner is going away).
    void setLog(Log* log) { log_ = log; }

    // Told of every write to the file: just before it (committed false) and once it is
    // committed (true), key by key for a commit of several. The kill test keeps its ledger of
    // what must survive this way.
    using SaveObserver = std::function<void(std::string_view key, int32_t value, bool committed)>;
    void observeSaves(SaveObserver observer) { observer_ = std::move(observer); }
    // Sorted by key.
    std::vector<std::pair<std::string, int32_t>> all() const;

    // The file written to; empty when values live in memory only.
    const std::filesystem::path& file() const { return file_; }
    bool persistent() const { return db_ != nullptr; }
    // open() found the file damaged and set it aside: the values start empty.
    bool wasReset() const { return reset_; }
    // open() could not read the file that is there: the values start empty, and this run
    // never writes to it (the next start reads it again).
    bool unread() const { return unread_; }

    static constexpr int kCheckpointSeconds = 10;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    explicit Store(Log* log);
    void saveUnsaved();
    void reopen();
    void reportFailure(const std::string& what, const std::string& error);
    std::string unsavedNames() const;

    Log* log_;
    std::unique_ptr<StoreFile> db_;
    std::filesystem::path file_;
    std::filesystem::path path_;  // where the file is meant to be; empty for a store in memory
    std::unordered_map<std::string, int32_t, KeyHash, std::equal_to<>> values_;
    KeySet unsaved_;  // changed but not yet in the file
    KeySet durable_;
    SaveObserver observer_;
    std::string lastError_;
    int together_ = 0;  // live transactions
    int secondsSinceCheckpoint_ = 0;
    bool committedSinceCheckpoint_ = false;
    bool mayReopen_ = false;  // the values are the file's (or there was none): writing may resume
    bool failureLogged_ = false;
    bool reset_ = false;
    bool unread_ = false;
    bool closed_ = false;
};

}  // namespace hr
