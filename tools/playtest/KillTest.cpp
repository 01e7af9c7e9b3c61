// hr_killtest: kills scripted play at random moments, over and over in one data folder, and
// after every kill checks the store as the next run would find it: SQLite's integrity check
// passes, nothing was set aside as damaged, and every value the game had committed before the
// kill is there (or the one it was committing when it died).
//
//   hr_killtest [--kills N] [--seed N] [--max-delay-ms MS] [--data-dir DIR]
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "Laps.h"
#include "app/GameSession.h"
#include "levelflow/StoredKeys.h"
#include "platform/core/NumberText.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
constexpr size_t kKeys = keys::All.size();

int keyIndex(std::string_view key) {
    for (size_t i = 0; i < kKeys; ++i)
        if (keys::All[i] == key) return static_cast<int>(i);
    return -1;
}

// What the game has committed, kept in memory shared with the parent so that it outlives a
// killed child. The keys of a commit are marked pending just before it and committed once it is.
struct Ledger {
    std::atomic<int32_t> committed[kKeys];
    std::atomic<bool> known[kKeys];
    std::atomic<bool> pending[kKeys];
    std::atomic<int32_t> pendingValue[kKeys];
    std::atomic<long> commits[kKeys];
};

Ledger* sharedLedger() {
    void* p = ::mmap(nullptr, sizeof(Ledger), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    return new (p) Ledger{};
}

// The child: the game from the loading scene in `dir`, lap after lap, until it is killed.
[[noreturn]] void play(const fs::path& dir, Ledger& ledger) {
    CommandLine cmd;
    cmd.mode = CommandLine::Mode::Headless;
    cmd.dataDir = dir.string();
    std::ostringstream err;
    GameSession game(cmd);
    StartHooks hooks;
    hooks.actions = playLaps(1e6);
    hooks.progressOpened = [](GameSession& g) { g.engine.services().log.setEcho(false); };
    // The first scene is only asked for here: nothing is written before the first frame.
    if (startGame(game, cmd, err, std::move(hooks)) != 0) {
        std::cerr << err.str();
        ::_exit(3);
    }
    game.store.store->observeSaves([&ledger](std::string_view key, int32_t value, bool committed) {
        const int k = keyIndex(key);
        if (k < 0) return;
        if (!committed) {
            ledger.pendingValue[k] = value;
            ledger.pending[k] = true;
            return;
        }
        ledger.committed[k] = value;
        ledger.known[k] = true;
        ++ledger.commits[k];
        ledger.pending[k] = false;
    });
    for (;;) {
        if (game.frame(err) != 0) {
            std::cerr << err.str();
            ::_exit(4);
        }
    }
}

// Reads the file the way the next run would find it, without changing it. Returns what is
// wrong, or an empty string.
std::string check(const fs::path& dir, Ledger& ledger) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            return "the store set a damaged file aside: " + entry.path().string();
    const fs::path file = dir / "progress.db";
    std::optional<int32_t> onDisk[kKeys];
    if (fs::exists(file)) {
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        std::string problem;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            problem = std::string("cannot open the file: ") + sqlite3_errmsg(db);
        } else if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK ||
                   sqlite3_step(st) != SQLITE_ROW ||
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != "ok") {
            problem = std::string("integrity check: ") +
                      (st ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
        st = nullptr;
        // A file killed before its table was made has no values yet.
        if (problem.empty() && sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                const int k = keyIndex(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                if (k >= 0) onDisk[k] = sqlite3_column_int(st, 1);
            }
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (!problem.empty()) return problem;
    }
    for (size_t k = 0; k < kKeys; ++k) {
        const bool wasPending = ledger.pending[k] && onDisk[k] == ledger.pendingValue[k].load();
        const bool kept = ledger.known[k] ? onDisk[k] == ledger.committed[k].load() : !onDisk[k].has_value();
        if (!kept && !wasPending)
            return std::string(keys::All[k]) + ": committed " +
                   (ledger.known[k] ? std::to_string(ledger.committed[k]) : "nothing") + ", found " +
                   (onDisk[k] ? std::to_string(*onDisk[k]) : "nothing");
        // The write the kill interrupted got through: the next run starts from it.
        if (wasPending && !kept) {
            ledger.committed[k] = *onDisk[k];
            ledger.known[k] = true;
        }
    }
    for (auto& pending : ledger.pending) pending = false;
    return {};
}

int usage(const std::string& why) {
    std::cerr << "hr_killtest: " << why
              << "\nusage: hr_killtest [--kills N] [--seed N] [--max-delay-ms MS] [--data-dir DIR]\n";
    return 2;
}

}  // namespace
}  // namespace hr

int main(int argc, char** argv) {
    using namespace hr;
    int64_t kills = 1000, maxDelayMs = 1000;
    uint64_t seed = 1;
    fs::path dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const std::string v = i + 1 < argc ? argv[i + 1] : "";
        bool ok = i + 1 < argc;
        if (a == "--kills")
            ok = ok && parseWholeNumber(v, 1, 1'000'000, kills);
        else if (a == "--max-delay-ms")
            ok = ok && parseWholeNumber(v, 1, 60'000, maxDelayMs);
        else if (a == "--seed")
            ok = ok && parseWholeNumber(v, seed);
        else if (a == "--data-dir")
            dir = v;
        else
            return usage("unknown argument " + a);
        if (!ok) return usage(a + " needs a number in range");
        ++i;
    }
    const bool ownDir = dir.empty();
    if (ownDir) {
        std::string pattern = (fs::temp_directory_path() / "hr-killtest-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return usage("cannot make a folder for the store");
        dir = pattern;
    }
    Ledger* ledger = sharedLedger();
    if (!ledger) return usage("cannot share memory with the child");

    Random random(seed);
    const auto began = std::chrono::steady_clock::now();
    long midWrite = 0, failures = 0;
    int64_t done = 0;
    for (int64_t n = 1; n <= kills; ++n) {
        done = n;
        const pid_t child = ::fork();
        if (child < 0) return usage("cannot start a child");
        if (child == 0) play(dir, *ledger);
        std::this_thread::sleep_for(
            std::chrono::microseconds(random.range(0, static_cast<int32_t>(maxDelayMs * 1000))));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            std::cerr << "hr_killtest: kill " << n << ": the game ended by itself (status " << status << ")\n";
            ++failures;
            break;
        }
        midWrite +=
            std::any_of(std::begin(ledger->pending), std::end(ledger->pending), [](auto& p) { return p.load(); });
        if (std::string problem = check(dir, *ledger); !problem.empty()) {
            std::cerr << "hr_killtest: kill " << n << ": " << problem << "\n";
            ++failures;
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    long commits = 0;
    std::string perKey;
    for (size_t k = 0; k < kKeys; ++k) {
        commits += ledger->commits[k];
        if (k) perKey += ", ";
        perKey += keys::All[k];
        perKey += ' ';
        perKey += std::to_string(ledger->commits[k]);
    }
    std::printf("kill test: %lld kills in %.1f s, %ld during a write; %ld commits (%s); %s\n",
                static_cast<long long>(done), seconds, midWrite, commits, perKey.c_str(),
                failures ? "FAILED" : "nothing lost, nothing damaged");
    std::error_code ec;
    if (ownDir) fs::remove_all(dir, ec);
    return failures ? 1 : 0;
}
