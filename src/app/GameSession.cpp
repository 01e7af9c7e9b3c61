#include "app/GameSession.h"

#include "app/SavedProgress.h"
#include "platform/store/Store.h"

namespace hr {

GameSession::GameSession(const CommandLine& cmd) : engine(EngineSettings{cmd.seed}) {}
GameSession::~GameSession() = default;

int startGame(GameSession& s, const CommandLine& cmd, std::ostream& err, const StartHooks& hooks) {
    std::vector<ScriptAction> actions;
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
    s.store = openProgress(cmd, s.engine.services(), err);
    s.engine.setStore(s.store.get());
    if (hooks.progressOpened) hooks.progressOpened(s);
    return s.content.startFirstScene(s.engine, cmd.scene, cmd.sceneFile, cmd.asIndex, err);
}

}  // namespace hr
