// Guidance during play: the arrow on the ground (and at the screen's edge) to the one next
// thing to do, the hand that shows how to steer until the first drag, and a short label the
// first time a level brings something new. It reads what the player sees and changes nothing
// the game plays with. The arrow lives in GuideScript.cpp, the hints in GuideHints.cpp.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/WorldText.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/widgets/Widgets.h"
#include "ui/NextStep.h"

namespace hr {

class PlayerScript;
class BarnScript;

class GuideScript : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "GuideScript";

    ObjectRef arrow;  // lies on the ground in front of the vehicle
    ObjectRef edge;   // at the screen's edge when the target is off screen
    ComponentRef<TextLabel> edgetext;
    ObjectRef steerhint;  // the faint stick, the hand and "drag to steer"
    ObjectRef steerhand;
    ObjectRef steerknob;
    ObjectRef firsthint;  // the label of something new
    ComponentRef<TextLabel> firsttext;
    // What the guide shows now, for the trace: the arrow's target ("none", "barn", ...), the
    // hand, and the label on screen ("fire", "villagers", "crates", "gold" or empty).
    std::string next = "none";
    bool hand = false;
    std::string hint;

    static void describe(Fields<GuideScript>& f);

    void start() override;
    void frame() override;

    // The hand comes back after this long without steering.
    static constexpr float kIdleBeforeHand = 6;
    // How long a new thing's label stays.
    static constexpr float kLabelTime = 3.5f;

private:
    friend struct GuideScriptAccess;

    struct Zone {
        NextStep step;
        std::string_view tag;
        std::string_view word;  // the edge marker says where, as the zone's sign does
        ObjectRef object;
    };
    StepFacts readFacts();
    void placeArrow(NextStep step, float dt);
    const Zone* zoneOf(NextStep step) const;
    bool vehicleIn(const SceneObject& zone) const;

    // GuideHints.cpp
    // Each takes a negative dt while the level is not in play.
    void steerHint(float dt);
    void firstTimeHints(float dt);
    bool steering() const;
    // Near the vehicle and in the picture.
    bool meets(const SceneObject& thing, float within) const;
    void gatherNewThings();
    // Whether one of a kind of new thing is met now; the first kind met that has not been told.
    bool meetsAny(size_t kind) const;
    std::optional<size_t> newThingMet() const;
    bool fitsTheArrow(size_t kind) const;
    // Moves the label down past any zone sign it would cover.
    void placeLabel();

    ComponentRef<PlayerScript> ps;
    ComponentRef<BarnScript> barn;
    ComponentRef<Joystick> stick;
    std::array<Zone, 4> zones_{};
    int scanCountdown_ = 0;
    bool fieldBare_ = false;
    float arrowClock_ = 0;

    bool steerTaught_ = true;  // the store says the player has steered before
    bool steeredYet_ = false;
    float idle_ = 0;
    float handClock_ = 0;
    // What may bring fire, villagers, crates and gold into view, gathered at start.
    std::array<std::vector<ObjectRef>, 4> candidates_;
    std::vector<ComponentRef<WorldText>> signs_;  // the zones' signs, which the label keeps clear of
    size_t shownKind_ = 0;
    float labelLeft_ = 0;
    int meetCountdown_ = 0;
};

}  // namespace hr
