#include "Laps.h"

#include <cmath>

#include "app/CommandLine.h"
#include "levelflow/StoredKeys.h"

namespace hr {

namespace {

ScriptAction stick(double at, float h, float v) {
    ScriptAction a;
    a.at = at;
    a.kind = ScriptAction::Kind::Stick;
    a.axes = {h, v};
    return a;
}

ScriptAction textAction(double at, ScriptAction::Kind kind, const char* text) {
    ScriptAction a;
    a.at = at;
    a.kind = kind;
    a.text = text;
    return a;
}

}  // namespace

std::vector<ScriptAction> playLaps(double seconds) {
    using K = ScriptAction::Kind;
    std::vector<ScriptAction> out;
    for (int lap = 0; lap * kLapSeconds < seconds; ++lap) {
        const double t = lap * kLapSeconds;
        const bool win = lap % 2 == 0;
        out.push_back(textAction(t + 2.5, K::Call, "UIScript.playbtn"));
        out.push_back(stick(t + 3.0, -1, 0));
        out.push_back(stick(t + 5.2, 0, 1));
        out.push_back(stick(t + 12.1, 0, 0));
        out.push_back(stick(t + 15.5, 0, 1));
        out.push_back(stick(t + 16.9, 0, 0));
        out.push_back(textAction(t + 18.0, K::Key, "space"));
        out.push_back(stick(t + 19.0, 1, -0.5f));
        out.push_back(stick(t + 21.0, 0, 0));
        out.push_back(textAction(t + 22.0, K::Call,
                                 win ? "GameManagerScript.LevelDoneFunction" : "GameManagerScript.levelfailedfunc"));
        out.push_back(textAction(t + 33.0, K::Call, win ? "UIScript.nextlevelbtn" : "UIScript.retrybtn"));
    }
    return out;
}

void buyAsTheShopWould(long frame, Store& store) {
    const long lapFrames = std::lround(kLapSeconds * kFrameRate);
    if (frame % lapFrames != kFrameRate) return;
    // Round the three in turn, across restarts too: the turn is in the stored levels.
    const std::string_view upgrades[] = {keys::Speed, keys::Capacity, keys::Power};
    const int32_t bought = store.get(keys::Speed) + store.get(keys::Capacity) + store.get(keys::Power);
    const std::string_view key = upgrades[bought % 3];
    store.set(key, (store.get(key) + 1) % 9);
}

}  // namespace hr
