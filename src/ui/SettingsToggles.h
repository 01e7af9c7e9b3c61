// The main menu's sound and vibration toggles: buttons call togglesound / togglevibration,
// the labels show the state, the switches live in the engine's services.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/widgets/Widgets.h"

namespace hr {

class SettingsToggles : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "SettingsToggles";
    ComponentRef<TextLabel> soundLabel;
    ComponentRef<TextLabel> vibrationLabel;

    static void describe(Fields<SettingsToggles>& f) {
        f.add("soundLabel", &SettingsToggles::soundLabel)
            .add("vibrationLabel", &SettingsToggles::vibrationLabel)
            .operation("togglesound", &SettingsToggles::togglesound)
            .operation("togglevibration", &SettingsToggles::togglevibration);
    }

    void start() override { showState(); }
    void togglesound();
    void togglevibration();

private:
    void showState();
};

}  // namespace hr
