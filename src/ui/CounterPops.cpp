#include "ui/CounterPops.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "fieldobjects/BarnScript.h"
#include "levelflow/GameState.h"
#include "levelflow/StartFraming.h"
#include "levelflow/StoredKeys.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Widget.h"
#include "ui/ScreenMoves.h"
#include "ui/UIScript.h"
#include "vehicle/PlayerScript.h"

namespace hr {

namespace {

constexpr size_t kCash = 0, kHay = 1, kGems = 2;
constexpr float kTokenFlight = 1;     // a paid token's hop to the gate
constexpr float kFloatRise = 50;      // canvas pixels a `+N` rises, ending just under its pill
constexpr float kUnderPill = 48;      // the gap it keeps from the pill's bottom edge, "Level: N" in it
constexpr float kPopHeight = 56;      // as PopText is tall (its pivot at its bottom)
constexpr float kMergeWithin = 0.3f;  // gains this close together share one `+N`
constexpr float kDigitWidth = 0.72f;  // of the font size, for fitting `n/capacity` in its pill
constexpr Vec3 kOverCoinPile{0, 1.5f, 0};

// Written with snprintf: the compiler's checks misread string concatenations here.
std::string formatted(const char* format, int64_t a, int64_t b = 0) {
    char text[48];
    std::snprintf(text, sizeof text, format, static_cast<long long>(a), static_cast<long long>(b));
    return text;
}

ComponentRef<TextLabel> firstOf(const std::vector<ComponentRef<TextLabel>>& labels) {
    return labels.empty() ? ComponentRef<TextLabel>{} : labels.front();
}

SceneObject* copyOf(Scene& scene, ObjectRef original) {
    SceneObject* o = original.get();
    return o ? &scene.instantiate(*o) : nullptr;
}

}  // namespace

void CounterPops::describe(Fields<CounterPops>& f) {
    f.add("poptext", &CounterPops::poptext).add("barncoins", &CounterPops::barncoins);
}

void CounterPops::start() {
    SceneObject* player = scene().findWithTag(tags::Player);
    ps = player ? player->getComponent<PlayerScript>() : nullptr;
    barn = scene().findObjectOfType<BarnScript>();
    if (const UIScript* ui = scene().findObjectOfType<UIScript>()) {
        counters_[kCash].label = firstOf(ui->cashcount);
        counters_[kHay].label = firstOf(ui->grasscount);
        counters_[kGems].label = firstOf(ui->gemcount);
    }
    for (Counter& c : counters_)
        if (TextLabel* label = c.label.get()) {
            c.fontSize = label->fontSize;
            c.pill = label->sceneObject().parent();
            if (const Widget* w = c.pill ? c.pill->getComponent<Widget>() : nullptr) c.pillX = w->anchoredPosition.x;
        }
    for (Floater& f : floaters_)
        if (SceneObject* o = copyOf(scene(), poptext)) {
            o->setParent(&sceneObject());
            o->setActive(false);
            f.object = o;
        }
    auto sign = [&](Sign& s, SceneObject* o) {
        s.text = o ? o->getComponent<WorldText>() : nullptr;
        if (const WorldText* t = s.text.get()) s.size = t->size;
        if (o) o->setActive(false);
    };
    sign(coins_, copyOf(scene(), barncoins));
    price_.text = ps ? ps->unlocktxt : ComponentRef<WorldText>{};
    if (const WorldText* t = price_.text.get()) price_.size = t->size;
}

void CounterPops::lateFrame() {
    const float dt = services().time.unscaledDeltaTime;
    const bool playing = UIScript::levelInPlay();
    const Store& store = *services().store;
    watch(kCash, store.get(keys::Cash), playing, dt);
    watch(kHay, store.get(keys::Grass), playing, dt);
    watch(kGems, store.get(keys::Gem), playing, dt);
    primed_ = true;
    showRoom(counters_[kHay]);
    stepFloaters(dt);
    followGate(playing ? dt : -1);
    followBarn(playing ? dt : -1);
}

void CounterPops::watch(size_t i, int32_t value, bool playing, float dt) {
    Counter& c = counters_[i];
    if (primed_ && playing && value != c.shown) {
        if (value > c.shown) {
            c.bounce.pop();
            floatUp(i, value - c.shown);
        } else {
            c.bounce.shake();
        }
    }
    c.shown = value;
    const bool was = c.bounce.settled();
    c.bounce.step(dt);
    if (was) return;  // settled last frame too: the pill is as the scene has it
    // The count pops (the pill keeps its size, clear of its neighbours); the pill shakes.
    if (TextLabel* label = c.label.get()) {
        const float s = c.bounce.scale();
        label->sceneObject().setLocalScale({s, s, 1});
    }
    if (Widget* w = c.pill ? c.pill->getComponent<Widget>() : nullptr)
        w->anchoredPosition.x = c.pillX + c.bounce.offset();
}

void CounterPops::floatUp(size_t counter, int32_t gain) {
    // Quick runs of gains (hay at ten a second) add up on one `+N`.
    Floater* use = nullptr;
    for (Floater& f : floaters_)
        if (f.object && f.counter == counter && f.age < kMergeWithin) {
            f.gain += gain;
            if (TextLabel* t = f.object->getComponent<TextLabel>()) t->text = formatted("+%lld", f.gain);
            return;
        }
    // A free one, or else the one that has floated longest.
    for (Floater& f : floaters_)
        if (f.object && (!use || f.age > use->age)) use = &f;
    const SceneObject* pill = counters_[counter].pill.get();
    if (!use || !pill) return;
    // One `+N` a counter at a time: an older one still rising would be overlapped by this one.
    for (Floater& f : floaters_)
        if (f.object && f.counter == counter && f.age < kFloatTime) {
            f.age = kFloatTime;
            f.object->setActive(false);
        }
    *use = {use->object, counter, gain, 0};
    SceneObject& o = *use->object;
    o.setActive(true);
    // Under the pill and upwards towards it: in the picture, clear of the counts.
    const Rect r = widgetLayoutRect(*pill);
    guide::placeWidget(o, {r.centre().x + 20, r.min.y - kUnderPill - kPopHeight - kFloatRise});
    if (TextLabel* t = o.getComponent<TextLabel>()) t->text = formatted("+%lld", gain);
}

void CounterPops::stepFloaters(float dt) {
    for (Floater& f : floaters_) {
        SceneObject* o = f.object.get();
        if (!o || f.age >= kFloatTime) continue;
        f.age = std::min(kFloatTime, f.age + dt);
        if (Widget* w = o->getComponent<Widget>()) w->anchoredPosition.y += kFloatRise / kFloatTime * dt;
        if (TextLabel* t = o->getComponent<TextLabel>())
            t->color.a = std::clamp(1.5f * (1 - f.age / kFloatTime), 0.0f, 1.0f);
        if (f.age >= kFloatTime) o->setActive(false);
    }
}

void CounterPops::showRoom(Counter& hay) {
    TextLabel* label = hay.label.get();
    const PlayerScript* v = ps.get();
    if (!label || !v) return;
    label->fontSize = hay.fontSize;
    if (label->text == "Full") return;
    label->text += formatted("/%lld", int64_t{v->capacity} + v->capacitymax);
    const float box = widgetLayoutRect(label->sceneObject()).size().x;
    const float wide = kDigitWidth * static_cast<float>(label->text.size()) * hay.fontSize;
    if (wide > box && box > 0) label->fontSize = hay.fontSize * box / wide;
}

void CounterPops::bounceSign(Sign& sign, float dt) {
    sign.bounce.step(std::max(dt, 0.0f));
    if (WorldText* t = sign.text.get()) t->size = sign.size * sign.bounce.scale();
}

void CounterPops::followGate(float dt) {
    const WorldText* price = price_.text.get();
    const std::optional<int32_t> left = price ? PlayerScript::parsePrice(price->text) : std::nullopt;
    // A paid unit leaves as a token; the sign pops as the token lands on it.
    if (left && dt >= 0 && *left < priceShown_) tokensInFlight_.push_back(kTokenFlight);
    if (left) priceShown_ = *left;
    for (float& t : tokensInFlight_)
        if ((t -= std::max(dt, 0.0f)) <= 0) price_.bounce.pop();
    std::erase_if(tokensInFlight_, [](float t) { return t <= 0; });
    bounceSign(price_, dt);
}

void CounterPops::followBarn(float dt) {
    WorldText* coins = coins_.text.get();
    const BarnScript* b = barn.get();
    if (!coins || !b) return;
    const int32_t waiting = b->coinsWaiting();
    if (waiting > coinsShown_ && dt >= 0) coins_.bounce.pop();
    coinsShown_ = waiting;
    const bool on = dt >= 0 && waiting > 0;
    screens::switchOn(&coins->sceneObject(), on);
    if (!on) return;
    // "x12": never a bare number, which a reader of the gate's price could take for one.
    coins->text = formatted("x%lld", waiting);
    if (const SceneObject* pile = b->coin.get()) coins->sceneObject().setPosition(pile->position() + kOverCoinPile);
    bounceSign(coins_, dt);
}

}  // namespace hr
