// The headless trace: JSON Lines, one sample line per sampled frame and one event line per log
// line, sound, haptic pattern or scene load, written as they happen.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace hr {

class ComponentRegistry;
class Engine;

// A field watch naming a type or field no component has: its description, or empty.
std::string unknownWatchedField(const std::vector<std::string>& watches, const ComponentRegistry& types);

class Trace {
public:
    Trace(std::ostream& out, std::vector<std::string> watches) : out_(out), watches_(std::move(watches)) {}

    void sample(Engine& engine);
    void event(Engine& engine, const char* kind, nlohmann::json fields);
    // The last line, once the game is gone: {"event": "end", "state": hash} at the time of the
    // line before.
    void end(const std::string& stateHash);

private:
    nlohmann::json watchValue(Engine& engine, const std::string& watch) const;

    void write(nlohmann::json line);

    std::ostream& out_;
    std::vector<std::string> watches_;
    std::vector<std::string> notFoundSaid_;  // object and tagged watches found in no scene so far
    nlohmann::json last_;                    // the time and frame of the last line
};

}  // namespace hr
