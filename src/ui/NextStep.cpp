/*
 * Reduces the facts to one target by testing the zones in a fixed order, the first match winning.
 */
#include "ui/NextStep.h"

namespace hr {

NextStep chooseNextStep(const StepFacts& f) {
    if (f.gate && f.price && f.cash >= *f.price) return NextStep::Gate;
    // With room 10 and load 4, unloading keeps the arrow here though the trailer is no longer
    // full.
    if (f.barn && f.load > 0 && (f.load >= f.room || f.fieldBare || f.unloading)) return NextStep::Barn;
    if (f.sale && f.coinsWaiting > 0) return NextStep::Sale;
    if (f.house && f.passengers > 0) return NextStep::House;
    return NextStep::None;
}

std::string_view stepName(NextStep step) {
    switch (step) {
        case NextStep::Barn: return "barn";
        case NextStep::Sale: return "sale";
        case NextStep::Gate: return "gate";
        case NextStep::House: return "house";
        case NextStep::None: break;
    }
    return "none";
}

}  // namespace hr
