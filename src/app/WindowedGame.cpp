#include "app/WindowedGame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/GameContent.h"
#include "app/SavedProgress.h"
#include "app/ScriptPlayer.h"
#include "platform/backend/WindowRunner.h"
#include "platform/backend/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace hr {

// The sound is the engine's; the level's screens decide what else stops and what comes back.
// A scene without screens (the loading scene) just keeps running.
void windowFocusLost(Engine& engine) {
    engine.audio().pauseAll();
    if (Scene* s = engine.scene()) callOperation(*s, "UIScript", "focusLost");
}

void windowFocusGained(Engine& engine) {
    engine.audio().resumeAll();
    if (Scene* s = engine.scene()) callOperation(*s, "UIScript", "focusGained");
}

namespace {

// True when a sound server or a sound card is there to open; without one the audio library
// only fills the terminal with complaints before falling silent.
bool soundDeviceLikely() {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        if (std::filesystem::exists(std::filesystem::path(run) / "pulse" / "native")) return true;
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}

}  // namespace

int runWindowedGame(const CommandLine& cmd, std::ostream& err) {
    std::vector<ScriptAction> actions;
    std::string error;
    if (!cmd.script.empty() && !loadScript(cmd.script, actions, error)) {
        err << "hayrush: " << error << "\n" << usageText();
        return 2;
    }
    ScriptPlayer script(std::move(actions));

    GameContent content;
    if (!content.init(error)) {
        err << "hayrush: " << error << "\n";
        return 1;
    }
    EngineSettings settings;
    settings.seed = cmd.seed;
    std::unique_ptr<Store> store;
    Engine engine(settings);
    store = openProgress(cmd, engine.services(), err);
    engine.setStore(store.get());
    // A screenshot is silent, and so is a machine without sound: no device is opened.
    if (cmd.mode == CommandLine::Mode::Screenshot || !soundDeviceLikely()) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Sound and rumble follow the engine's records; they go before the engine does.
    auto audio = std::make_unique<AudioBackend>(engine.audio(), engine.haptics(), engine.services().log,
                                                GameContent::contentDir() / "sounds", savesFolder(cmd));
    PlayerSwitches& switches = engine.services().switches;
    switches.sound = audio->soundOn();
    switches.vibration = audio->vibrationOn();
    switches.onChange = [&audio](const PlayerSwitches& s) {
        audio->setSoundOn(s.sound);
        audio->setVibrationOn(s.vibration);
    };
    if (int code = content.startFirstScene(engine, cmd.scene, cmd.sceneFile, cmd.asIndex, err)) return code;

    WindowOptions options;
    options.width = cmd.width;
    options.height = cmd.height;
    options.fullscreen = cmd.fullscreen;
    options.title = "Hay Rush";
    options.onFocusLost = [&engine] { windowFocusLost(engine); };
    options.onFocusGained = [&engine] { windowFocusGained(engine); };
    long frame = 0;
    bool scriptFailed = false;
    auto beforeFrame = [&] {
        ++frame;
        if (!scriptFailed && !script.apply(engine, static_cast<double>(frame) / 60.0, error)) {
            err << "hayrush: " << cmd.script << ": " << error << "\n";
            scriptFailed = true;
        }
    };
    int code;
    if (cmd.mode == CommandLine::Mode::Screenshot) {
        options.screenshotPath = cmd.screenshot;
        options.frames = static_cast<int>(*cmd.frames);
        code = renderScreenshot(engine, options, beforeFrame);
    } else {
        code = runWindowed(engine, options, beforeFrame);
    }
    switches.onChange = nullptr;
    audio.reset();
    return scriptFailed ? 2 : code;
}

}  // namespace hr
