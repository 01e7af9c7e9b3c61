// What a run of the game holds, and the one start-up the headless runner, the window, the kill
// test and the soak share: the script, the content, the engine, the saved progress and the
// first scene, in that order.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameContent.h"
#include "app/SavedProgress.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "autoplay/Autoplayer.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace hr {

struct GameSession {
    explicit GameSession(const CommandLine& cmd);
    ~GameSession() { store.close(); }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Plays one frame of 1/60 s with no window, the script's actions (or the autoplayer's
    // input) due by its end first.
    // Returns 0, or the exit code after a message on `err`.
    int frame(std::ostream& err);

    std::string scriptName;
    GameContent content;
    ScriptPlayer script;
    // The store outlives the engine: its teardown may still write to it.
    GameStore store;
    Engine engine;
    bool autoplay = false;  // the headless game only; the window has its attract mode
    Autoplayer autoplayer;
    long framesPlayed = 0;
};

struct StartHooks {
    // Once the script is read, before the content: the trace joins the log here so that it
    // hears the saves. Returns 0 or an exit code after a message.
    std::function<int(GameSession&)> scriptRead;
    // Once the saves are open, before the first scene.
    std::function<void(GameSession&)> progressOpened;
    // Component types of a test's own.
    std::function<void(ComponentRegistry&)> extraTypes;
    // Played when the command line names no script (the kill test's and the soak's laps).
    std::vector<ScriptAction> actions;
};

// Returns 0, or the process exit code after a message on `err`: 2 a bad script, 1 bad content.
int startGame(GameSession& session, const CommandLine& cmd, std::ostream& err, StartHooks hooks = {});

}  // namespace hr
