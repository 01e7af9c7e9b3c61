// What a player sees of the screens: the buttons that are fully shown and on top where a
// finger would land, and the whole numbers written on labels.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace hr {

class Scene;
class SceneObject;

// The scene's buttons, gathered once per scene: screens are authored, not made at run time.
class ScreenButtons {
public:
    // Gathers them again when `scene` is another scene than last time.
    void follow(const Scene& scene);
    // A button that does `operation` (its own or one of its calls), interactable (or greyed
    // too, with `greyed`), grown to its laid-out size, its centre on the screen and on top
    // there; null when none is.
    SceneObject* shown(const Scene& scene, std::string_view operation, bool greyed = false) const;

private:
    SlotId first_;  // the scene's first object, which tells one scene load from the next
    std::vector<ObjectRef> buttons_;
};

Vec2 tapPoint(const SceneObject& button);

// A decimal whole number and nothing else; nullopt for any other text.
std::optional<int> wholeNumber(std::string_view text);

// The number on a label beside a button (a sibling's or a sibling's child's label), the price
// a shop row shows next to its buy button.
std::optional<int> numberBeside(const SceneObject& button);

}  // namespace hr
