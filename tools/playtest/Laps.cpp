/*
 * Builds the whole script up front as one list of timed actions, lap after lap. Within a lap the
 * times only rise and the last, at 33 s, falls before the next lap begins, so the list comes out
 * in time order. Keep that when adding or moving a step.
 */
#include "Laps.h"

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
    // The last lap is added whole: 100 seconds gives laps at 0, 34 and 68, whose final action
    // falls at 101.
    for (int lap = 0; lap * kLapSeconds < seconds; ++lap) {
        const double t = lap * kLapSeconds;
        const bool win = lap % 2 == 0;
        // The three upgrades in turn; a buy without the gems for it does nothing.
        const char* buys[] = {"UIScript.Speedbuybtn", "UIScript.Capacitybuybtn", "UIScript.powerbuybtn"};
        out.push_back(textAction(t + 1.0, K::Call, "UIScript.upgradebtn"));
        out.push_back(textAction(t + 1.3, K::Call, "UIScript.buybtnbool"));
        // Upgrades cycle by three and results by two, so six laps pair each upgrade with both a
        // win and a loss.
        out.push_back(textAction(t + 1.4, K::Call, buys[lap % 3]));
        out.push_back(textAction(t + 2.0, K::Call, "UIScript.Closeupgrade"));
        out.push_back(textAction(t + 2.5, K::Call, "UIScript.playbtn"));
        out.push_back(stick(t + 3.0, -1, 0));
        out.push_back(stick(t + 5.2, 0, 1));
        // Each run of stick moves ends at 0, 0 before the next call or key.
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

}  // namespace hr
