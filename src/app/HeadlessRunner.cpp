#include "app/HeadlessRunner.h"

#include <cmath>
#include <fstream>
#include <memory>

#include "app/HeadlessGame.h"
#include "app/StateHash.h"
#include "app/Trace.h"

namespace hr {

namespace {

void listen(Trace& trace, Engine& engine) {
    Trace* t = &trace;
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
    engine.haptics().addListener([t, &engine](HapticPattern p) {
        t->event(engine, "haptic", {{"pattern", hapticName(p)}});
    });
    engine.onSceneLoaded = [t, &engine](Scene& s) {
        t->event(engine, "scene", {{"index", s.index()}, {"name", s.name()}});
    };
}

}  // namespace

int runHeadless(const CommandLine& cmd, std::ostream& out, std::ostream& err,
                const std::function<void(ComponentRegistry&)>& extraTypes) {
    std::unique_ptr<std::ofstream> traceFile;
    if (!cmd.trace.empty()) {
        traceFile = std::make_unique<std::ofstream>(cmd.trace, std::ios::binary | std::ios::trunc);
        if (!*traceFile) {
            err << "hayrush: cannot write trace " << cmd.trace << "\n";
            return 2;
        }
    }
    // The trace outlives the game: the engine's teardown may still log or sound.
    std::unique_ptr<Trace> trace;
    if (traceFile) trace = std::make_unique<Trace>(*traceFile, cmd.watches);
    std::string hash;
    {
        HeadlessGame game;
        if (int code = game.open(cmd, err, extraTypes)) return code;
        if (trace) listen(*trace, game.engine());
        // Without a trace the log still reaches the terminal.
        game.engine().services().log.setEcho(!trace);
        if (int code = game.start(err)) return code;

        const long frames = cmd.frames ? *cmd.frames : std::lround((cmd.seconds ? *cmd.seconds : 10.0) * kFrameRate);
        for (long f = 1; f <= frames; ++f) {
            if (int code = game.frame(err)) return code;
            if (trace && (cmd.sampleFrames == 0 || f == 1 || f % cmd.sampleFrames == 0)) trace->sample(game.engine());
        }
        hash = stateHashText(game.engine());
    }
    if (trace) trace->end(hash);
    if (traceFile) traceFile->flush();
    out << "state " << hash << "\n";
    return 0;
}

}  // namespace hr
