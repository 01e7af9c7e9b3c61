/*
 * Answers the page's script from one static PageState. The setters and pageFrameDone fill it on
 * the game's side, and the exported functions read it together with the engine's services and
 * reply in JSON. Until an engine is set, the state holds only the frame count and a widget query
 * gives null.
 */
#include "platform/backend/web/PageHooks.h"

#include <emscripten.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/StaticFlags.h"
#include "platform/store/Store.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/TouchTargets.h"

namespace hr {

namespace {

struct PageState {
    Engine* engine = nullptr;
    PixelRect picture;
    std::function<void(bool)> onAway;
    long frames = 0;
    nlohmann::json storedAtStart = nlohmann::json::object();
    std::string answer;  // the last reply, kept until the next call
};

PageState& page() {
    static PageState state;
    return state;
}

nlohmann::json storedValues(const Store* store) {
    nlohmann::json values = nlohmann::json::object();
    if (store)
        for (const auto& [key, value] : store->all()) values[key] = value;
    return values;
}

// The pointer leads into the shared answer, which the next reply overwrites, so the caller copies
// the text first. A null value becomes the text "null", not a null pointer.
const char* reply(const nlohmann::json& j) {
    page().answer = j.dump();
    return page().answer.c_str();
}

}  // namespace

// The stored values are copied at this call, so whatever is saved before it counts as present at
// the start. A null engine leaves an empty object.
void setPageEngine(Engine* engine) {
    page().engine = engine;
    page().storedAtStart = storedValues(engine ? engine->services().store : nullptr);
}

void setPagePicture(PixelRect picture) { page().picture = picture; }
void setPageAwayHandler(std::function<void(bool)> handler) { page().onAway = std::move(handler); }
void pageFrameDone() { ++page().frames; }

}  // namespace hr

using namespace hr;

extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_page_state() {
    nlohmann::json j;
    j["frame"] = page().frames;
    Engine* e = page().engine;
    if (!e) return reply(j);
    const Services& sv = e->services();
    j["scene"] = sv.scenes.activeIndex();
    j["persistent"] = sv.store && sv.store->persistent();
    j["stored"] = storedValues(sv.store);
    j["storedAtStart"] = page().storedAtStart;
    j["switches"] = {{"sound", sv.switches.sound}, {"vibration", sv.switches.vibration}};
    j["timescale"] = sv.time.timeScale;
    const ScreenArea& screen = sv.screen;
    j["screen"] = {{"size", {screen.size.x, screen.size.y}},
                   {"safe", {screen.safeMin.x, screen.safeMin.y, screen.safeMax.x, screen.safeMax.y}}};
    nlohmann::json flags = nlohmann::json::object();
    for (const auto& f : StaticFlags::all()) flags[f.name] = f.read();
    j["flags"] = std::move(flags);
    return reply(j);
}

extern "C" EMSCRIPTEN_KEEPALIVE void hr_page_away(int away) {
    if (page().onAway) page().onAway(away != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_page_widget(const char* name) {
    Engine* e = page().engine;
    // No engine, no scene and no object of that name all end in the same null reply.
    SceneObject* o = e && e->scene() ? e->scene()->find(name) : nullptr;
    if (!o) return reply(nullptr);
    // Canvas pixels (y up) to CSS pixels on the canvas element (y down).
    const PixelRect& p = page().picture;
    const Vec2 canvas = e->services().screen.size;
    float sx = static_cast<float>(p.width) / canvas.x, sy = static_cast<float>(p.height) / canvas.y;
    // The top edge on the page comes from max.y, since y flips. With a canvas of 1000 by 2000
    // shown at 500 by 1000, both scales are 0.5, and a rect from (100, 1700) to (300, 1900) lands
    // 50 right of and 50 below the picture's corner, 100 wide and 100 high.
    auto css = [&](const Rect& r) {
        return nlohmann::json{p.x + r.min.x * sx, p.y + (canvas.y - r.max.y) * sy, r.size().x * sx, r.size().y * sy};
    };
    // Where it is drawn now, where it stands once any scaling is over, and whether it is drawn
    // big enough for a finger.
    Rect drawn = widgetRect(*o);
    // Compared in canvas pixels, before css scales them, so the answer does not depend on how
    // large the page shows the picture.
    bool tappable = drawn.size().x >= kMinTouchTarget && drawn.size().y >= kMinTouchTarget;
    return reply({{"active", o->activeInHierarchy()},
                  {"rect", css(drawn)},
                  {"layout", css(widgetLayoutRect(*o))},
                  {"tappable", tappable}});
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_page_memory() {
    struct mallinfo m = mallinfo();
    // sbrk(0) moves nothing and returns the heap's current end.
    return reply({{"heapTop", reinterpret_cast<std::uintptr_t>(sbrk(0))}, {"heapInUse", m.uordblks}});
}
