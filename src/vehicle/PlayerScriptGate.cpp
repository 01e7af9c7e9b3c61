// Paying at the new-level gate: while the vehicle stays in the gate's zone it pays one cash
// unit per 0.1 s, each flying to the gate as a cash token, until the price label reads 0.
#include <charconv>

#include "fieldobjects/CashScript.h"
#include "levelflow/GameManagerScript.h"
#include "levelflow/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/StrictJson.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "vehicle/PlayerScript.h"

namespace hr {

std::optional<int32_t> PlayerScript::parsePrice(std::string_view text) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

FieldProblem PlayerScript::validate(const ComponentRegistry&) const {
    const WorldText* label = unlocktxt.get();
    if (!label || parsePrice(label->text)) return {};
    return {"text",
            "the gate's price reads " + inQuotes(label->text) + ", not a whole number (" +
                inQuotes(sceneObject().name()) + " pays it)",
            label};
}

std::optional<int32_t> PlayerScript::shownPrice() const {
    const WorldText* label = unlocktxt.get();
    return label ? parsePrice(label->text) : std::nullopt;
}

Sequence PlayerScript::waitforreleaseCoin() {
    if (!innewlevelplace || onebyone) co_return;
    // The loader refuses a label that is not a number; a scene without one has no gate to pay.
    const std::optional<int32_t> price = shownPrice();
    if (!price) co_return;

    Store& store = *services().store;
    const int32_t c = store.get(keys::Cash);
    if (c >= 1 && *price >= 1) {
        if (SceneObject* token = Cashob.get()) {
            SceneObject& cash = scene().instantiate(*token, sceneObject().position(), token->rotation());
            if (CashScript* flight = cash.getComponent<CashScript>(); flight && newplace)
                flight->gotothisplace(*newplace);
        }
        store.add(keys::Cash, -1);
        unlocktxt->text = std::to_string(*price - 1);
        services().haptics->play(HapticPattern::SoftImpact);
        onebyone = true;
        if (SceneObject* sfx = cashsfx.get(); sfx && !sfx->activeSelf()) {
            sfx->setActive(true);
            waitforcashsfx();
        }
        co_await wait(0.1f);
        onebyone = false;
    }

    // The success pattern marks the win, once: the sequences of the stay steps that follow find
    // the level won already.
    if (std::optional<int32_t> left = shownPrice(); left && *left <= 0 && !GameManagerScript::LevelDone) {
        services().haptics->play(HapticPattern::Success);
        if (GameManagerScript* manager = gm.get()) manager->LevelDoneFunction();
    }
}

Sequence PlayerScript::waitforcashsfx() {
    co_await wait(0.2f);
    if (SceneObject* sfx = cashsfx.get()) sfx->setActive(false);
}

}  // namespace hr
