// A small field built in code: ground, a grid of grass patches, the tractor with its
// harvester and trailers, hay pieces, villagers, the barn with its coin pile, a gate price,
// a fire and a screen. The renderer's tests, benchmark and preview look at it.
#pragma once

#include "platform/core/Math.h"

namespace hr {

class SceneObject;
class Scene;

struct SampleFieldOptions {
    int grid = 50;  // grid x grid grass patches
    int hayPieces = 150;
    int villagers = 20;
    bool effects = true;  // fire and smoke on one patch
    bool screen = true;   // a title, a coin counter and a button
};

struct SampleField {
    SceneObject* camera = nullptr;
    SceneObject* tractor = nullptr;
    SceneObject* barn = nullptr;
    SceneObject* title = nullptr;  // the title's label widget
};

SampleField buildSampleField(Scene& scene, const SampleFieldOptions& options = {});

}  // namespace hr
