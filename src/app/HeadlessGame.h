// One game with no window, as the headless runner, the kill test and the soak tool play it:
// the content, the engine on its fixed frame with seeded randomness, the store and a script.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameContent.h"
#include "app/SavedProgress.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace hr {

class HeadlessGame {
public:
    HeadlessGame() = default;
    ~HeadlessGame() = default;
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Reads the script (or takes `actions` when the command line names none) and the content,
    // and makes the engine. Returns 0, or the exit code after a message on `err`: 2 for a bad
    // script, 1 for bad content.
    int open(const CommandLine& cmd, std::ostream& err, const std::function<void(ComponentRegistry&)>& extraTypes = {},
             std::vector<ScriptAction> actions = {});
    // Opens the saved progress (--data-dir, else a store in memory; its trouble reaches the
    // engine's log, so listen first) and puts the first scene of the command line in place (a
    // scene file at once, a scene index on the first frame); 0, or the exit code after a message.
    int start(std::ostream& err);
    // Plays one frame of 1/60 s, the script's actions due by its end first. Returns 0, or the
    // exit code after a message on `err`.
    int frame(std::ostream& err);

    Engine& engine() { return *engine_; }
    Store& store() { return *store_.store; }
    const GameContent& content() const { return content_; }
    long framesPlayed() const { return frames_; }

private:
    CommandLine cmd_;
    GameStore store_;
    GameContent content_;
    std::unique_ptr<ScriptPlayer> script_;
    std::unique_ptr<Engine> engine_;  // goes first: its teardown may still write to the store
    long frames_ = 0;
};

}  // namespace hr
