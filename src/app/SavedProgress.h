// The run's saved progress as the app opens it, and the player told when it was damaged or
// cannot be kept.
#pragma once

#include <memory>
#include <ostream>

#include "app/CommandLine.h"

namespace hr {

class Store;
struct Services;

inline constexpr const char* kDamagedNotice = "Saved progress was damaged and has been reset";
inline constexpr const char* kUnreadNotice = "Saved progress cannot be read";

// Opens progress.db in savesFolder(cmd), or an empty store in memory when that is empty. What
// went wrong goes to `err` and to the listeners of `services.log` (the trace, so connect it
// first), and a notice waits for the screens (the menu itself says for as long as it lasts that
// progress is not being saved). A level's completion and the upgrades bought are
// written durably, so that a power cut cannot take them back (docs/store.md).
std::unique_ptr<Store> openProgress(const CommandLine& cmd, Services& services, std::ostream& err);

// The store of a game, made before its engine and closed after it. The engine's log goes with
// the engine, so a save that fails while the store closes has nobody left to tell.
struct GameStore {
    std::unique_ptr<Store> store;
    // Saves what is still waiting and says on the log what could not be saved; call while the
    // engine's log is alive.
    void close();
    ~GameStore();
};

}  // namespace hr
