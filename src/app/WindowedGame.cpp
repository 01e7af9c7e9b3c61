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

// Everything a windowed game holds, in one place on the heap: the browser's frame loop runs on
// after runWindowed has handed it over, when the caller's stack is gone (WebRunner.cpp).
struct WindowedSession {
    WindowedSession(const CommandLine& cmd, std::vector<ScriptAction> actions)
        : scriptName(cmd.script), script(std::move(actions)), engine(EngineSettings{cmd.seed}) {}
    ~WindowedSession() {
        engine.services().switches.onChange = nullptr;
        audio.reset();  // sound and rumble follow the engine's records: they go first
    }

    GameContent content;
    std::string scriptName;
    ScriptPlayer script;
    long frame = 0;
    bool scriptFailed = false;
    GameStore store;
    Engine engine;
    std::unique_ptr<AudioBackend> audio;
};

int runWindowedGame(const CommandLine& cmd, std::ostream& err) {
    std::vector<ScriptAction> actions;
    std::string error;
    if (!cmd.script.empty() && !loadScript(cmd.script, actions, error)) {
        err << "hayrush: " << error << "\n" << usageText();
        return 2;
    }
    auto session = std::make_unique<WindowedSession>(cmd, std::move(actions));
    WindowedSession& s = *session;
    Engine& engine = s.engine;

    if (!s.content.init(error)) {
        err << "hayrush: " << error << "\n";
        return 1;
    }
    s.store.store = openProgress(cmd, engine.services(), err);
    engine.setStore(s.store.store.get());
    // A screenshot is silent, and so is a machine without sound: no device is opened.
    if (cmd.mode == CommandLine::Mode::Screenshot || !soundDeviceLikely()) setenv("SDL_AUDIODRIVER", "dummy", 0);
    s.audio = std::make_unique<AudioBackend>(engine.audio(), engine.haptics(), engine.services().log,
                                             GameContent::contentDir() / "sounds", savesFolder(cmd));
    PlayerSwitches& switches = engine.services().switches;
    switches.sound = s.audio->soundOn();
    switches.vibration = s.audio->vibrationOn();
    switches.onChange = [&s](const PlayerSwitches& now) {
        s.audio->setSoundOn(now.sound);
        s.audio->setVibrationOn(now.vibration);
    };
    if (int code = s.content.startFirstScene(engine, cmd.scene, cmd.sceneFile, cmd.asIndex, err)) return code;

    WindowOptions options;
    options.width = cmd.width;
    options.height = cmd.height;
    options.fullscreen = cmd.fullscreen;
    options.title = "Hay Rush";
    options.onFocusLost = [&engine] { windowFocusLost(engine); };
    options.onFocusGained = [&engine] { windowFocusGained(engine); };
    auto beforeFrame = [&s, &err] {
        ++s.frame;
        if (s.frame % kFrameRate == 0) s.store.store->retry();
        std::string problem;
        if (!s.scriptFailed && !s.script.apply(s.engine, static_cast<double>(s.frame) / 60.0, problem)) {
            err << "hayrush: " << s.scriptName << ": " << problem << "\n";
            s.scriptFailed = true;
        }
    };
    if (cmd.mode == CommandLine::Mode::Screenshot) {
        options.screenshotPath = cmd.screenshot;
        options.frames = static_cast<int>(*cmd.frames);
        int code = renderScreenshot(engine, options, beforeFrame);
        return s.scriptFailed ? 2 : code;
    }
#ifdef __EMSCRIPTEN__
    session.release();  // the page keeps the game for as long as it is open
#endif
    int code = runWindowed(engine, options, beforeFrame);
    return s.scriptFailed ? 2 : code;
}

}  // namespace hr
