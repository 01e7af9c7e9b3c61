#include "app/HeadlessRunner.h"

#include <cmath>
#include <fstream>
#include <memory>

#include "app/GameSession.h"
#include "app/Trace.h"

namespace hr {

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;
}  // namespace

int runHeadless(const CommandLine& cmd, std::ostream& err, const std::function<void(ComponentRegistry&)>& extraTypes) {
    // The trace outlives the session: the engine's teardown may still log or sound.
    std::unique_ptr<std::ofstream> traceFile;
    std::unique_ptr<Trace> trace;
    GameSession session(cmd);
    Engine& engine = session.engine;
    StartHooks hooks;
    hooks.extraTypes = extraTypes;
    hooks.scriptRead = [&](GameSession&) {
        if (cmd.trace.empty()) return 0;
        traceFile = std::make_unique<std::ofstream>(cmd.trace, std::ios::binary | std::ios::trunc);
        if (!*traceFile) {
            err << "hayrush: cannot write trace " << cmd.trace << "\n";
            return 2;
        }
        trace = std::make_unique<Trace>(*traceFile, cmd.watches);
        Trace* t = trace.get();
        engine.services().log.addListener([t, &engine](std::string_view line) {
            t->event(engine, "log", {{"text", line}});
        });
        engine.audio().addListener([t, &engine](std::string_view clip, std::string_view source) {
            t->event(engine, "sound", {{"clip", clip}, {"source", source}});
        });
        engine.audio().addEventListener([t, &engine](const AudioEvent& e) {
            if (e.kind == AudioEvent::LoopStart)
                t->event(engine, "loop", {{"clip", e.clip}, {"source", e.source}, {"on", true}});
            if (e.kind == AudioEvent::LoopStop) t->event(engine, "loop", {{"source", e.source}, {"on", false}});
        });
        engine.haptics().addListener(
            [t, &engine](HapticPattern p) { t->event(engine, "haptic", {{"pattern", hapticName(p)}}); });
        engine.onSceneLoaded = [t, &engine](Scene& s) {
            t->event(engine, "scene", {{"index", s.index()}, {"name", s.name()}});
        };
        return 0;
    };
    // Trouble with the saves reaches the terminal as well as the trace; after that a trace
    // takes the log alone.
    hooks.progressOpened = [&](GameSession&) { engine.services().log.setEcho(!trace); };
    if (int code = startGame(session, cmd, err, hooks)) return code;
    ScriptPlayer& script = session.script;
    std::string error;

    long frames =
        cmd.frames ? *cmd.frames : static_cast<long>(std::llround((cmd.seconds ? *cmd.seconds : 10.0) / kFrameTime));
    double nextSample = 0;
    for (long f = 0; f < frames; ++f) {
        // Actions due by the end of this frame apply before it runs.
        if (!script.apply(engine, static_cast<double>(f + 1) * kFrameTime, error)) {
            err << "hayrush: " << cmd.script << ": " << error << "\n";
            return 2;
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
