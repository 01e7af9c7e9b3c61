// The screens' private state, for tests.
#pragma once

#include "ui/UIScript.h"

namespace hr {

// Each accessor returns a reference to the live member, so a test can force a state as well as
// read it. The wrapper owns nothing and must not outlive its UIScript.
struct UIScriptAccess {
    UIScript& ui;

    bool& onebyone() { return ui.onebyone; }
    bool& twobytwo() { return ui.twobytwo; }
    bool& StartCashImgs() { return ui.StartCashImgs; }
    bool& StartGrassImgs() { return ui.StartGrassImgs; }
    ObjectRef& thisposcash() { return ui.thisposcash; }
    ObjectRef& thisposgrass() { return ui.thisposgrass; }
    bool& buttonb() { return ui.buttonb; }
    ComponentRef<PlayerScript>& ps() { return ui.ps; }
    ObjectRef& player() { return ui.player; }
    ObjectRef& cam() { return ui.cam; }
};

}  // namespace hr
