// Counters and flying icons: every frame the labels follow the store and the hay counter warns
// "Full"; once a level has ended, "Cash" and "Grass" turn into "Gem" one unit per icon flight.
#include <string>

#include "levelflow/GameManagerScript.h"
#include "levelflow/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenRegistry.h"
#include "platform/widgets/Widget.h"
#include "ui/ScreenNames.h"
#include "ui/UIScript.h"
#include "vehicle/PlayerScript.h"

namespace hr {

namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// A null colour leaves the labels' colours untouched. Empty references are skipped.
void showCount(const std::vector<ComponentRef<TextLabel>>& labels, int32_t count, const Color* colour = nullptr) {
    for (const ComponentRef<TextLabel>& ref : labels)
        if (TextLabel* label = ref.get()) {
            label->text = std::to_string(count);
            if (colour) label->color = *colour;
        }
}

TextLabel* labelAt(const std::vector<ComponentRef<TextLabel>>& labels, size_t i) {
    return i < labels.size() ? labels[i].get() : nullptr;
}

void switchOn(ObjectRef object, bool on) {
    if (SceneObject* o = object.get()) o->setActive(on);
}

}  // namespace

void UIScript::frame() {
    Store& store = *services().store;
    const bool ended = GameManagerScript::LevelDone || GameManagerScript::LevelFailed;

    showCount(grasscount, store.get(keys::Grass), &kBlack);
    showCount(cashcount, store.get(keys::Cash));
    showCount(gemcount, store.get(keys::Gem));

    // "Full" holds through the explosion and the end panel's arrival, till the hay flies off.
    if (const PlayerScript* vehicle = ps.get(); vehicle && !(ended && StartGrassImgs)) {
        const int64_t room = int64_t{vehicle->capacity} + vehicle->capacitymax;
        if (static_cast<int64_t>(vehicle->Collectibles.size()) >= room)
            if (TextLabel* label = labelAt(grasscount, 0)) {
                label->text = screens::kFull;
                label->color = kRed;
            }
    }

    if (ended)
        for (size_t i : {1, 2})
            if (TextLabel* label = labelAt(grasscount, i)) label->color = kWhite;

    // The unit moves into "Gem" as its flight starts, so the gem labels count up ahead of it.
    auto channel = [&](std::string_view key, bool busy, bool open, Sequence (UIScript::*flight)()) {
        if (store.get(key) < 1 || busy || !open) return;
        {
            Store::Transaction together(store);  // a kill never takes the unit without its gem
            store.add(key, -1);
            store.add(keys::Gem, 1);
        }
        (this->*flight)();
        switchOn(collectloop, true);
    };
    channel(keys::Cash, onebyone, StartCashImgs, &UIScript::waitforcashimgs);
    channel(keys::Grass, twobytwo, StartGrassImgs, &UIScript::waitforgrassimgs);

    if (store.get(keys::Grass) == 0 && store.get(keys::Cash) == 0) switchOn(collectloop, false);
    showSaveTrouble();
}

void UIScript::showSaveTrouble() {
    const bool failing = services().store->savesFailing();
    SceneObject* notice = saveNotice_.get();
    if (!notice) {
        SceneObject* menu = MainMenuSceneui.get();
        if (!failing || !menu) return;
        // Made only when needed, so that a store in good health leaves the scene as it is.
        notice = &scene().create("Save Notice", menu);
        Widget& w = notice->addComponent<Widget>();
        // Under the title, below where the first of the notices from the start shows.
        w.anchorMin = w.anchorMax = w.pivot = {0.5f, 1};
        w.anchoredPosition = {0, -420};
        w.size = {680, 80};
        TextLabel& label = notice->addComponent<TextLabel>();
        label.text = kNotSavedNotice;
        label.fontSize = 36;
        label.color = {1, 0.85f, 0.55f, 1};
        saveNotice_ = notice->ref();
    }
    if (notice->activeSelf() != failing) notice->setActive(failing);
}

Sequence UIScript::waitforcashimgs() { return flyIcon(cashimg, thisposcash, onebyone); }

Sequence UIScript::waitforgrassimgs() { return flyIcon(grassimg, thisposgrass, twobytwo); }

// The references point at members of this object and busy is written again after a wait, so the
// object must outlive that wait.
Sequence UIScript::flyIcon(ObjectRef icon, ObjectRef& parent, bool& busy) {
    TweenRegistry& tweens = *services().tweens;
    // If neither flag is set, the parent from an earlier flight stays; if both are, the failure
    // panel wins.
    if (GameManagerScript::LevelDone) parent = lcbottom;
    if (GameManagerScript::LevelFailed) parent = lfbottom;
    busy = true;
    SceneObject* copy = nullptr;
    if (SceneObject* original = icon.get()) {
        const Vec3 at = original->position();
        copy = &scene().instantiate(*original, at, Quat{}, parent.get());
        copy->setLocalPosition(at);
        if (Widget* w = copy->getComponent<Widget>()) tweens.anchoredPosition(*w, {260, 400}, 0.5f);
        tweens.scale(*copy, {0, 0, 0}, 0.5f);
    }
    services().haptics->play(HapticPattern::SoftImpact);
    // The delay outlasts the 0.5 s tweens by 0.1 s, so they finish before the copy goes.
    if (copy) scene().destroy(*copy, 0.6f);
    co_await wait(0.1f);

    // Released after 0.1 s, not at the end of the flight, so up to about ten units a second leave
    // per channel and several icons are in the air together.
    busy = false;
    for (ObjectRef& counter : Gemcount)
        if (SceneObject* o = counter.get()) tweens.scale(*o, {1.1f, 1.1f, 1.1f}, 0.1f);
    co_await wait(0.1f);

    for (ObjectRef& counter : Gemcount)
        if (SceneObject* o = counter.get()) tweens.scale(*o, {1, 1, 1}, 0.1f);
}

}  // namespace hr
