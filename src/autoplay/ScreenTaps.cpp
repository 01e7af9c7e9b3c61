/*
 * Finds what a finger could press and what the labels beside it say. follow has to run before
 * shown, which searches just the list that follow gathered. The centre that shown tests is the
 * point tapPoint returns, so a button it hands back can be tapped there.
 */
#include "autoplay/ScreenTaps.h"

#include <charconv>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ScreenSystem.h"
#include "platform/widgets/Widgets.h"

namespace hr {

namespace {

bool does(const Button& b, std::string_view operation) {
    if (b.operation == operation) return true;
    for (const OperationCall& call : b.calls)
        if (call.operation == operation) return true;
    return false;
}

std::optional<int> labelNumber(const SceneObject& o) {
    const TextLabel* label = o.getComponent<TextLabel>();
    return label && o.activeInHierarchy() ? wholeNumber(label->text) : std::nullopt;
}

}  // namespace

void ScreenButtons::follow(const Scene& scene) {
    // The first object's slot id stands for the whole scene, so repeated calls on the same scene
    // cost one comparison.
    const SlotId first = scene.objects().empty() ? SlotId{} : scene.objects().front()->ref().id();
    if (first == first_) return;
    first_ = first;
    buttons_.clear();
    for (const SceneObject* o : scene.objects())
        if (o->getComponent<Button>()) buttons_.push_back(o->ref());
}

SceneObject* ScreenButtons::shown(const Scene& scene, std::string_view operation, bool greyed) const {
    for (const ObjectRef& ref : buttons_) {
        SceneObject* o = ref.get();
        const Button* b = o ? o->getComponent<Button>() : nullptr;
        if (!b || !(b->interactable || greyed) || !o->activeInHierarchy() || !does(*b, operation)) continue;
        // A panel still popping in or sliding away is not tapped yet: its buttons take no taps.
        const Rect shown = widgetRect(*o), laid = widgetLayoutRect(*o);
        // A button laid out 200 wide is passed over while it shows less than 190.
        if (shown.size().x < 0.95f * laid.size().x || shown.size().y < 0.95f * laid.size().y) continue;
        if (movingWithItsScreen(*o, scene.services().tweens)) continue;
        const Vec2 at = shown.centre();
        if (contains(Rect{{0, 0}, scene.services().screen.size}, at) && topWidgetAt(scene, at) == o) return o;
    }
    return nullptr;
}

Vec2 tapPoint(const SceneObject& button) { return widgetRect(button).centre(); }

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit, so "12/30" yields 12 but ends early
    // and is refused, as is a number too large for int. "-5" passes.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> numberBeside(const SceneObject& button) {
    const SceneObject* row = button.parent();
    if (!row) return std::nullopt;
    // The first number in child order wins, a sibling's own label before its children's; deeper
    // labels are not searched.
    for (const SceneObject* sibling : row->children()) {
        if (sibling == &button) continue;
        if (auto n = labelNumber(*sibling)) return n;
        for (const SceneObject* child : sibling->children())
            if (auto n = labelNumber(*child)) return n;
    }
    return std::nullopt;
}

}  // namespace hr
