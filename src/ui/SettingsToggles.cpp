/*
 * Each toggle flips one of the two switches held in the engine's services, passes the other back
 * unchanged and rewrites both labels from the stored state, skipping a label the scene left empty.
 */
#include "ui/SettingsToggles.h"

#include "platform/scene/Services.h"

namespace hr {

void SettingsToggles::togglesound() {
    PlayerSwitches& s = services().switches;
    s.set(!s.sound, s.vibration);
    showState();
}

void SettingsToggles::togglevibration() {
    PlayerSwitches& s = services().switches;
    s.set(s.sound, !s.vibration);
    showState();
}

void SettingsToggles::showState() {
    const PlayerSwitches& s = services().switches;
    if (TextLabel* l = soundLabel.get()) l->text = s.sound ? "Sound: On" : "Sound: Off";
    if (TextLabel* l = vibrationLabel.get()) l->text = s.vibration ? "Vibration: On" : "Vibration: Off";
}

}  // namespace hr
