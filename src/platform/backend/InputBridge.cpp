/*
 * Turns SDL events into calls on Input. handle() takes the events one at a time: keys and the
 * pointer go on at once, while the controller's stick is only stored, and finishEvents() then
 * sends one stick value for the whole batch. Mouse and touch share a single pointer, so mouseDown_
 * and finger_ decide which of them may move it. Pointer positions depend on the last setPicture(),
 * which has to be repeated when the window or the picture changes size.
 */
#include "platform/backend/InputBridge.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/input/Input.h"

namespace hr {

namespace {
constexpr float kDeadZone = 0.18f;

std::optional<Key> keyOf(SDL_Keycode sym) {
    // Counts on Key listing its letters, digits and function keys in SDL's order without gaps:
    // SDLK_c lies 2 past SDLK_a and so becomes the key 2 past Key::A.
    auto from = [sym](SDL_Keycode first, Key k) { return static_cast<Key>(static_cast<int>(k) + (sym - first)); };
    if (sym >= SDLK_a && sym <= SDLK_z) return from(SDLK_a, Key::A);
    if (sym >= SDLK_0 && sym <= SDLK_9) return from(SDLK_0, Key::Digit0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return from(SDLK_F1, Key::F1);
    switch (sym) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return std::nullopt;
    }
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
float axisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }
}  // namespace

InputBridge::~InputBridge() {
    if (controller_) SDL_GameControllerClose(controller_);
}

void InputBridge::setPicture(PixelRect picture, int windowWidth, int windowHeight, Vec2 canvas) {
    picture_ = picture;
    // Touch positions are scaled by these sizes; the minimum of 1 keeps them positive for a window
    // without area.
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    canvas_ = canvas;
}

// With a 360 by 640 picture at (0, 0) and a 720 by 1280 canvas, the window point (90, 160) lies a
// quarter in from the left and the top, and becomes (180, 960), as canvas y runs upwards.
Vec2 InputBridge::toCanvas(float x, float y) const { return windowToCanvas({x, y}, picture_, canvas_); }

void InputBridge::loseFocus() {
    // Minimising can report both a lost focus and a minimised window; the flag lets only the first
    // one through, so the callback runs once.
    if (!focused_) return;
    focused_ = false;
    // Nothing stays held while the window is away: the keys and the pointer are let go.
    keys_.releaseAll();
    // The pointer is released where it last was, and only if a button or finger held it. The
    // stick's return to rest reaches Input with the next finishEvents().
    if (mouseDown_ || finger_ >= 0) input_.setPointer(false, input_.pointerPosition());
    mouseDown_ = false;
    finger_ = -1;
    controllerStick_ = {};
    if (onFocusLost) onFocusLost();
}

void InputBridge::gainFocus() {
    if (focused_) return;
    focused_ = true;
    if (onFocusGained) onFocusGained();
}

void InputBridge::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND: loseFocus(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: loseFocus(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: gainFocus(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeated key-down events; only the real press and release count.
            if (!e.key.repeat)
                if (std::optional<Key> k = keyOf(e.key.keysym.sym)) keys_.set(*k, e.type == SDL_KEYDOWN);
            break;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // While a finger owns the pointer the mouse is ignored, and a finger cannot take over
            // while the mouse button is down, so neither cuts the other's press short.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            input_.setPointer(mouseDown_, toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
            // Motion without a button also goes on, as a pointer that moves but is not down.
            input_.setPointer(mouseDown_, toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;

        // The first finger down owns the pointer until it lifts; other fingers are ignored.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            long long id = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN && finger_ < 0 && !mouseDown_) finger_ = id;
            if (id != finger_) break;
            // SDL gives touch positions as fractions of the window, so 0.5 across a window 720
            // wide is 360 points.
            Vec2 at = toCanvas(e.tfinger.x * static_cast<float>(windowWidth_),
                               e.tfinger.y * static_cast<float>(windowHeight_));
            bool down = e.type != SDL_FINGERUP;
            input_.setPointer(down, at);
            // Ownership ends only after the release has been passed on; the next finger to go down
            // can then take the pointer.
            if (!down) finger_ = -1;
            break;
        }

        case SDL_CONTROLLERDEVICEADDED:
            if (!controller_) {
                // Here the event's number is a device index, while the later events carry an
                // instance id. The id is therefore looked up and kept for comparing.
                controller_ = SDL_GameControllerOpen(e.cdevice.which);
                if (controller_) controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ && e.cdevice.which == controllerId_) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                controllerId_ = -1;
                controllerStick_ = {};
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which != controllerId_) break;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) controllerStick_.x = axisValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) controllerStick_.y = -axisValue(e.caxis.value);  // up is +
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The face button does what the space key does.
            if (e.cbutton.which == controllerId_ && e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                keys_.set(Key::Space, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default: break;
    }
}

Vec2 InputBridge::deviceStick() const {
    // The controller wins over the keys only beyond the dead zone: a stick pushed 0.1 along one
    // axis leaves the keys in charge. Beyond it the value is used as it is, not rescaled from the
    // zone's edge.
    return controllerStick_.length() > kDeadZone ? controllerStick_ : keys_.stick();
}

void InputBridge::finishEvents() {
    Vec2 s = deviceStick();
    // Compares with what the devices last gave, not with what Input holds now, so a stick value
    // set by other code is not overwritten by unchanged devices.
    if (s == lastDeviceStick_) return;
    lastDeviceStick_ = s;
    input_.setStick(s);
}

}  // namespace hr
