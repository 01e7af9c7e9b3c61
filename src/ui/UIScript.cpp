/*
 * Runs a level's screens: buttons and the end of the level arrive as named operations, and the
 * handlers switch panels, the joystick and the time scale. A scene starts with the stick off;
 * playbtn sets LevelStart, and the level then counts as in play until GameManagerScript flags it
 * done or failed. The pause and focus handlers both work through the time scale. The buttons that
 * leave a level bank its earnings first, and the two result screens are coroutines that finish by
 * raising the flags bankEarnings lowers.
 */
#include "ui/UIScript.h"

#include <cstdint>
#include <string>

#include "levelflow/GameManagerScript.h"
#include "levelflow/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenRegistry.h"
#include "platform/widgets/Widget.h"
#include "ui/ScreenMoves.h"
#include "ui/ScreenNames.h"
#include "vehicle/PlayerScript.h"

namespace hr {

using namespace screens;

// Names differ by case alone in places: gemcount and Gemcount are two separate fields.
void UIScript::describe(Fields<UIScript>& f) {
    f.add("MainMenuSceneui", &UIScript::MainMenuSceneui)
        .add("GameSceneUI", &UIScript::GameSceneUI)
        .add("pausemenu", &UIScript::pausemenu)
        .add("cashcount", &UIScript::cashcount)
        .add("grasscount", &UIScript::grasscount)
        .add("gemcount", &UIScript::gemcount)
        .add("thisjoystick", &UIScript::thisjoystick)
        .add("lctop", &UIScript::lctop)
        .add("lcbottom", &UIScript::lcbottom)
        .add("victoryfx", &UIScript::victoryfx)
        .add("lftop", &UIScript::lftop)
        .add("lfbottom", &UIScript::lfbottom)
        .add("defeatfx", &UIScript::defeatfx)
        .add("cashimg", &UIScript::cashimg)
        .add("grassimg", &UIScript::grassimg)
        .add("Gemcount", &UIScript::Gemcount)
        .add("speedsprites", &UIScript::speedsprites)
        .add("capacitysprites", &UIScript::capacitysprites)
        .add("powersprites", &UIScript::powersprites)
        .add("unlockedsprite", &UIScript::unlockedsprite)
        .add("speedtxt", &UIScript::speedtxt)
        .add("capaciytext", &UIScript::capaciytext)
        .add("powertext", &UIScript::powertext)
        .add("upgrademenu", &UIScript::upgrademenu)
        .add("vehiclestartsfx", &UIScript::vehiclestartsfx)
        .add("buttonsfx", &UIScript::buttonsfx)
        .add("buybtnsfx", &UIScript::buybtnsfx)
        .add("collectloop", &UIScript::collectloop)
        .add("levelnumber", &UIScript::levelnumber)
        .add("speedbuy", &UIScript::speedbuy)
        .add("capacitybuy", &UIScript::capacitybuy)
        .add("powerbuy", &UIScript::powerbuy)
        .operation(ops::playbtn, &UIScript::playbtn)
        .operation(ops::pausebtn, &UIScript::pausebtn)
        .operation(ops::resumebtn, &UIScript::resumebtn)
        .operation(ops::retrybtn, &UIScript::retrybtn)
        .operation(ops::nextlevelbtn, &UIScript::nextlevelbtn)
        .operation(ops::menubtn, &UIScript::menubtn)
        .operation(ops::showlevelcomplete, &UIScript::showlevelcomplete)
        .operation(ops::showlevelfailed, &UIScript::showlevelfailed)
        .operation(ops::focusLost, &UIScript::focusLost)
        .operation(ops::focusGained, &UIScript::focusGained)
        .operation(ops::upgradebtn, &UIScript::upgradebtn)
        .operation(ops::Closeupgrade, &UIScript::Closeupgrade)
        .operation(ops::buybtnbool, &UIScript::buybtnbool)
        .operation(ops::Speedbuybtn, &UIScript::Speedbuybtn)
        .operation(ops::Capacitybuybtn, &UIScript::Capacitybuybtn)
        .operation(ops::powerbuybtn, &UIScript::powerbuybtn);
}

void UIScript::start() {
    // None of the handlers that load a scene undoes the 0 set by pausebtn, so the new scene sets
    // the scale itself.
    services().time.timeScale = 1;
    // The flag does not belong to one UIScript, so a value left by the previous level has to be
    // cleared here.
    LevelStart = false;
    thisjoystick = scene().findObjectOfType<Joystick>();
    switchJoystick(thisjoystick, false);
    player = scene().findWithTag(tags::Player);
    ps = player ? player->getComponent<PlayerScript>() : nullptr;
    // The shop turns the vehicle where the level parks it, and gives it back its heading.
    if (const SceneObject* p = player.get()) startPlace_ = p->position(), startTurn_ = p->localEulerAngles();
    cam = scene().findWithTag(tags::MainCamera);
    for (Track track : {Track::Speed, Track::Capacity, Track::Power}) restore(track);
    showBuyButtons();
    if (TextLabel* label = levelnumber.get()) label->text = "Level: " + std::to_string(services().scenes.activeIndex());
}

void UIScript::playbtn() {
    TweenRegistry& tweens = *services().tweens;
    // The menu shrinks to nothing while the game's UI grows; both tweens start in this call and
    // last equally long.
    scaleTo(tweens, MainMenuSceneui, {0, 0, 0}, 1);
    switchJoystick(thisjoystick, true);
    LevelStart = true;
    scaleTo(tweens, GameSceneUI, {1, 1, 1}, 1);
    if (AudioSource* audio = sceneObject().getComponent<AudioSource>()) {
        audio->playOneShot(vehiclestartsfx);
        audio->playOneShot(buttonsfx);
    }
    services().haptics->play(HapticPattern::RigidImpact);
    if (PlayerScript* vehicle = ps.get()) switchOn(vehicle->vehicleloop, true);
}

void UIScript::pausebtn() {
    switchOn(pausemenu, true);
    // GuideScript::frame takes a scale of 0 as not playing, so the arrow and the hints go away
    // during a pause.
    services().time.timeScale = 0;
    switchJoystick(thisjoystick, false);
    buttonFeedback();
}

void UIScript::resumebtn() {
    switchOn(pausemenu, false);
    services().time.timeScale = 1;
    buttonFeedback();
    switchJoystick(thisjoystick, true);
}

// A level in play is sent to its pause screen. In other states, such as the main menu or a pause
// screen already open, only the time scale is held. The early return matters: a second loss would
// otherwise save the held 0 as the scale to go back to.
void UIScript::focusLost() {
    if (heldForFocus_) return;
    const bool paused = pausemenu && pausemenu->activeSelf();
    if (levelInPlay() && !paused) {
        pausebtn();
        return;
    }
    // The joystick and the screens stay as they are: Resume would switch the stick on under
    // the main menu.
    heldForFocus_ = true;
    // Saved rather than taken to be 1: with the pause menu open it is already 0, and focusGained
    // must leave that level paused.
    timeScaleBeforeFocusLoss_ = services().time.timeScale;
    services().time.timeScale = 0;
}

void UIScript::focusGained() {
    if (!heldForFocus_) return;  // a level in play waits on its pause screen for Resume
    heldForFocus_ = false;
    services().time.timeScale = timeScaleBeforeFocusLoss_;
}

// Still true during a pause, since the time scale is not looked at; a caller that needs running
// time has to test that as well.
bool UIScript::levelInPlay() { return LevelStart && !GameManagerScript::LevelDone && !GameManagerScript::LevelFailed; }

void UIScript::retrybtn() {
    bankEarnings();
    services().scenes.load(services().scenes.activeIndex());
    buttonFeedback();
}

void UIScript::nextlevelbtn() {
    bankEarnings();
    if (int next = nextLevelIndex(services().scenes.activeIndex()); next >= 0) services().scenes.load(next);
    buttonFeedback();
}

void UIScript::menubtn() {
    bankEarnings();
    services().scenes.load(0);
    buttonFeedback();
}

// 19 gives 20, 20 wraps round to 1, and 21 gives -1, on which nextlevelbtn loads nothing. The wrap
// goes to 1 because 0 is the scene menubtn loads.
int UIScript::nextLevelIndex(int index) {
    if (index <= 19) return index + 1;
    if (index == 20) return 1;
    return -1;
}

// The operation does not wait for the sequence: it returns to its caller while the later steps are
// still to come.
void UIScript::showlevelcomplete() { waitforlevelcomplete(); }

void UIScript::showlevelfailed() { waitforshowlevelfailed(); }

// Each wait of 1 matches the length of the tweens started just before it, so the game's UI is gone
// before the panels slide in, and they are in place before the effect. The flags go up after three
// waits. Changing a tween's length means changing its wait too.
Sequence UIScript::waitforlevelcomplete() {
    TweenRegistry& tweens = *services().tweens;
    // Stored before the first wait, so the level is recorded even if a button leaves the scene
    // while the panels are still moving.
    services().store->set(keys::Level, services().scenes.activeIndex());
    scaleTo(tweens, GameSceneUI, {0, 0, 0}, 1);
    co_await wait(1);

    slideYTo(tweens, lctop, 0, 1);
    slideYTo(tweens, lcbottom, 0, 1);
    co_await wait(1);

    switchOn(victoryfx, true);
    co_await wait(1);

    StartCashImgs = true;
    StartGrassImgs = true;
}

// Keeps the same timing as waitforlevelcomplete with the failure panels, but does not write
// keys::Level.
Sequence UIScript::waitforshowlevelfailed() {
    TweenRegistry& tweens = *services().tweens;
    scaleTo(tweens, GameSceneUI, {0, 0, 0}, 1);
    co_await wait(1);

    slideYTo(tweens, lftop, 0, 1);
    slideYTo(tweens, lfbottom, 0, 1);
    co_await wait(1);

    switchOn(defeatfx, true);
    co_await wait(1);

    StartCashImgs = true;
    StartGrassImgs = true;
}

// Adds the stored grass and cash to the gems: 30 and 120 raise Gem by 150. It reads those two
// counts without changing them.
void UIScript::bankEarnings() {
    StartCashImgs = false;
    StartGrassImgs = false;
    Store& store = *services().store;
    // The first count is widened so that the sum is made in 64 bits, where two large 32-bit counts
    // cannot overflow.
    store.add(keys::Gem, int64_t{store.get(keys::Grass)} + store.get(keys::Cash));
}

// Without an AudioSource only the sound is left out; the haptic pulse does not depend on it.
void UIScript::buttonFeedback() {
    if (AudioSource* audio = sceneObject().getComponent<AudioSource>()) audio->playOneShot(buttonsfx);
    services().haptics->play(HapticPattern::RigidImpact);
}

}  // namespace hr
