/*
 * Feeds the browser's key, touch and mouse events into Input. The callbacks get this object as
 * their data and pass events to key, touch and mouse, whose positions are mapped with the geometry
 * from setPicture. Finger and mouse share one pointer, and finger_ and mouseDown_ decide which of
 * them holds it. A true return from a callback keeps the browser from its default action.
 */
#include "platform/backend/web/WebInput.h"

#include <emscripten/html5.h>

#include <cctype>
#include <optional>

#include "platform/input/Input.h"

namespace hr {

namespace {
constexpr const char* kCanvas = "#canvas";

WebInput& self(void* data) { return *static_cast<WebInput*>(data); }
Vec2 point(long x, long y) { return {static_cast<float>(x), static_cast<float>(y)}; }

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    return self(data).key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat);
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    // The list can also hold fingers that did nothing in this event, so only the changed ones are
    // passed on.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged)
            self(data).touch(t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART, up, point(t.targetX, t.targetY));
    }
    // Every touch on the canvas is the game's, even a second finger: none may scroll or zoom.
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    bool changes = type != EMSCRIPTEN_EVENT_MOUSEMOVE;
    if (changes && e->button != 0) return EM_FALSE;  // only the main button presses
    bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    return self(data).mouse(changes, down, point(e->targetX, e->targetY));
}

}  // namespace

// Makes the name that keyFromName looks up: "ArrowLeft" gives "left", "KeyA" gives "a", "Digit1"
// gives "1", and "Space", which has no such prefix, gives "space". The size check keeps a bare
// prefix from becoming an empty name.
std::string keyNameFromCode(const std::string& code) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const char* prefix : {"Arrow", "Key", "Digit"})
        if (code.starts_with(prefix) && code.size() > std::char_traits<char>::length(prefix))
            return lower(code.substr(std::char_traits<char>::length(prefix)));
    if (code == "Enter" || code == "NumpadEnter") return "return";
    return lower(code);
}

// The callbacks keep this pointer, so the object must stay at its address until it is destroyed.
WebInput::WebInput(Input& input) : input_(input), keys_(input) {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, onMouse);
}

// Removes every listener set through Emscripten's html5 calls, not just the ones made here.
WebInput::~WebInput() { emscripten_html5_remove_all_event_listeners(); }

void WebInput::setPicture(PixelRect picture, Vec2 canvas) {
    picture_ = picture;
    canvas_ = canvas;
}

bool WebInput::key(const std::string& code, bool down, bool repeat) {
    std::optional<Key> k = keyFromName(keyNameFromCode(code));
    if (!k) return false;
    // A repeat changes no key state but still gets the answer below, so holding an arrow does not
    // start to scroll the page.
    if (!repeat) keys_.set(*k, down);
    // The page would scroll on these; everything else (reload, zoom shortcuts) stays the browser's.
    switch (*k) {
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
        case Key::Space:
        case Key::F3: return true;
        default: return false;
    }
}

// The first finger down owns the pointer until it lifts. If finger 5 lands and then finger 6, 6 is
// ignored, even after 5 lifts, until it touches down anew. A held mouse button keeps new fingers
// out too.
bool WebInput::touch(long id, bool down, bool up, Vec2 at) {
    if (down && finger_ < 0 && !mouseDown_) finger_ = id;
    if (id != finger_) return false;
    input_.setPointer(!up, windowToCanvas(at, picture_, canvas_));
    if (up) finger_ = -1;
    return true;
}

// A move leaves mouseDown_ as it was, so it drags with the button held and hovers without.
bool WebInput::mouse(bool changesButton, bool down, Vec2 at) {
    if (finger_ >= 0) return false;
    if (changesButton) mouseDown_ = down;
    input_.setPointer(mouseDown_, windowToCanvas(at, picture_, canvas_));
    return true;
}

void WebInput::away(bool away) {
    if (away == away_) return;
    away_ = away;
    if (!away) {
        if (onFocusGained) onFocusGained();
        return;
    }
    // Nothing stays held while the page is away: the keys and the pointer are let go.
    keys_.releaseAll();
    // No event brings a position here, so the pointer is released where it last was.
    if (mouseDown_ || finger_ >= 0) input_.setPointer(false, input_.pointerPosition());
    mouseDown_ = false;
    finger_ = -1;
    if (onFocusLost) onFocusLost();
}

// Meant to run after a batch of events. The stick is written only when the keys have changed it,
// so idle keys do not overwrite it.
void WebInput::finishEvents() {
    Vec2 s = keys_.stick();
    if (s == lastKeyStick_) return;
    lastKeyStick_ = s;
    input_.setStick(s);
}

}  // namespace hr
