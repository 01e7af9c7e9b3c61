#include "app/HeadlessRunner.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/GameContent.h"
#include "app/Script.h"
#include "app/Trace.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace hr {

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Calls a public operation of the scene's first behaviour of that type.
bool callOperation(Scene& scene, const std::string& spec, std::string& error) {
    auto dot = spec.find('.');
    std::string type = spec.substr(0, dot), op = spec.substr(dot + 1);
    for (GameObject* o : scene.objects())
        for (const auto& c : o->components())
            if (c->type().name == type) {
                const OperationInfo* info = c->type().operation(op);
                if (!info) {
                    error = "call " + spec + ": " + type + " has no operation \"" + op + "\"";
                    return false;
                }
                info->call(*c);
                return true;
            }
    error = "call " + spec + ": the scene has no " + type;
    return false;
}

}  // namespace

int runHeadless(const CommandLine& cmd, std::ostream& err,
                const std::function<void(ComponentRegistry&)>& extraTypes) {
    std::vector<ScriptAction> script;
    if (!cmd.script.empty()) {
        std::string text, error;
        if (!readFile(cmd.script, text)) {
            err << "hayrush: cannot read script " << cmd.script << "\n";
            return 2;
        }
        auto parsed = parseScript(text, cmd.script, error);
        if (!parsed) {
            err << "hayrush: " << error << "\n" << usageText();
            return 2;
        }
        script = std::move(*parsed);
    }

    std::unique_ptr<std::ofstream> traceFile;
    if (!cmd.trace.empty()) {
        traceFile = std::make_unique<std::ofstream>(cmd.trace, std::ios::binary | std::ios::trunc);
        if (!*traceFile) {
            err << "hayrush: cannot write trace " << cmd.trace << "\n";
            return 2;
        }
    }

    GameContent content;
    std::string error;
    if (!content.init(error, extraTypes)) {
        err << "hayrush: " << error << "\n";
        return 1;
    }

    EngineSettings settings;
    settings.seed = cmd.seed;
    Engine engine(settings);
    engine.services().log.setEcho(false);

    // Headless runs never touch the player's saves unless a folder is given.
    Log& log = engine.services().log;
    std::unique_ptr<Store> store =
        cmd.dataDir.empty() ? Store::inMemory() : Store::open(cmd.dataDir, log);
    engine.setStore(store.get());

    std::unique_ptr<Trace> trace;
    if (traceFile) {
        trace = std::make_unique<Trace>(*traceFile, cmd.watches);
        Trace* t = trace.get();
        log.addListener([t, &engine](std::string_view line) { t->event(engine, "log", {{"text", line}}); });
        engine.audio().addListener([t, &engine](std::string_view clip, std::string_view source) {
            t->event(engine, "sound", {{"clip", clip}, {"source", source}});
        });
        engine.haptics().addListener(
            [t, &engine](HapticPattern p) { t->event(engine, "haptic", {{"pattern", hapticName(p)}}); });
        engine.onSceneLoaded = [t, &engine](Scene& s) {
            t->event(engine, "scene", {{"index", s.index()}, {"name", s.name()}});
        };
    }
    // Without a trace the log still reaches the terminal.
    if (!trace) log.setEcho(true);

    engine.setSceneList(content.sceneCount(), content.builder());
    if (!cmd.sceneFile.empty()) {
        auto scene = content.loadFile(cmd.sceneFile, cmd.asIndex, engine.services(), error);
        if (!scene) {
            err << "hayrush: " << error << "\n";
            return 1;
        }
        engine.setScene(std::move(scene));
    } else {
        if (cmd.scene >= content.sceneCount()) {
            err << "hayrush: --scene " << cmd.scene << ": the scene list has " << content.sceneCount()
                << " scenes\n";
            return 2;
        }
        engine.requestScene(cmd.scene);
    }

    long frames = cmd.frames ? *cmd.frames
                             : static_cast<long>(std::llround((cmd.seconds ? *cmd.seconds : 10.0) / kFrameTime));
    size_t next = 0;
    double nextSample = 0;
    std::vector<std::string> keysDown;
    Input& input = engine.input();
    for (long f = 0; f < frames; ++f) {
        // Actions due by the end of this frame apply before it runs.
        double frameEnd = static_cast<double>(f + 1) * kFrameTime + 1e-9;
        for (const std::string& k : keysDown) input.setKey(k, false);
        keysDown.clear();
        for (; next < script.size() && script[next].at <= frameEnd; ++next) {
            const ScriptAction& a = script[next];
            switch (a.kind) {
                case ScriptAction::Kind::Stick: input.setStick(a.axes); break;
                case ScriptAction::Kind::Key:
                    input.setKey(a.text, true);
                    keysDown.push_back(a.text);
                    break;
                case ScriptAction::Kind::Pointer: input.setPointer(a.text != "up", a.screen); break;
                case ScriptAction::Kind::TimeScale: engine.services().time.timeScale = a.timeScale; break;
                case ScriptAction::Kind::Call:
                    if (!engine.scene() || !callOperation(*engine.scene(), a.text, error)) {
                        err << "hayrush: " << cmd.script << ": " << (engine.scene() ? error : "no scene yet")
                            << "\n";
                        return 2;
                    }
                    break;
            }
        }
        if (!engine.frame(kFrameTime)) {
            err << "hayrush: " << engine.error() << "\n";
            return 1;
        }
        if (trace) {
            double t = engine.services().time.unscaledTime;
            if (cmd.sampleEvery <= 0 || t + 1e-9 >= nextSample) {
                trace->sample(engine);
                if (cmd.sampleEvery > 0)
                    while (nextSample <= t + 1e-9) nextSample += cmd.sampleEvery;
            }
        }
    }
    if (traceFile) traceFile->flush();
    return 0;
}

}  // namespace hr
