/*
 * Turns the state of the engine into JSON lines. Samples and events both start from the same
 * header of time and frame and leave through one writer, which remembers that header, so the
 * closing line can be written when there is no engine left to ask. Watches are looked up afresh
 * for every sample, because the scene and its objects may have changed since the last one.
 */
#include "app/Trace.h"

#include <algorithm>
#include <cmath>

#include "levelflow/StoredKeys.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StaticFlags.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Fields.h"
#include "platform/store/Store.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr {

namespace {

// Rounded so that the trace is short and reads well; still exact run to run.
double rounded(double v) { return std::round(v * 10000.0) / 10000.0; }
nlohmann::json vec(Vec3 v) { return nlohmann::json::array({rounded(v.x), rounded(v.y), rounded(v.z)}); }

// A widget adds where it is anchored, a label (on screen or in the world) what it reads.
nlohmann::json placement(const SceneObject* o) {
    // A missing object gives null, which is how sample() tells that a watch was not found.
    if (!o) return nullptr;
    nlohmann::json p = {{"position", vec(o->position())},
                        {"rotation", vec(o->eulerAngles())},
                        {"scale", vec(o->localScale())},
                        {"active", o->activeInHierarchy()},
                        {"tag", o->tag()}};
    if (const Widget* w = o->getComponent<Widget>())
        p["anchoredPosition"] = {rounded(w->anchoredPosition.x), rounded(w->anchoredPosition.y)};
    if (const TextLabel* label = o->getComponent<TextLabel>()) p["text"] = label->text;
    // Assigned last, so the world text wins on an object that has both kinds of label.
    if (const WorldText* label = o->getComponent<WorldText>()) p["text"] = label->text;
    return p;
}

// Uses unscaled time, which the game's time scale does not slow; 1/60 s is written as 0.0167.
nlohmann::json header(Engine& e) {
    const Time& t = e.services().time;
    return {{"t", rounded(t.unscaledTime)}, {"frame", t.frameCount}};
}

}  // namespace

// Stops at the first bad watch and checks only those starting with "field:". For
// "field:Mover.speed" the type is "Mover" and the field "speed".
std::string unknownWatchedField(const std::vector<std::string>& watches, const ComponentRegistry& types) {
    for (const std::string& watch : watches) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (watch.rfind("field:", 0) != 0) continue;
        const std::string what = watch.substr(6);
        const auto dot = what.find('.');
        const ComponentType* type = types.find(what.substr(0, dot));
        if (!type) return "--watch " + watch + ": no behaviour type " + what.substr(0, dot);
        if (!type->field(what.substr(dot + 1)))
            return "--watch " + watch + ": " + what.substr(0, dot) + " has no field " + what.substr(dot + 1);
    }
    return {};
}

// Splits the watch at its first colon. A "tag" watch gives a count, "object" and "tagged" give a
// placement, and whatever is left is read as a field. Without a scene, or without a component of
// the type, the value is null.
nlohmann::json Trace::watchValue(Engine& engine, const std::string& watch) const {
    Scene* s = engine.scene();
    if (!s) return nullptr;
    auto colon = watch.find(':');
    std::string kind = watch.substr(0, colon), what = watch.substr(colon + 1);
    if (kind == "tag") return s->countWithTag(what);
    if (kind == "object") return placement(s->find(what));
    if (kind == "tagged") return placement(s->findWithTag(what));
    // field:Type.field
    auto dot = what.find('.');
    std::string type = what.substr(0, dot), field = what.substr(dot + 1);
    const Component* c = s->findComponentOfType(type);
    const FieldInfo* f = c ? c->type().field(field) : nullptr;
    if (!f) return nullptr;
    nlohmann::json v = f->get(*c);
    // Only a value that is itself a float is rounded; integers keep their type, and floats inside
    // an array or object keep all their digits.
    if (v.is_number_float()) v = rounded(v.get<double>());
    return v;
}

void Trace::sample(Engine& engine) {
    nlohmann::json line = header(engine);
    const Services& sv = engine.services();
    line["scene"] = sv.scenes.activeIndex();
    line["timescale"] = rounded(sv.time.timeScale);
    nlohmann::json store = nlohmann::json::object();
    // Without a store the keys are still written, as 0, so sample lines keep the same shape.
    for (std::string_view k : keys::All) store[std::string(k)] = sv.store ? sv.store->get(k) : 0;
    line["store"] = std::move(store);
    nlohmann::json flags = nlohmann::json::object();
    for (const auto& f : StaticFlags::all()) flags[f.name] = f.read();
    line["flags"] = std::move(flags);
    if (!watches_.empty()) {
        if (Scene* s = engine.scene())
            if (auto* animation = s->findSystem<AnimationSystem>()) animation->poseHeldBack();
        nlohmann::json w = nlohmann::json::object();
        std::vector<std::string> notFound;
        for (const std::string& watch : watches_) {
            w[watch] = watchValue(engine, watch);
            // An object may come with a later scene: a missing one is said once, not refused.
            const bool placed = watch.rfind("object:", 0) == 0 || watch.rfind("tagged:", 0) == 0;
            if (placed && w[watch].is_null() && engine.scene() &&
                std::find(notFoundSaid_.begin(), notFoundSaid_.end(), watch) == notFoundSaid_.end())
                notFound.push_back(watch);
        }
        line["watch"] = std::move(w);
        // These events are written while the sample line is still being built, so in the trace the
        // notice stands just before the sample that shows the null. Adding the watch to
        // notFoundSaid_ keeps later samples from repeating it.
        for (const std::string& watch : notFound) {
            notFoundSaid_.push_back(watch);
            event(engine, "watch", {{"watch", watch}, {"text", "not found in this scene; null until it is"}});
        }
    }
    write(std::move(line));
}

void Trace::event(Engine& engine, const char* kind, nlohmann::json fields) {
    nlohmann::json line = header(engine);
    line["event"] = kind;
    // The fields were passed by value, so rounding them in place leaves the caller's own alone; a
    // pitch of 1.05946 becomes 1.0595.
    for (auto& [key, value] : fields.items())
        if (value.is_number_float()) value = rounded(value.get<double>());
    // A field named like a header key, or "event", would replace the value already in the line.
    line.update(fields);
    write(std::move(line));
}

// Takes no engine, since it is called after the engine is gone. If nothing was written before,
// last_ is null and the line stands at time 0, frame 0.
void Trace::end(const std::string& stateHash) {
    nlohmann::json line = last_.is_null() ? nlohmann::json{{"t", 0}, {"frame", 0}} : last_;
    line["event"] = "end";
    line["state"] = stateHash;
    write(std::move(line));
}

// Expects "t" and "frame" in the line, as header() and last_ supply them. The JSON object keeps
// its keys sorted, so the order in which callers add fields does not affect the text.
void Trace::write(nlohmann::json line) {
    last_ = {{"t", line["t"]}, {"frame", line["frame"]}};
    out_ << line.dump() << '\n';
}

}  // namespace hr
