// What a run of the game holds, and the one start-up the headless runner and the window share:
// the script, the content, the engine, the saved progress and the first scene, in that order.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameContent.h"
#include "app/ScriptPlayer.h"
#include "platform/engine/Engine.h"

namespace hr {

class Store;

struct GameSession {
    explicit GameSession(const CommandLine& cmd);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    GameContent content;
    ScriptPlayer script;
    // The store outlives the engine: its teardown may still log or sound.
    std::unique_ptr<Store> store;
    Engine engine;
};

struct StartHooks {
    // Once the script is read, before the content: the trace joins the log here so that it
    // hears the saves. Returns 0 or an exit code after a message.
    std::function<int(GameSession&)> scriptRead;
    // Once the saves are open, before the first scene.
    std::function<void(GameSession&)> progressOpened;
    // Component types of a test's own.
    std::function<void(ComponentRegistry&)> extraTypes;
};

// Returns 0, or the process exit code after a message on `err`: 2 a bad script, 1 bad content.
int startGame(GameSession& session, const CommandLine& cmd, std::ostream& err, const StartHooks& hooks = {});

}  // namespace hr
