/*
 * Turns controller JSON into checked, read-only data and samples its keys. Reading goes down from
 * parse through readState and readTrack to readKeys, each adding its place to the message prefix.
 * The first fault throws Bad, which parse turns into a null result and an error text, so no
 * half-read controller gets out.
 */
#include "platform/animation/AnimationController.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/StrictJson.h"

namespace hr {

namespace {

using nlohmann::json;

// Marks content faults only. Other exceptions, such as running out of memory, pass through parse
// to its caller.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Needs an object, since other JSON iterators have no key; callers test is_object first. A
// misspelt entry such as "rotaton" is refused instead of being ignored.
void allowOnly(const json& j, std::initializer_list<std::string_view> names, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(names.begin(), names.end(), it.key()) == names.end())
            throw Bad(where + ": unknown entry " + inQuotes(it.key()));
}

std::vector<AnimationKey> readKeys(const json& j, const std::string& where) {
    if (!j.is_array() || j.empty()) throw Bad(where + ": expected a list of [time, x, y, z] keys");
    std::vector<AnimationKey> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& k = j[i];
        std::string at = where + " key " + std::to_string(i + 1);
        if (!k.is_array() || k.size() != 4 ||
            !std::all_of(k.begin(), k.end(), [](const json& v) { return v.is_number(); }))
            throw Bad(at + ": expected [time, x, y, z], got " + jsonExcerpt(k));
        // Tested before the conversion below: 1e39 is a valid JSON number but does not fit a
        // float.
        if (!std::all_of(k.begin(), k.end(), isFloatNumber))
            throw Bad(at + ": " + jsonExcerpt(k) + " holds a number out of range (numbers are " + kFloatRange + ")");
        AnimationKey key{k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}};
        if (key.time < 0) throw Bad(at + ": time is negative");
        // Sampling divides by the gap between neighbouring times, so equal times must not get
        // through. The comparison uses the converted floats: two times that round to the same
        // float are refused too.
        if (!keys.empty() && key.time <= keys.back().time) throw Bad(at + ": times must increase");
        keys.push_back(key);
    }
    return keys;
}

AnimationTrack readTrack(const json& j, const std::string& where) {
    if (!j.is_object()) throw Bad(where + ": expected an object");
    allowOnly(j, {"path", "position", "rotation", "scale"}, where);
    AnimationTrack t;
    if (j.contains("path")) {
        if (!j["path"].is_string()) throw Bad(where + ": \"path\" must be a string");
        t.path = j["path"].get<std::string>();
    }
    if (j.contains("position")) t.position = readKeys(j["position"], where + " position");
    if (j.contains("rotation")) t.rotation = readKeys(j["rotation"], where + " rotation");
    if (j.contains("scale")) t.scale = readKeys(j["scale"], where + " scale");
    // One kind of key is enough, so the other lists may be empty in a valid track.
    if (t.position.empty() && t.rotation.empty() && t.scale.empty())
        throw Bad(where + ": needs position, rotation or scale keys");
    return t;
}

float lastKeyTime(const AnimationTrack& t) {
    float end = 0;
    // Times increase within a list, so its last key is its latest.
    for (const auto* keys : {&t.position, &t.rotation, &t.scale})
        if (!keys->empty()) end = std::max(end, keys->back().time);
    return end;
}

AnimationState readState(const std::string& name, const json& j, const std::string& where) {
    if (!j.is_object()) throw Bad(where + ": expected an object");
    allowOnly(j, {"length", "loop", "tracks"}, where);
    AnimationState s;
    s.name = name;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) throw Bad(where + ": \"loop\" must be true or false");
        s.loop = j["loop"].get<bool>();
    }
    if (!j.contains("tracks") || !j["tracks"].is_array() || j["tracks"].empty())
        throw Bad(where + ": needs a non-empty \"tracks\" list");
    float end = 0;
    for (size_t i = 0; i < j["tracks"].size(); ++i) {
        s.tracks.push_back(readTrack(j["tracks"][i], where + ", track " + std::to_string(i + 1)));
        end = std::max(end, lastKeyTime(s.tracks.back()));
    }
    if (j.contains("length")) {
        if (!isFloatNumber(j["length"])) throw Bad(where + ": \"length\" must be a number " + kFloatRange);
        s.length = j["length"].get<float>();
        // With last keys at 0.8 and 1.2, the default length is 1.2. A given 1.0 is refused, as it
        // would cut keys off; a given 2.0 holds the final values for the remaining 0.8 s.
        if (s.length < end) throw Bad(where + ": \"length\" is shorter than its last key");
    } else {
        s.length = end;
    }
    // A single key at time 0 ends up here unless a longer "length" is given.
    if (!(s.length > 0)) throw Bad(where + ": lasts no time (give \"length\" or keys after 0)");
    return s;
}

}  // namespace

// The list must not be empty, because front() is read without a test; check a track's optional
// lists before calling. Between keys the value is proportional: with 0 at time 0 and 4 at time 2,
// time 0.5 gives a factor of 0.25 and the value 1.
Vec3 AnimationTrack::sample(const std::vector<AnimationKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (time < keys[i].time) {
            const AnimationKey &a = keys[i - 1], &b = keys[i];
            return lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
        }
    return keys.back().value;
}

// `error` is written only on failure, so a caller that reads it after success sees what it held
// before.
std::shared_ptr<const AnimationController> AnimationController::parse(const json& j, std::string name,
                                                                      std::string_view where, std::string& error) {
    std::string w(where);
    try {
        if (!j.is_object()) throw Bad(w + ": expected an object with \"states\"");
        allowOnly(j, {"states"}, w);
        if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
            throw Bad(w + ": needs a non-empty \"states\" object");
        auto c = std::make_shared<AnimationController>();
        c->name_ = std::move(name);
        // The JSON library keeps object entries sorted by key, so states are stored in name order
        // and not in file order.
        for (auto it = j["states"].begin(); it != j["states"].end(); ++it)
            c->states_.push_back(readState(it.key(), it.value(), w + ": state " + inQuotes(it.key())));
        return c;
    } catch (const Bad& e) {
        error = e.what();
        return nullptr;
    }
}

const AnimationState* AnimationController::find(std::string_view state) const {
    // The result points into this controller's own list and is valid only while the controller is
    // alive.
    for (const AnimationState& s : states_)
        if (s.name == state) return &s;
    return nullptr;
}

}  // namespace hr
