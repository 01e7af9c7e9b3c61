#include "app/Script.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace hr {

namespace {
bool isNumberPair(const nlohmann::json& j) {
    return j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number();
}
}  // namespace

std::optional<std::vector<ScriptAction>> parseScript(const std::string& text, const std::string& file,
                                                     std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = file + ": not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = file + ": expected a list of actions";
        return std::nullopt;
    }
    std::vector<ScriptAction> out;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        auto bad = [&](const std::string& why) {
            error = file + ": action " + std::to_string(i) + ": " + why;
            return std::nullopt;
        };
        if (!e.is_object()) return bad("expected an object");
        if (!e.contains("at") || !e["at"].is_number() || e["at"].get<double>() < 0)
            return bad("\"at\" must be seconds (0 or more)");
        ScriptAction a;
        a.at = e["at"].get<double>();
        int actions = 0;
        for (auto& [key, v] : e.items()) {
            if (key == "at" || key == "screen") continue;
            ++actions;
            if (key == "stick") {
                if (!isNumberPair(v)) return bad("\"stick\" must be [h, v]");
                a.kind = ScriptAction::Kind::Stick;
                a.axes = {v[0].get<float>(), v[1].get<float>()};
            } else if (key == "call") {
                std::string s = v.is_string() ? v.get<std::string>() : "";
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
                if (!e.contains("screen") || !isNumberPair(e["screen"]))
                    return bad("\"pointer\" needs \"screen\": [x, y]");
                a.kind = ScriptAction::Kind::Pointer;
                a.text = s;
                a.screen = {e["screen"][0].get<float>(), e["screen"][1].get<float>()};
            } else if (key == "timescale") {
                if (!v.is_number() || v.get<double>() < 0) return bad("\"timescale\" must be 0 or more");
                a.kind = ScriptAction::Kind::TimeScale;
                a.timeScale = v.get<float>();
            } else {
                return bad("unknown action \"" + key + "\"");
            }
        }
        if (actions != 1) return bad("needs exactly one of stick, call, key, pointer, timescale");
        if (e.contains("screen") && a.kind != ScriptAction::Kind::Pointer) return bad("\"screen\" belongs to pointer");
        out.push_back(a);
    }
    std::stable_sort(out.begin(), out.end(), [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    return out;
}

}  // namespace hr
