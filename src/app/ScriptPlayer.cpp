/*
 * Loads a script file and plays its actions into the engine's input, clock and scene. apply
 * expects one call before each frame, with times that do not go back: it moves an index forward
 * through the sorted list, so an action that succeeds is not applied again.
 */
#include "app/ScriptPlayer.h"

#include "platform/core/StrictJson.h"
#include "platform/engine/Engine.h"

namespace hr {

namespace {
// "Type.operation" on the scene's first behaviour of that type.
bool call(Scene& scene, const std::string& what, std::string& error) {
    auto dot = what.find('.');
    // Needs a dot in the text, as parseScript ensures: without one, both parts would be the whole
    // string.
    std::string_view type = std::string_view(what).substr(0, dot), op = std::string_view(what).substr(dot + 1);
    switch (callOperation(scene, type, op)) {
        case CallResult::Done: return true;
        case CallResult::NoTarget: error = "call " + what + ": the scene has no " + std::string(type); break;
        case CallResult::NoOperation:
            error = "call " + what + ": " + std::string(type) + " has no operation \"" + std::string(op) + "\"";
            break;
        case CallResult::NoArgument: error = "call " + what + ": the operation needs an object"; break;
    }
    return false;
}
}  // namespace

bool loadScript(const std::string& path, std::vector<ScriptAction>& out, std::string& error) {
    std::string text;
    if (!readFileText(path, kMaxScriptBytes, text, error)) {
        error = "script " + path + ": " + error;
        return false;
    }
    auto parsed = parseScript(text, path, error);
    if (!parsed) return false;
    // `out` is written on success alone; a failed load leaves the caller's list as it was.
    out = std::move(*parsed);
    return true;
}

bool ScriptPlayer::apply(Engine& engine, double frameEnd, std::string& error) {
    Input& input = engine.input();
    // Last frame's keys go up before new ones go down, so a key named in two frames running is
    // released in between.
    for (Key k : keysDown_) input.setKey(k, false);
    keysDown_.clear();
    // The small margin keeps rounding from pushing an action on a frame's edge into the next one:
    // "at" 0.05 belongs to frame 3, which ends at 3/60.
    for (; next_ < actions_.size() && actions_[next_].at <= frameEnd + 1e-9; ++next_) {
        const ScriptAction& a = actions_[next_];
        switch (a.kind) {
            case ScriptAction::Kind::Stick: input.setStick(a.axes); break;
            case ScriptAction::Kind::Key:
                input.setKey(a.key, true);
                keysDown_.push_back(a.key);
                break;
            case ScriptAction::Kind::Pointer: input.setPointer(a.text != "up", a.screen); break;
            case ScriptAction::Kind::TimeScale: engine.services().time.timeScale = a.timeScale; break;
            case ScriptAction::Kind::Call:
                // A failure returns before the index moves on, so another apply would meet the
                // same action.
                if (!engine.scene()) {
                    error = "call " + a.text + ": no scene yet";
                    return false;
                }
                if (!call(*engine.scene(), a.text, error)) return false;
                break;
        }
    }
    return true;
}

}  // namespace hr
