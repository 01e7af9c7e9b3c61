// Draws a scene offscreen and reads the picture back, for tests that look at pixels. Skips the
// test when no GL context can be made at all.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OffscreenView.h"
#include "SceneFixture.h"
#include "platform/backend/GameView.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/widgets/Layout.h"

namespace hr::test {

struct Rgb {
    float r, g, b;
};

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 360, kHeight = 640;  // half the canvas, same shape

    void SetUp() override { openOffscreenView(view_, target_, kWidth, kHeight); }

    // Draws the fixture's scene and keeps the picture.
    RenderStats render(GlFramebuffer* target = nullptr) {
        GlFramebuffer& t = target ? *target : target_;
        RenderStats stats = view_->renderTo(t, f.scene);
        pixels_ = t.readPixels();
        width_ = t.width(), height_ = t.height();
        return stats;
    }

    // The colour at a canvas point (720 x 1280, y up).
    Rgb at(Vec2 canvas) const {
        int x = std::clamp(static_cast<int>(canvas.x / kCanvasSize.x * width_), 0, width_ - 1);
        int y = std::clamp(static_cast<int>((1 - canvas.y / kCanvasSize.y) * height_), 0, height_ - 1);
        return pixel(x, y);
    }
    Rgb pixel(int x, int y) const {
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // Counts pixels inside a canvas rectangle that pass a test.
    template <class Pred>
    int count(Rect r, Pred pred) const {
        int n = 0;
        int x0 = static_cast<int>(r.min.x / kCanvasSize.x * width_),
            x1 = static_cast<int>(r.max.x / kCanvasSize.x * width_);
        int y0 = static_cast<int>((1 - r.max.y / kCanvasSize.y) * height_),
            y1 = static_cast<int>((1 - r.min.y / kCanvasSize.y) * height_);
        for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) n += pred(pixel(x, y)) ? 1 : 0;
        return n;
    }

    // A camera high over the origin looking down at 45 degrees along +z, and the sun.
    Camera& addCamera(Vec3 at = {0, 10, -10}, Vec3 lookAt = {0, 0, 0}) {
        SceneObject& o = f.scene->create("Camera");
        o.setPosition(at);
        o.setRotation(lookRotation(lookAt - at));
        return o.addComponent<Camera>();
    }
    Light& addSun(Vec3 direction = {0.5f, -1, 0.3f}) {
        Light& l = f.scene->create("Sun").addComponent<Light>();
        l.direction = direction;
        return l;
    }
    MeshRenderer& addMesh(Primitive shape, Vec3 at, Vec3 size, Color color) {
        SceneObject& o = f.scene->create("Mesh");
        o.setPosition(at);
        MeshRenderer& m = o.addComponent<MeshRenderer>();
        m.mesh = shape;
        m.size = size;
        m.materials = {color};
        return m;
    }

    SceneFixture f;
    std::unique_ptr<GameView> view_;
    GlFramebuffer target_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

inline bool isGreen(Rgb c) { return c.g > c.r + 0.15f && c.g > c.b + 0.15f; }
inline bool isMagenta(Rgb c) { return c.r > c.g + 0.3f && c.b > c.g + 0.3f; }
inline bool isRed(Rgb c) { return c.r > 0.5f && c.g < 0.25f && c.b < 0.25f; }
inline bool isYellow(Rgb c) { return c.r > 0.6f && c.g > 0.5f && c.b < 0.35f; }
inline float brightness(Rgb c) { return (c.r + c.g + c.b) / 3; }

}  // namespace hr::test
