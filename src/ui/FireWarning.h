// Fire warns before it hurts: while the vehicle stands in burning grass a ring over it fills
// for the 2 s before the strike, pips under the HUD count the strikes taken (the third is the
// explosion), and the picture flashes red at each strike. Reads the vehicle, changes nothing.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/widgets/Widgets.h"
#include "ui/GuideParts.h"

namespace hr {

class PlayerScript;
class UIScript;

class FireWarning : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "FireWarning";

    ObjectRef ring;  // over the vehicle while it stands in fire
    ObjectRef fill;  // inside the ring, grows from nothing to the ring's size
    ObjectRef pipsrow;
    std::vector<ComponentRef<Image>> pips;
    ComponentRef<Image> flash;  // the whole picture
    // For the trace: how far the ring has filled (0 to 1) and the strikes taken.
    float warning = 0;
    int32_t strikes = 0;

    static void describe(Fields<FireWarning>& f);

    void start() override;
    void frame() override;

    static constexpr float kFlashTime = 0.35f;
    // Strikes taken at each damage stage of the vehicle (0, then 2, 3, 4 after each strike).
    static int32_t strikesAt(int32_t stage);

private:
    ComponentRef<PlayerScript> ps;
    ComponentRef<UIScript> screens_;
    float flashLeft_ = 0;
    float pipsX_ = 0;
    bool metFire_ = false;
    guide::Bounce shake_;
};

}  // namespace hr
