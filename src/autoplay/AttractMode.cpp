/*
 * Lets an autoplayer take over once the main menu has been left alone for long enough, and hands
 * the game back at the first touch. While it plays, the engine works on a scratch copy of the
 * store, so the player's own progress is not written to. The input left behind by one frame is
 * remembered and compared on the next, which is how a touch is told from the autoplayer's own
 * moves.
 */
#include "autoplay/AttractMode.h"

#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "ui/ScreenNames.h"

namespace hr {

namespace {

bool anyKeyDown(const Input& input) {
    for (size_t k = 0; k < kKeyCount; ++k)
        if (input.keyDown(static_cast<Key>(k))) return true;
    return false;
}

}  // namespace

// With `always` the mode is on from the start, so begin() and end() are not reached and the engine
// keeps its own store.
AttractMode::AttractMode(bool always) : always_(always), on_(always) {}
AttractMode::~AttractMode() = default;

// The engine's store must be noted before setStore() replaces it, as end() puts it back.
void AttractMode::begin(Engine& engine) {
    on_ = true;
    own_ = engine.services().store;
    scratch_ = Store::inMemory();
    if (own_)
        for (const auto& [key, value] : own_->all()) scratch_->set(key, value);
    engine.setStore(scratch_.get());
    player_ = Autoplayer();
}

// The player's store returns before the menu scene is requested. The scratch store stays alive
// until the next begin() replaces it, when the engine no longer uses it.
void AttractMode::end(Engine& engine) {
    on_ = false;
    idle_ = 0;
    engine.setStore(own_);
    own_ = nullptr;
    engine.requestScene(0);
}

void AttractMode::focusLost() {
    focused_ = false;
    idle_ = 0;
}

// Losing focus only holds the autoplayer; the demonstration ends here, on return.
void AttractMode::focusGained(Engine& engine) {
    focused_ = true;
    if (on_ && !always_) end(engine);
}

void AttractMode::beforeFrame(Engine& engine, float dt) {
    Input& input = engine.input();
    if (!engine.scene() || !focused_) return;
    // The autoplayer presses no keys: any key is the player's.
    const bool touched = anyKeyDown(input) || (on_ ? input.stick() != stick_ || input.pointerHeld() != pointerDown_ ||
                                                         input.pointerPosition() != pointer_
                                                   : input.pointerHeld() || input.stick() != Vec2{});
    if (touched && on_ && !always_) {
        // The player's own input stands; only what the autoplayer held is let go.
        if (input.stick() == stick_) input.setStick({});
        if (input.pointerHeld() && input.pointerHeld() == pointerDown_) input.setPointer(false, pointer_);
        end(engine);
        return;
    }
    if (touched) idle_ = 0;
    if (!on_) {
        // Only the main menu on screen waits for the attract mode.
        buttons_.follow(*engine.scene());
        // A frame without the play button sets the wait back to 0, so the idle time must be
        // unbroken.
        idle_ = buttons_.shown(*engine.scene(), ops::playbtn) ? idle_ + dt : 0;
        if (idle_ < kIdleSeconds) return;
        begin(engine);
    }
    player_.drive(engine);
    // Recorded after drive(), so that the next call sees any difference as the player's input.
    stick_ = input.stick();
    pointer_ = input.pointerPosition();
    pointerDown_ = input.pointerHeld();
}

}  // namespace hr
