// Counters that say how much is left, and answer every change. The HUD's hay count reads
// `n/capacity` (the screens still write "Full" in red), the gate carries what it still needs
// (`cash/price`) and the barn the coins waiting on its pile; a counter pops with a `+N` that
// floats up under its pill when it grows and shakes when it shrinks. Hay landing, a coin popping out and a
// token reaching the gate each pop the counter they change. Runs after the screens' frame hook
// and changes nothing the game plays with.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/render/WorldText.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/widgets/Widgets.h"
#include "ui/GuideParts.h"

namespace hr {

class PlayerScript;
class BarnScript;

class CounterPops : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "CounterPops";

    ObjectRef poptext;    // template: the `+N` that floats up from a counter
    ObjectRef barncoins;  // template: the world label of the coins waiting at the barn

    static void describe(Fields<CounterPops>& f);

    void start() override;
    void lateFrame() override;

    static constexpr float kFloatTime = 0.8f;

private:
    friend struct CounterPopsAccess;

    // A HUD counter: its label (which pops), the pill it sits on (which shakes), the value it
    // showed and its bounce.
    struct Counter {
        ComponentRef<TextLabel> label;
        ObjectRef pill;
        float pillX = 0;
        float fontSize = 0;
        int32_t shown = 0;
        guide::Bounce bounce;
    };
    // A world label that follows something (the gate's sign, the coin pile).
    struct Sign {
        ComponentRef<WorldText> text;
        float size = 0;
        guide::Bounce bounce;
    };
    // A `+N`: made at start and used again, so that a run of gains asks nothing of the heap.
    struct Floater {
        ObjectRef object;
        size_t counter = 0;
        int32_t gain = 0;
        float age = kFloatTime;  // at kFloatTime: free
    };
    static constexpr size_t kFloaters = 6;
    void watch(size_t counter, int32_t value, bool playing, float dt);
    static void bounceSign(Sign& sign, float dt);
    void floatUp(size_t counter, int32_t gain);
    void stepFloaters(float dt);
    void showRoom(Counter& hay);
    void followGate(float dt);
    void followBarn(float dt);

    ComponentRef<PlayerScript> ps;
    ComponentRef<BarnScript> barn;
    std::array<Counter, 3> counters_{};  // cash, hay, gems
    Sign coins_, price_;
    int32_t priceShown_ = 0;
    std::vector<float> tokensInFlight_;  // seconds until a paid token reaches the gate
    int32_t coinsShown_ = 0;
    std::array<Floater, kFloaters> floaters_{};
    bool primed_ = false;
};

}  // namespace hr
