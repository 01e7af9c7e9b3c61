/*
 * Drives the settings component by its own methods on a bare scene, checking that a flip reaches
 * the switches' onChange and the label text.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "ui/SettingsToggles.h"

namespace hr {
namespace {

TEST(SettingsToggles, FlipTheSwitchesShowThemAndTellTheKeeper) {
    test::SceneFixture f;
    SceneObject& sound = f.scene->create("SoundLabel");
    SceneObject& vib = f.scene->create("VibrationLabel");
    auto& toggles = f.scene->create("Toggles").addComponent<SettingsToggles>();
    toggles.soundLabel = &sound.addComponent<TextLabel>();
    toggles.vibrationLabel = &vib.addComponent<TextLabel>();
    std::vector<std::pair<bool, bool>> kept;
    f.engine.services().switches.onChange = [&](const PlayerSwitches& s) { kept.emplace_back(s.sound, s.vibration); };
    // The labels are assigned before this frame, which gives them their text with nothing flipped
    // yet.
    f.frames(1);
    EXPECT_EQ(sound.getComponent<TextLabel>()->text, "Sound: On");

    toggles.togglesound();
    toggles.togglevibration();
    toggles.togglesound();
    // Each flip reports both switches: from true, true, sound goes off, then vibration, then sound
    // returns; the first frame reports nothing.
    EXPECT_EQ(kept, (std::vector<std::pair<bool, bool>>{{false, true}, {false, false}, {true, false}}));
    EXPECT_EQ(sound.getComponent<TextLabel>()->text, "Sound: On");
    EXPECT_EQ(vib.getComponent<TextLabel>()->text, "Vibration: Off");
}

}  // namespace
}  // namespace hr
