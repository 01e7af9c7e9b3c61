#include "ui/FireWarning.h"

#include <algorithm>

#include "levelflow/GameState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Widget.h"
#include "ui/ScreenMoves.h"
#include "ui/UIScript.h"
#include "vehicle/PlayerScript.h"

namespace hr {

namespace {

constexpr Vec3 kOverVehicle{0, 3.4f, 0};
constexpr Color kTaken{1, 0.23f, 0.19f, 1};  // the danger red
constexpr Color kLeft{1, 1, 1, 0};           // only the pip's white rim: an empty ring
constexpr float kFlashAlpha = 0.45f;

bool overlaps(Rect r) { return r.max.x > 0 && r.min.x < kCanvasSize.x && r.max.y > 0 && r.min.y < kCanvasSize.y; }

}  // namespace

void FireWarning::describe(Fields<FireWarning>& f) {
    f.add("ring", &FireWarning::ring)
        .add("fill", &FireWarning::fill)
        .add("pipsrow", &FireWarning::pipsrow)
        .add("pips", &FireWarning::pips)
        .add("flash", &FireWarning::flash)
        .add("warning", &FireWarning::warning)
        .add("strikes", &FireWarning::strikes);
}

int32_t FireWarning::strikesAt(int32_t stage) { return stage >= 2 ? std::min(stage - 1, 3) : 0; }

void FireWarning::start() {
    SceneObject* player = scene().findWithTag(tags::Player);
    ps = player ? player->getComponent<PlayerScript>() : nullptr;
    screens_ = scene().findObjectOfType<UIScript>();
    if (const Widget* w = pipsrow ? pipsrow->getComponent<Widget>() : nullptr) pipsX_ = w->anchoredPosition.x;
    screens::switchOn(ring, false);
    screens::switchOn(pipsrow, false);
    if (Image* f = flash.get()) f->color.a = 0;
}

void FireWarning::frame() {
    const PlayerScript* v = ps.get();
    const float dt = services().time.unscaledDeltaTime;
    // The strikes stay in sight through the explosion, and give way to the failed panel once
    // it slides into the picture.
    const UIScript* ui = screens_.get();
    const SceneObject* failedPanel = ui ? ui->lftop.get() : nullptr;
    const bool panelIn = failedPanel && failedPanel->activeInHierarchy() && overlaps(widgetLayoutRect(*failedPanel));
    const bool playing = UIScript::levelInPlay() || (state::LevelFailed && !panelIn);

    const std::optional<float> next = v && UIScript::levelInPlay() ? v->strikeWarning() : std::nullopt;
    const bool inFire = next.has_value();
    warning = inFire ? std::clamp(*next, 0.0f, 1.0f) : 0;
    screens::switchOn(ring, inFire);
    if (inFire) {
        if (SceneObject* r = ring.get())
            if (auto p = guide::toCanvas(scene(), v->sceneObject().position() + kOverVehicle); p && p->inFront)
                guide::placeWidget(*r, p->at);
        if (SceneObject* f = fill.get()) f->setLocalScale({warning, warning, 1});
    }

    const int32_t now = strikesAt(state::onfire);
    if (now > strikes) {
        flashLeft_ = kFlashTime;
        shake_.shake();
    }
    strikes = now;
    for (size_t i = 0; i < pips.size(); ++i)
        if (Image* pip = pips[i].get()) {
            // A strike taken is a filled red dot, one to come an empty ring: told by shape too.
            const bool taken = static_cast<int32_t>(i) < strikes;
            pip->color = taken ? kTaken : kLeft;
        }
    // Once met, the row stays for the rest of the level: it does not blink as the ring resets.
    metFire_ = metFire_ || strikes > 0 || inFire;
    screens::switchOn(pipsrow, playing && metFire_);
    shake_.step(dt);
    if (Widget* w = pipsrow ? pipsrow->getComponent<Widget>() : nullptr)
        w->anchoredPosition.x = pipsX_ + shake_.offset();

    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    if (Image* f = flash.get()) f->color.a = kFlashAlpha * flashLeft_ / kFlashTime;
}

}  // namespace hr
