#include "app/WindowedGame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/GameSession.h"
#include "autoplay/AttractMode.h"
#include "platform/backend/WindowRunner.h"
#include "platform/backend/audio/AudioBackend.h"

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
    explicit WindowedSession(const CommandLine& cmd) : scriptName(cmd.script), attract(cmd.autoplay), game(cmd) {}
    ~WindowedSession() {
        game.engine.services().switches.onChange = nullptr;
        audio.reset();  // sound and rumble follow the engine's records: they go first
    }

    std::string scriptName;
    long frame = 0;
    bool scriptFailed = false;
    // The attract mode's store may be the engine's: it goes after the game.
    AttractMode attract;
    GameSession game;
    std::unique_ptr<AudioBackend> audio;
};

int runWindowedGame(const CommandLine& cmd, std::ostream& err) {
    auto session = std::make_unique<WindowedSession>(cmd);
    WindowedSession& s = *session;
    Engine& engine = s.game.engine;

    StartHooks hooks;
    hooks.progressOpened = [&](GameSession&) {
        // A screenshot is silent, and so is a machine without sound: no device is opened.
        if (cmd.mode == CommandLine::Mode::Screenshot || !soundDeviceLikely()) setenv("SDL_AUDIODRIVER", "dummy", 0);
        s.audio = std::make_unique<AudioBackend>(engine.audio(), engine.haptics(), engine.services().log,
                                                 GameContent::soundsDir(), savesFolder(cmd));
        PlayerSwitches& switches = engine.services().switches;
        switches.sound = s.audio->soundOn();
        switches.vibration = s.audio->vibrationOn();
        switches.onChange = [&s](const PlayerSwitches& now) {
            s.audio->setSoundOn(now.sound);
            s.audio->setVibrationOn(now.vibration);
        };
    };
    if (int code = startGame(s.game, cmd, err, hooks)) return code;

    WindowOptions options;
    options.width = cmd.width;
    options.height = cmd.height;
    options.fullscreen = cmd.fullscreen;
    options.title = "Hay Rush";
    if (cmd.frames) options.frames = static_cast<int>(*cmd.frames);  // a run of fixed length, to measure
    // The atlas the build baked (tools/makefont); a font named by HR_FONT is baked at start.
    if (const char* own = std::getenv("HR_FONT"); !own || !*own)
        options.fontFile = GameContent::builtDir() / "fonts" / "bold.font";
    options.onFocusLost = [&s] {
        windowFocusLost(s.game.engine);
        s.attract.focusLost();
    };
    options.onFocusGained = [&s] {
        windowFocusGained(s.game.engine);
        s.attract.focusGained(s.game.engine);
    };
    // A scripted run or a screenshot plays its script alone; play in the window has the attract mode.
    const bool attract = cmd.script.empty() && cmd.mode == CommandLine::Mode::Window;
    auto beforeFrame = [&s, &err, attract] {
        ++s.frame;
        if (attract) {
            const float last = s.game.engine.services().time.unscaledDeltaTime;
            s.attract.beforeFrame(s.game.engine, last > 0 ? last : 1.0f / kFrameRate);
        }
        if (s.frame % kFrameRate == 0) s.game.store.store->retry();
        std::string problem;
        if (!s.scriptFailed && !s.game.script.apply(s.game.engine, static_cast<double>(s.frame) / 60.0, problem)) {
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
