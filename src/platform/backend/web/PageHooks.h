// What the page's script (and the browser test) may ask of the running game, as JSON:
//   hr_page_state()       {"frame", "scene", "persistent", "stored", "storedAtStart", "flags",
//                          "switches", "timescale"}
//   hr_page_widget(name)  {"active", "rect": [x, y, w, h]} in CSS pixels from the canvas's
//                         top-left corner, or null when no object has that name
// "storedAtStart" holds the saved values as the store read them when the page opened.
#pragma once

#include "platform/backend/Letterbox.h"

namespace hr {

class Engine;

void setPageEngine(Engine* engine);
void setPagePicture(PixelRect picture);
void pageFrameDone();

}  // namespace hr

extern "C" {
const char* hr_page_state();
const char* hr_page_widget(const char* name);
}
