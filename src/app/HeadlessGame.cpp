#include "app/HeadlessGame.h"

namespace hr {

int HeadlessGame::open(const CommandLine& cmd, std::ostream& err,
                       const std::function<void(ComponentRegistry&)>& extraTypes, std::vector<ScriptAction> actions) {
    std::string error;
    cmd_ = cmd;
    if (!cmd.script.empty() && !loadScript(cmd.script, actions, error)) {
        err << "hayrush: " << error << "\n" << usageText();
        return 2;
    }
    script_ = std::make_unique<ScriptPlayer>(std::move(actions));
    if (!content_.init(error, extraTypes)) {
        err << "hayrush: " << error << "\n";
        return 1;
    }
    EngineSettings settings;
    settings.seed = cmd.seed;
    engine_ = std::make_unique<Engine>(settings);
    engine_->services().log.setEcho(false);
    return 0;
}

int HeadlessGame::start(std::ostream& err) {
    // Headless runs never touch the player's saves unless a folder is given.
    store_.store = openProgress(cmd_, engine_->services(), err);
    engine_->setStore(store_.store.get());
    return content_.startFirstScene(*engine_, cmd_.scene, cmd_.sceneFile, cmd_.asIndex, err);
}

int HeadlessGame::frame(std::ostream& err) {
    constexpr float kFrameTime = 1.0f / kFrameRate;
    std::string error;
    // Actions due by the end of this frame apply before it runs.
    if (!script_->apply(*engine_, static_cast<double>(frames_ + 1) * kFrameTime, error)) {
        err << "hayrush: " << cmd_.script << ": " << error << "\n";
        return 2;
    }
    if (!engine_->frame(kFrameTime)) {
        err << "hayrush: " << engine_->error() << "\n";
        return 1;
    }
    ++frames_;
    // Values a failed write kept in memory are tried again once a second, changes or not.
    if (frames_ % kFrameRate == 0) store_.store->retry();
    return 0;
}

}  // namespace hr
