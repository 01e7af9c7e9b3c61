/*
 * Turns a script's text into a list of checked actions in time order. parseScript reads the JSON
 * strictly, then walks the entries; the first one that breaks a rule ends the parse with a message
 * and no list. Shapes and ranges are settled here, and the player that takes the list does not
 * check them again. An empty list is a valid script.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>

#include "platform/core/StrictJson.h"

namespace hr {

namespace {
// The limit holds on both sides of zero: with 1, both -1 and 1 pass and 1.5 does not.
bool isNumberPair(const Json& j, float limit) {
    auto fits = [limit](const Json& v) { return isFloatNumber(v) && std::fabs(v.get<double>()) <= limit; };
    return j.is_array() && j.size() == 2 && fits(j[0]) && fits(j[1]);
}
bool isNumberIn(const Json& j, double min, double max) {
    return isFloatNumber(j) && j.get<double>() >= min && j.get<double>() <= max;
}
}  // namespace

std::optional<std::vector<ScriptAction>> parseScript(const std::string& text, const std::string& file,
                                                     std::string& error) {
    StrictJson parsed = parseStrictJson(text);
    if (!parsed) {
        error = file + ": " + parsed.error;
        return std::nullopt;
    }
    const Json& doc = parsed.value;
    if (!doc.is_array()) {
        error = file + ": expected a list of actions";
        return std::nullopt;
    }
    std::vector<ScriptAction> out;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        // Hands back nullopt so that a check can fail in one statement; entries count from 0 in
        // the message.
        auto bad = [&](const std::string& why) {
            error = file + ": action " + std::to_string(i) + ": " + why;
            return std::nullopt;
        };
        if (!e.is_object()) return bad("expected an object");
        // Presence is tested first, since reading a missing key of a const object is undefined in
        // nlohmann::json.
        if (!e.contains("at") || !isNumberIn(e["at"], 0, kMaxScriptSeconds))
            return bad("\"at\" must be seconds from 0 to " + std::to_string(static_cast<long>(kMaxScriptSeconds)));
        ScriptAction a;
        a.at = e["at"].get<double>();
        int actions = 0;
        for (auto& [key, v] : e.items()) {
            // "screen" is an argument of pointer and does not count as an action; the check after
            // the loop refuses it with other kinds.
            if (key == "at" || key == "screen") continue;
            ++actions;
            if (key == "stick") {
                if (!isNumberPair(v, 1)) return bad("\"stick\" must be [h, v], each from -1 to 1");
                a.kind = ScriptAction::Kind::Stick;
                a.axes = {v[0].get<float>(), v[1].get<float>()};
            } else if (key == "call") {
                std::string s = v.is_string() ? v.get<std::string>() : "";
                // Both sides of the first dot must have text, so ".jump" and "Cow." are refused.
                // Later dots stay in the operation.
                auto dot = s.find('.');
                if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
                    return bad("\"call\" must be \"Behaviour.operation\"");
                a.kind = ScriptAction::Kind::Call;
                a.text = s;
            } else if (key == "key") {
                std::optional<Key> k = v.is_string() ? keyFromName(v.get<std::string>()) : std::nullopt;
                if (!k) return bad("\"key\" must be a key name such as \"space\", \"a\" or \"f3\"");
                a.kind = ScriptAction::Kind::Key;
                a.key = *k;
            } else if (key == "pointer") {
                std::string s = v.is_string() ? v.get<std::string>() : "";
                if (s != "down" && s != "drag" && s != "up") return bad("\"pointer\" must be down, drag or up");
                if (!e.contains("screen") || !isNumberPair(e["screen"], kMaxScreenCoordinate))
                    return bad("\"pointer\" needs \"screen\": [x, y] in pixels");
                a.kind = ScriptAction::Kind::Pointer;
                a.text = s;
                a.screen = {e["screen"][0].get<float>(), e["screen"][1].get<float>()};
            } else if (key == "timescale") {
                if (!isNumberIn(v, 0, kMaxTimeScale)) return bad("\"timescale\" must be from 0 to 100");
                a.kind = ScriptAction::Kind::TimeScale;
                a.timeScale = v.get<float>();
            } else {
                return bad("unknown action " + inQuotes(key));
            }
        }
        // An entry with just "at" counts 0 and one with both "stick" and "key" counts 2. Both are
        // refused, because a ScriptAction holds one kind.
        if (actions != 1) return bad("needs exactly one of stick, call, key, pointer, timescale");
        if (e.contains("screen") && a.kind != ScriptAction::Kind::Pointer) return bad("\"screen\" belongs to pointer");
        out.push_back(a);
    }
    // The player stops at the first action not yet due, so one out of order would hold back those
    // after it.
    std::stable_sort(out.begin(), out.end(), [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    return out;
}

}  // namespace hr
