#include "app/HeadlessRunner.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>

#include "app/GameSession.h"
#include "app/StateHash.h"
#include "app/Trace.h"
#include "platform/audio/Clips.h"
#include "platform/audio/MixRecorder.h"

namespace hr {

namespace {

void listen(Trace& trace, Engine& engine) {
    Trace* t = &trace;
    engine.services().log.addListener([t, &engine](std::string_view line) {
        t->event(engine, "log", {{"text", line}});
    });
    // The clips of the loops sounding, by source id: an engine clip played over its own loop
    // is a rev of that loop in every mixer, never a second engine.
    auto loops = std::make_shared<std::map<uint64_t, std::string>>();
    engine.audio().addListener([t, &engine, loops](const SoundPlay& s) {
        nlohmann::json fields = {{"clip", s.clip}, {"source", s.source}};
        // Only what differs from a plain play: the line stays short.
        if (s.pitch != 1) fields["pitch"] = s.pitch;
        if (s.gainDb != 0) fields["db"] = s.gainDb;
        if (s.delay != 0) fields["delay"] = s.delay;
        if (const ClipInfo* c = findClip(s.clip); c && c->kind == SoundKind::Engine)
            for (const auto& [id, clip] : *loops)
                if (clip == s.clip) fields["rev"] = true;
        t->event(engine, "sound", fields);
    });
    engine.audio().addEventListener([t, &engine, loops](const AudioEvent& e) {
        if (e.kind == AudioEvent::LoopStart) (*loops)[e.sourceId] = e.clip;
        if (e.kind == AudioEvent::LoopStop) loops->erase(e.sourceId);
        if (e.kind == AudioEvent::LoopStart)
            t->event(engine, "loop", {{"clip", e.clip}, {"source", e.source}, {"on", true}});
        if (e.kind == AudioEvent::LoopGain) t->event(engine, "loop", {{"source", e.source}, {"db", e.gainDb}});
        if (e.kind == AudioEvent::LoopStop) t->event(engine, "loop", {{"source", e.source}, {"on", false}});
    });
    engine.haptics().addListener([t, &engine](HapticPattern p) {
        t->event(engine, "haptic", {{"pattern", hapticName(p)}});
    });
    engine.onSceneLoaded = [t, &engine](Scene& s) {
        t->event(engine, "scene", {{"index", s.index()}, {"name", s.name()}});
    };
}

// A trace cut short (a full disk) would pass for a run that ended early.
int traceFailed(const CommandLine& cmd, std::ostream& err) {
    const int why = errno;
    err << "hayrush: cannot write trace " << cmd.trace << (why ? ": " + std::string(std::strerror(why)) : "")
        << "; the trace is incomplete\n";
    return 1;
}

}  // namespace

int runHeadless(const CommandLine& cmd, std::ostream& out, std::ostream& err,
                const std::function<void(ComponentRegistry&)>& extraTypes) {
    // The trace outlives the session: the engine's teardown may still log or sound.
    std::unique_ptr<std::ofstream> traceFile;
    std::unique_ptr<Trace> trace;
    std::string hash;
    {
        GameSession session(cmd);
        Engine& engine = session.engine;
        // Made after the session, so it stops hearing the engine before the engine goes.
        std::unique_ptr<MixRecorder> recorder;
        // The sound switch silences the record as it does the window; forgotten before the
        // recorder goes.
        struct ForgetSwitch {
            PlayerSwitches& switches;
            ~ForgetSwitch() { switches.onChange = nullptr; }
        } forget{engine.services().switches};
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
            listen(*trace, engine);
            return 0;
        };
        // Trouble with the saves reaches the terminal as well as the trace; after that a trace
        // takes the log alone. The mix is heard from the first scene on.
        std::vector<std::string> missingClips;
        hooks.progressOpened = [&](GameSession&) {
            engine.services().log.setEcho(!trace);
            if (!recorder) return;
            missingClips = recorder->listen(engine.audio(), GameContent::soundsDir());
            engine.services().switches.onChange = [mixer = &recorder->mixer()](const PlayerSwitches& now) {
                mixer->setMuted(!now.sound);
            };
        };
        if (!cmd.audioOut.empty()) {
            recorder = std::make_unique<MixRecorder>();
            if (std::string error; !recorder->open(cmd.audioOut, error)) {
                err << "hayrush: " << error << "\n";
                return 1;
            }
        }
        if (int code = startGame(session, cmd, err, std::move(hooks))) return code;
        for (const std::string& problem : missingClips) {
            err << "hayrush: --audio-out: " << problem << "; build the hr_sounds target to make it\n";
            return 1;
        }

        const long frames = cmd.frames ? *cmd.frames : std::lround((cmd.seconds ? *cmd.seconds : 10.0) * kFrameRate);
        for (long f = 1; f <= frames; ++f) {
            errno = 0;  // so that a failed write of this frame's lines says why
            if (int code = session.frame(err)) return code;
            if (recorder) recorder->advance(1.0 / kFrameRate);
            if (trace && (cmd.sampleFrames == 0 || f == 1 || f % cmd.sampleFrames == 0)) trace->sample(engine);
            if (traceFile && !*traceFile) return traceFailed(cmd, err);
        }
        hash = stateHashText(engine);
        if (std::string error; recorder && !recorder->finish(error)) {
            err << "hayrush: " << error << "\n";
            return 1;
        }
    }
    if (trace) trace->end(hash);
    if (traceFile) {
        traceFile->close();
        if (!*traceFile) return traceFailed(cmd, err);
    }
    out << "state " << hash << "\n";
    return 0;
}

}  // namespace hr
