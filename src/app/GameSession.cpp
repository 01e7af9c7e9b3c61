#include "app/GameSession.h"

#include "app/Trace.h"

namespace hr {

GameSession::GameSession(const CommandLine& cmd)
    : scriptName(cmd.script), engine(EngineSettings{cmd.seed}), autoplay(cmd.autoplay) {
    engine.services().pictures = cmd.mode != CommandLine::Mode::Headless;
}

int startGame(GameSession& s, const CommandLine& cmd, std::ostream& err, StartHooks hooks) {
    std::vector<ScriptAction> actions = std::move(hooks.actions);
    std::string error;
    if (!cmd.script.empty() && !loadScript(cmd.script, actions, error)) {
        err << "hayrush: " << error << "\n" << usageText();
        return 2;
    }
    s.script = ScriptPlayer(std::move(actions));
    if (hooks.scriptRead)
        if (int code = hooks.scriptRead(s)) return code;
    if (!s.content.init(error, hooks.extraTypes)) {
        err << "hayrush: " << error << "\n";
        return 1;
    }
    if (std::string bad = unknownWatchedField(cmd.watches, s.content.registry()); !bad.empty()) {
        err << "hayrush: " << bad << "\n" << usageText();
        return 2;
    }
    // Headless runs never touch the player's saves unless a folder is given.
    s.store.store = openProgress(cmd, s.engine.services(), err);
    s.engine.setStore(s.store.store.get());
    if (hooks.progressOpened) hooks.progressOpened(s);
    return s.content.startFirstScene(s.engine, cmd.scene, cmd.sceneFile, cmd.asIndex, err);
}

int GameSession::frame(std::ostream& err) {
    constexpr float kFrameTime = 1.0f / kFrameRate;
    std::string error;
    // Actions due by the end of this frame apply before it runs.
    if (autoplay) autoplayer.drive(engine);
    if (!script.apply(engine, static_cast<double>(framesPlayed + 1) * kFrameTime, error)) {
        err << "hayrush: " << scriptName << ": " << error << "\n";
        return 2;
    }
    if (!engine.frame(kFrameTime)) {
        err << "hayrush: " << engine.error() << "\n";
        return 1;
    }
    ++framesPlayed;
    // Values a failed write kept in memory are tried again once a second, changes or not.
    if (framesPlayed % kFrameRate == 0) store.store->retry();
    return 0;
}

}  // namespace hr
