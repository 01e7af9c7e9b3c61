// The levels as a player sees them, measured on offscreen pictures of the real content: where
// the vehicle stands, how much of the picture is field (on the wide meadow the level tests'
// scripts drive), that world labels keep off the HUD and that every label reads against what
// is behind it: a light one by the dark outline the painter gives it, a dark one by contrast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/render/OffscreenView.h"
#include "app/GameSession.h"
#include "platform/backend/GameView.h"
#include "platform/backend/GlFramebuffer.h"
#include "platform/backend/GlWindow.h"
#include "platform/render/CameraMath.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Camera.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Widgets.h"

namespace hr {
namespace {

using test::openOffscreenView;

constexpr int kWidth = 360, kHeight = 640;  // half the canvas, same shape

// Relative luminance and contrast ratio as the web's accessibility rules define them.
float channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(Color c) { return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b); }
float contrast(Color a, Color b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class LevelPicture : public ::testing::Test {
protected:
    void SetUp() override { openOffscreenView(view_, target_, kWidth, kHeight); }

    // Every level of the scene list from its start, played for `seconds`, then `check`ed.
    template <class Check>
    void eachLevel(double seconds, Check check) {
        start("", 1);
        playUntil(0.1);
        const int levels = session_->content.sceneCount() - 1;
        for (int level = 1; level <= levels; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            if (level > 1) start("", level);
            playUntil(seconds);
            check(level);
        }
    }

    // A level played by a script of the level tests (or only the Play tap); level 0 is the
    // meadow those scripts were written for, played as level 1.
    void start(const std::string& scriptFile = "", int level = 0) {
        cmd_.mode = CommandLine::Mode::Headless;
        cmd_.scene = std::max(level, 1);
        cmd_.sceneFile = level == 0 ? std::string(HR_SOURCE_DIR) + "/tests/data/meadow.json" : "";
        StartHooks hooks;
        if (scriptFile.empty()) {
            ScriptAction play;
            play.at = 2.5, play.kind = ScriptAction::Kind::Call, play.text = "UIScript.playbtn";
            hooks.actions = {play};
            if (driveAfterPlay_) {  // straight ahead for a moment, then a stop
                ScriptAction go, stop;
                go.at = 2.55, go.kind = stop.kind = ScriptAction::Kind::Stick, go.axes = {0, 1};
                stop.at = 2.85, stop.axes = {0, 0};
                hooks.actions.push_back(go);
                hooks.actions.push_back(stop);
            }
        } else {
            cmd_.script = std::string(HR_SOURCE_DIR) + "/tests/" + scriptFile;
        }
        hooks.progressOpened = [](GameSession& g) { g.engine.services().log.setEcho(false); };
        session_ = std::make_unique<GameSession>(cmd_);
        std::ostringstream err;
        ASSERT_EQ(startGame(*session_, cmd_, err, std::move(hooks)), 0) << err.str();
    }
    void playUntil(double seconds) {
        std::ostringstream err;
        while (session_->framesPlayed < static_cast<long>(seconds * 60))
            ASSERT_EQ(session_->frame(err), 0) << err.str();
    }
    Scene& scene() { return *session_->engine.scene(); }
    Camera& camera() { return *scene().findWithTag("MainCamera")->getComponent<Camera>(); }

    RenderStats render() {
        RenderStats stats = view_->renderTo(target_, &scene());
        pixels_ = target_.readPixels();
        return stats;
    }
    Color pixel(int x, int y) const {
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kWidth + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    // Canvas points (720 x 1280, y up) of the picture's pixels.
    static Vec2 canvasOf(int x, int y) {
        return {(static_cast<float>(x) + 0.5f) * kCanvasSize.x / kWidth,
                (1 - (static_cast<float>(y) + 0.5f) / kHeight) * kCanvasSize.y};
    }
    template <class Pred>
    float share(Pred pred) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += pred(pixel(x, y)) ? 1 : 0;
        return static_cast<float>(n) / (kWidth * kHeight);
    }
    // Paints the meshes of every object that passes `pick` (and its children) one flat colour.
    void paint(const std::function<bool(const SceneObject&)>& pick, Color c) {
        for (SceneObject* o : scene().objects()) {
            bool picked = false;
            for (const SceneObject* p = o; p && !picked; p = p->parent()) picked = pick(*p);
            if (!picked) continue;
            if (MeshRenderer* m = o->getComponent<MeshRenderer>()) {
                m->materials = {c, c};
                m->emission = {0, 0, 0, 1};
                m->looks.clear();
            }
        }
    }

    bool driveAfterPlay_ = false;
    CommandLine cmd_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<GameView> view_;
    GlFramebuffer target_;
    std::vector<uint8_t> pixels_;
};

// Whether a label's ink changed the pixel between two renderings of the same frame.
bool inked(const std::vector<uint8_t>& without, const std::vector<uint8_t>& with, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
    return std::abs(without[i] - with[i]) + std::abs(without[i + 1] - with[i + 1]) +
               std::abs(without[i + 2] - with[i + 2]) >=
           60;
}

bool isMarked(Color c) { return c.r > c.g + 0.3f && c.b > c.g + 0.3f; }  // the magenta of paint()

// The HUD's rectangles: the counters' pills and the pause button.
std::vector<Rect> hudRects(Scene& s) {
    std::vector<Rect> out;
    for (const char* name : {"HUD Cash Pill", "HUD Hay Pill", "HUD Gems Pill", "Pause"})
        if (SceneObject* o = s.find(name)) out.push_back(widgetRect(*o));
    return out;
}

// Normalised device point of a world point through the camera (y up, -1 to 1 on screen).
Vec3 deviceOf(Camera& camera, Vec3 world) {
    Vec3 p = worldToScreenPoint(camera, world);
    return {p.x / kCanvasSize.x * 2 - 1, p.y / kCanvasSize.y * 2 - 1, p.z};
}

// Once driving, the rig's pose (the scene's) shows the field ahead: the vehicle in the lower
// third seen from behind and above, its trailers small, 15 to 20 m of field ahead and at least
// a third of the picture uncut grass, on every level.
TEST_F(LevelPicture, WhileDrivingTheVehicleSitsInTheLowerThirdAndTheFieldFillsThePicture) {
    driveAfterPlay_ = true;
    eachLevel(3.7, [&](int level) {
        Camera& cam = camera();
        const float pitch = cam.sceneObject().eulerAngles().x;
        EXPECT_GE(pitch, 45);
        EXPECT_LE(pitch, 55);
        EXPECT_GE(cam.fieldOfView, 40);
        EXPECT_LE(cam.fieldOfView, 50);
        SceneObject& tractor = *scene().findWithTag("Player");
        Vec2 at = worldToScreen(cam, tractor.position());
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, kCanvasSize.y / 3) << "the vehicle in the lower third";
        EXPECT_GT(at.x, kCanvasSize.x * 0.25f);
        EXPECT_LT(at.x, kCanvasSize.x * 0.75f);
        // The field ahead: from the vehicle to where the top of the picture meets the ground.
        Ray top = screenToWorldRay(cam, {kCanvasSize.x / 2, kCanvasSize.y});
        ASSERT_LT(top.direction.y, 0);
        Vec3 far = top.at(-top.origin.y / top.direction.y);
        const float ahead = far.z - tractor.position().z;
        EXPECT_GE(ahead, 15) << "m of field ahead";
        EXPECT_LE(ahead, 20) << "m of field ahead";

        // The field as the camera shows it, without the guidance drawn over it.
        if (SceneObject* guide = scene().find("Guide")) guide->setActive(false);
        const Color magenta{1, 0, 1, 1};
        paint([](const SceneObject& o) { return o.compareTag("Grass"); }, magenta);
        render();
        const float grass = share(isMarked);
        EXPECT_GE(grass, 1.0f / 3) << "of the picture, uncut grass";

        paint([](const SceneObject& o) { return o.compareTag("Grass"); }, {0.3f, 0.6f, 0.2f, 1});
        paint([](const SceneObject& o) { return o.name().rfind("Trailer", 0) == 0; }, magenta);
        render();
        const float trailers = share(isMarked);
        EXPECT_GT(trailers, 0.01f) << "the trailers are in the picture";
        EXPECT_LE(trailers, 0.2f) << "of the picture, the trailers";
        std::printf("level %2d: %.1f m ahead, uncut grass %.3f, trailers %.3f of the picture\n", level, ahead, grass,
                    trailers);
    });
}

// The screen rectangle of a world label, from its glyphs as the renderer lays them out.
Rect labelRect(const FrameData& frame) {
    Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const QuadVertex& v : frame.worldText) {
        Vec4 clip = frame.viewProjection * Vec4{v.position.x, v.position.y, v.position.z, 1};
        if (clip.w <= 0) continue;
        Vec2 p{(clip.x / clip.w * 0.5f + 0.5f) * kCanvasSize.x, (clip.y / clip.w * 0.5f + 0.5f) * kCanvasSize.y};
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}
bool overlap(Rect a, Rect b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// At the start of play (Play tapped, the vehicle not yet moved) the goal shows: the gate, the
// barn's zones and the house's in the picture below the HUD's band, every sign's words at least
// 28 px tall, clear of each other, of the HUD, the level label and the menu's title.
TEST_F(LevelPicture, AtTheStartOfPlayTheGateBarnAndHouseShowWithSignsThatRead) {
    eachLevel(3.2, [&](int) {
        Camera& cam = camera();
        for (const char* tag : {"NewLevel", "BarnBuy", "CollectGoldCoins", "House", "UnlockPlace"}) {
            SceneObject* o = scene().findWithTag(tag);
            ASSERT_TRUE(o) << tag;
            Vec3 d = deviceOf(cam, o->position());
            EXPECT_GT(d.z, 0) << tag;
            EXPECT_LT(std::abs(d.x), 1) << tag << " across the picture";
            EXPECT_GT(d.y, -1) << tag;
            EXPECT_LT(d.y, 1 - 2 * 0.12f) << tag << " under the HUD's band";
        }
        std::vector<Rect> covers = hudRects(scene());
        for (const char* name : {"LevelLabel", "Title"})
            if (SceneObject* o = scene().find(name)) covers.push_back(widgetRect(*o));
        std::vector<WorldText*> texts;
        for (WorldText* w : scene().findSystem<RenderWorld>()->texts())
            if (w->isActiveAndEnabled() && !w->text.empty()) texts.push_back(w);
        ASSERT_GE(texts.size(), 4u) << "unload, sell, home and the gate's price";
        std::vector<Rect> signs;
        for (WorldText* w : texts) {
            SCOPED_TRACE("\"" + w->text + "\"");
            Vec3 anchor = w->sceneObject().transformPoint(w->offset);
            Vec2 low = worldToScreen(cam, anchor), high = worldToScreen(cam, anchor + cam.sceneObject().up() * w->size);
            EXPECT_GE(distance(Vec3{low.x, low.y, 0}, Vec3{high.x, high.y, 0}), 28) << "px tall";
            for (WorldText* other : texts) other->setEnabled(other == w);
            render();
            for (WorldText* other : texts) other->setEnabled(true);
            Rect r = labelRect(view_->lastFrame());
            ASSERT_LT(r.min.x, r.max.x) << "drawn";
            for (Rect c : covers) EXPECT_FALSE(overlap(r, c)) << "under the HUD, the level label or the title";
            for (size_t i = 0; i < signs.size(); ++i)
                EXPECT_FALSE(overlap(r, signs[i])) << "over \"" << texts[i]->text << "\"";
            signs.push_back(r);
        }
    });
}

// At the start of play the whole rig shows above the thumb's zone (the bottom quarter) and under
// the HUD's band (the top 12 %), and every zone's sign is whole in the picture, on every level.
TEST_F(LevelPicture, AtTheStartOfPlayTheRigShowsAboveTheThumbAndEverySignIsWhole) {
    eachLevel(3.2, [&](int) {
        Camera& cam = camera();
        int parts = 0;
        for (SceneObject* o : scene().objects()) {
            bool ofRig = false;
            for (const SceneObject* p = o; p && !ofRig; p = p->parent()) ofRig = p->compareTag("Player");
            if (!ofRig || !o->activeInHierarchy() || !o->getComponent<MeshRenderer>()) continue;
            ++parts;
            SCOPED_TRACE(o->name());
            Vec3 d = deviceOf(cam, o->position());
            EXPECT_GT(d.z, 0);
            EXPECT_LT(std::abs(d.x), 0.95f) << "across the picture";
            EXPECT_GT(d.y, -0.5f) << "above the thumb's zone";
            EXPECT_LT(d.y, 1 - 2 * 0.12f) << "under the HUD's band";
        }
        EXPECT_GE(parts, 4) << "the tractor, the harvester and the trailers";
        std::vector<WorldText*> texts;
        for (WorldText* w : scene().findSystem<RenderWorld>()->texts())
            if (w->isActiveAndEnabled() && !w->text.empty()) texts.push_back(w);
        for (WorldText* w : texts) {
            SCOPED_TRACE("\"" + w->text + "\"");
            for (WorldText* other : texts) other->setEnabled(other == w);
            render();
            for (WorldText* other : texts) other->setEnabled(true);
            Rect r = labelRect(view_->lastFrame());
            ASSERT_LT(r.min.x, r.max.x) << "drawn";
            EXPECT_GE(r.min.x, 0) << "cut at the left edge";
            EXPECT_LE(r.max.x, kCanvasSize.x) << "cut at the right edge";
            EXPECT_GE(r.min.y, 0) << "cut at the bottom";
            EXPECT_LE(r.max.y, kCanvasSize.y * (1 - 0.12f)) << "under the HUD's band";
        }
    });
}

// The screen rectangle of an object's mesh box.
Rect meshRect(Camera& cam, const SceneObject& o) {
    const MeshRenderer* m = o.getComponent<MeshRenderer>();
    Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    if (!m) return r;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 local{m->size.x * ((corner & 1) ? 0.5f : -0.5f), m->size.y * ((corner & 2) ? 0.5f : -0.5f),
                   m->size.z * ((corner & 4) ? 0.5f : -0.5f)};
        Vec2 p = worldToScreen(cam, o.transformPoint(m->offset + local));
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}
bool inside(Rect inner, Rect outer) {
    return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
           inner.max.y <= outer.max.y;
}

// Every word in the world stands on a board: a sign's words on the sign's "Board", the gate's
// price on the gate's plate. The price's ink stays on its plate and off the cash note at three
// digits, the most a level asks.
TEST_F(LevelPicture, EveryWorldLabelHasABoardAndThePriceFitsItsPlate) {
    eachLevel(3.2, [&](int) {
        Camera& cam = camera();
        std::vector<WorldText*> texts;
        for (WorldText* w : scene().findSystem<RenderWorld>()->texts())
            if (w->isActiveAndEnabled() && !w->text.empty()) texts.push_back(w);
        ASSERT_GE(texts.size(), 4u);
        for (WorldText* w : texts) {
            SCOPED_TRACE("\"" + w->text + "\"");
            SceneObject& o = w->sceneObject();
            const bool price = o.name() == "GatePrice";
            const SceneObject* board = price ? o.parent() : o.findChild("Board");
            ASSERT_TRUE(board && board->getComponent<MeshRenderer>()) << o.name() << " has no board";
            if (!price) continue;
            for (WorldText* other : texts) other->setEnabled(false);
            render();
            const std::vector<uint8_t> bare = pixels_;
            const std::string shown = w->text;
            w->text = "100";
            w->setEnabled(true);
            render();
            for (WorldText* other : texts) other->setEnabled(true);
            w->text = shown;
            Rect ink{{1e9f, 1e9f}, {-1e9f, -1e9f}};
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    if (!inked(bare, pixels_, x, y)) continue;
                    Vec2 c = canvasOf(x, y);
                    ink.min = {std::min(ink.min.x, c.x), std::min(ink.min.y, c.y)};
                    ink.max = {std::max(ink.max.x, c.x), std::max(ink.max.y, c.y)};
                }
            ASSERT_LT(ink.min.x, ink.max.x) << "drawn";
            const Rect plate = meshRect(cam, *board);
            EXPECT_TRUE(inside(ink, plate))
                << "ink " << ink.min.x << "," << ink.min.y << " - " << ink.max.x << "," << ink.max.y << " on the plate "
                << plate.min.x << "," << plate.min.y << " - " << plate.max.x << "," << plate.max.y;
            if (const SceneObject* note = board->findChild("Price Note")) {
                EXPECT_FALSE(overlap(ink, meshRect(cam, *note))) << "over the cash note";
            }
        }
    });
}

// Instancing keeps a level to a draw call per mesh shape and pass, however many props it holds.
TEST_F(LevelPicture, EveryLevelDrawsInFortyDrawCallsOrFewer) {
    eachLevel(4, [&](int) {
        RenderStats stats = render();
        EXPECT_GT(stats.instances, 200u);
        EXPECT_LE(stats.drawCalls, 40);
    });
}

// Every button of every screen (menu, HUD, pause, shop, end panels; shown or not) takes a
// fingertip: 48 dp on a phone 360 dp wide.
TEST_F(LevelPicture, EveryButtonOfEveryScreenIsAtLeast96PixelsEachWay) {
    eachLevel(0.1, [&](int) {
        int buttons = 0;
        for (SceneObject* o : scene().objects()) {
            if (!o->getComponent<Button>()) continue;
            ++buttons;
            Vec2 size = widgetLayoutRect(*o).size();
            EXPECT_GE(size.x, 96) << o->name();
            EXPECT_GE(size.y, 96) << o->name();
        }
        EXPECT_GE(buttons, 11) << "play, upgrades, two switches, pause, resume, next, retry, close, three buys";
    });
}

// A light screen label gets a dark outline from the painter and reads on anything; any other
// needs an opaque panel behind it that it stands out from.
void expectScreenLabelsRead(Scene& s) {
    for (SceneObject* o : s.objects()) {
        const TextLabel* label = o->getComponent<TextLabel>();
        if (!label || label->text.empty() || !label->isActiveAndEnabled()) continue;
        Rect r = widgetRect(*o);
        if (r.max.x < 0 || r.min.x > kCanvasSize.x || r.max.y < 0 || r.min.y > kCanvasSize.y) continue;
        const Color c = label->color;
        if (0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f) continue;  // the painter's rule for an outline
        const Image* panel = nullptr;
        for (const SceneObject* p = o; p && !panel; p = p->parent()) panel = p->getComponent<Image>();
        ASSERT_TRUE(panel && panel->color.a >= 0.9f) << "\"" << label->text << "\" on " << o->name() << " has no panel";
        EXPECT_GE(contrast(c, panel->color), 3.0f) << "\"" << label->text << "\" on " << o->name();
    }
}

TEST_F(LevelPicture, WorldLabelsKeepOffTheHudAndEveryLabelReadsAgainstWhatIsBehindIt) {
    start("levelflow/data/win-level1.json");
    playUntil(0.1);
    ASSERT_EQ(hudRects(scene()).size(), 4u);
    int labelsMeasured = 0;
    // The menu, driving, unloading, selling, paying at the gate and the complete panel.
    for (double t = 2; t < 31.5; t += 0.5) {
        SCOPED_TRACE("at " + std::to_string(t) + " s");
        playUntil(t);
        expectScreenLabelsRead(scene());
        EXPECT_LE(render().drawCalls, 40);
        const FrameData& frame = view_->lastFrame();
        // The HUD is open from the tap on Play; while it pops in, its rectangles sweep the picture.
        if (scene().find("GameUI")->localScale().x != 1) continue;
        const std::vector<Rect> hud = hudRects(scene());
        for (const QuadVertex& v : frame.worldText) {
            Vec4 clip = frame.viewProjection * Vec4{v.position.x, v.position.y, v.position.z, 1};
            if (clip.w <= 0) continue;
            Vec2 p{(clip.x / clip.w * 0.5f + 0.5f) * kCanvasSize.x, (clip.y / clip.w * 0.5f + 0.5f) * kCanvasSize.y};
            for (Rect r : hud)
                ASSERT_FALSE(contains(r, p))
                    << "a world label over the HUD at " << p.x << "," << p.y << " of the canvas";
        }

        // What is behind each label: the same frame drawn without the labels, where the ink was.
        std::vector<uint8_t> withText = pixels_;
        std::vector<WorldText*> texts;
        for (WorldText* w : scene().findSystem<RenderWorld>()->texts())
            if (w->isActiveAndEnabled() && !w->text.empty()) texts.push_back(w);
        for (WorldText* w : texts) w->setEnabled(false);
        render();
        for (WorldText* w : texts) w->setEnabled(true);
        for (WorldText* w : texts) {
            Vec3 anchor = w->sceneObject().transformPoint(w->offset);
            Vec2 a = worldToScreen(camera(), anchor);
            double r = 0, g = 0, b = 0;
            int ink = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    Vec2 c = canvasOf(x, y);
                    if (std::abs(c.x - a.x) > 200 || std::abs(c.y - a.y) > 60) continue;
                    if (!inked(pixels_, withText, x, y)) continue;
                    Color behind = pixel(x, y);
                    r += behind.r, g += behind.g, b += behind.b, ++ink;
                }
            if (ink < 40) continue;  // hidden, or too far to read
            ++labelsMeasured;
            const Color c = w->color;
            if (0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f) continue;  // outlined, as on screen
            Color behind{static_cast<float>(r / ink), static_cast<float>(g / ink), static_cast<float>(b / ink), 1};
            EXPECT_GE(contrast(w->color, behind), 3.0f)
                << "\"" << w->text << "\" on " << behind.r << "," << behind.g << "," << behind.b;
        }
    }
    EXPECT_GT(labelsMeasured, 40) << "the zones' words and the gate's price were seen";
}

}  // namespace
}  // namespace hr
