// What the page's script (and the browser test) may ask of the running game, as JSON:
//   hr_page_state()       {"frame", "scene", "persistent", "stored", "storedAtStart", "flags",
//                          "switches", "timescale", "screen": {"size", "safe"}}
//   hr_page_widget(name)  {"active", "rect": [x, y, w, h]} in CSS pixels from the canvas's
//                         top-left corner, or null when no object has that name
//   hr_page_memory()      {"heapTop", "heapInUse"}: the heap's end in the memory and the bytes
//                         in use of it (the memory's size less heapTop is what it has free)
// "storedAtStart" holds the saved values as the store read them when the page opened.
// And what the page tells the game:
//   hr_page_away(away)    1 when the page is hidden, left, out of focus or turned on its side
#pragma once

#include <functional>

#include "platform/backend/Letterbox.h"

namespace hr {

class Engine;

void setPageEngine(Engine* engine);
void setPagePicture(PixelRect picture);
void setPageAwayHandler(std::function<void(bool)> handler);
void pageFrameDone();

}  // namespace hr

extern "C" {
const char* hr_page_state();
const char* hr_page_widget(const char* name);
const char* hr_page_memory();
void hr_page_away(int away);
}
