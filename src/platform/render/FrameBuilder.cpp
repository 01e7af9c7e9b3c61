#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/CameraMath.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/QuadPainter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/WidgetPainter.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Scene.h"
#include "platform/widgets/Layout.h"

namespace hr {

namespace {

// For premultiplied blending, where alpha only says how much of the background is covered. With
// additive 1 the alpha becomes 0 and the colour is purely added: {1, 0.5, 0, 0.5} turns into {0.5,
// 0.25, 0, 0}. With additive 0 it is an ordinary blend.
Color premultiplied(Color c, float additive) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a * (1 - additive)}; }

// The object's world matrix times the renderer's own size, rotation and offset.
// Radius of a sphere around a primitive whose axes the model matrix stretches to these
// lengths: the primitives fit the unit box, the capsule is two units tall, the plane is flat.
float boundingRadius(Primitive p, Vec3 axes) {
    switch (p) {
        case Primitive::Sphere: return 0.5f * std::max({axes.x, axes.y, axes.z});
        case Primitive::Capsule: axes.y *= 2; break;
        case Primitive::Plane: axes.y = 0; break;
        default: break;
    }
    // Half the diagonal of the stretched box, with a little added for rounding. A capsule with
    // axes (1, 1, 1) counts as (1, 2, 1), which gives about 1.226.
    return 0.5f * axes.length() * 1.001f;
}

// The six planes of a view-projection matrix (left, right, bottom, top, near, far).
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    // A point is inside when -w <= x, y, z <= w in clip space. Each bound is the matrix's last row
    // plus or minus another row, so a plane's positive side is the inner one.
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
    std::array<Vec4, 6> planes{add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
                               add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
    for (Vec4& p : planes) {
        float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // With unit normals planeDistance() gives world units, which can be compared directly with
        // a radius.
        if (l > 0) p = {p.x / l, p.y / l, p.z / l, p.w / l};
    }
    return planes;
}

float planeDistance(const Vec4& p, Vec3 v) { return p.x * v.x + p.y * v.y + p.z * v.z + p.w; }

bool sphereSeen(const std::array<Vec4, 6>& planes, Vec3 c, float r) {
    // Errs towards keeping: a sphere near a corner of the view can lie outside and still pass, but
    // one that reaches into the view is not dropped.
    for (const Vec4& p : planes)
        if (planeDistance(p, c) < -r) return false;
    return true;
}

// Whether a sphere's shadow, thrown along `light` down to the ground, can fall into view: the
// sphere swept from where it is to where its shadow lands touches every plane's inner side.
bool shadowSeen(const std::array<Vec4, 6>& planes, Vec3 c, float r, Vec3 light) {
    // The ground is taken at y = 0. A sphere at height 2 with radius 1 under a light with y = -0.6
    // is swept 3 / 0.6 = 5 units. The floor of 0.2 limits the sweep under a low sun, and a sphere
    // wholly below ground is not swept at all.
    float drop = std::max(c.y + r, 0.0f) / std::max(-light.y, 0.2f);
    Vec3 end = c + light * drop;
    for (const Vec4& p : planes)
        if (planeDistance(p, c) < -r && planeDistance(p, end) < -r) return false;
    return true;
}

// Whether a mesh whose axes the model matrix stretches to these lengths still covers pixels.
// Shrunk to a line or a point (the game hides the pile's coins by scaling them to nothing) its
// triangles have no area and draw nothing, yet each would still be shaded and set up.
bool hasArea(Vec3 axes) { return (axes.x > 0) + (axes.y > 0) + (axes.z > 0) >= 2; }

// A look of another size stands on the same base as the renderer's own mesh.
Mat4 localMatrix(const MeshRenderer& m, const MeshLook* look) {
    Vec3 size = look ? look->size : m.size, offset = m.offset;
    // Meshes are centred on their offset, so a taller one must rise by half the difference: a look
    // 3 high in place of 1 moves up by 1, and both bases stay 0.5 below the original offset.
    if (look) offset.y += (look->size.y - m.size.y) * 0.5f;
    // Shortcut for the unrotated case: scale on the diagonal and translation in elements 12 to 14.
    // It has to match what trs() gives for a zero rotation.
    if (m.rotation == Vec3{}) {
        Mat4 r;
        r.m[0] = size.x, r.m[5] = size.y, r.m[10] = size.z;
        r.m[12] = offset.x, r.m[13] = offset.y, r.m[14] = offset.z;
        return r;
    }
    return Mat4::trs(offset, Quat::euler(m.rotation), size);
}

// A number in [0, 1) from a place on the ground, the same every frame.
float groundHash(Vec3 p, float salt) {
    // Height is ignored, so raising an object does not change its number. Different salts give one
    // place several unrelated numbers.
    float s = std::sin(p.x * 12.9898f + p.z * 78.233f + salt) * 43758.5453f;
    return s - std::floor(s);
}

Color tinted(Color c, float t) { return {c.r * t, c.g * t, c.b * t, c.a}; }

}  // namespace

void FrameBuilder::build(Scene* scene, FrameData& out) {
    out.hasCamera = false;
    for (MeshBatch& b : out.batches) b.instances.clear(), b.seenNonCasters = b.seenCasters = 0;
    out.particles.clear();
    out.worldText.clear();
    out.screen.clear();
    out.canvas = scene ? scene->services().screen.size : kCanvasSize;
    out.objects = 0;
    if (!scene) return;
    out.objects = scene->objects().size();

    camera_ = activeCamera(*scene);
    if (Camera* camera = camera_.get()) {
        buildView(*scene, *camera, out);
        buildLight(*scene, out);
        buildMeshes(*scene, out);
        buildParticles(*scene, out);
        buildWorldTexts(*scene, out);
    }
    buildScreens(*scene, out);
}

void FrameBuilder::buildView(const Scene& scene, const Camera& camera, FrameData& out) {
    const SceneObject& o = camera.sceneObject();
    out.hasCamera = true;
    out.cameraPosition = o.position();
    Quat q = o.rotation();
    Vec3 shownAt;
    Quat shownTurn;
    if (const SceneObject* carrier = camera.carriedBy.get();
        carrier && scene.stepBlend().shown(*carrier, shownAt, shownTurn))
        out.cameraPosition += shownAt - carrier->position();
    out.viewProjection = projectionMatrix(camera) * Mat4::view(out.cameraPosition, q);
    out.cameraRight = q * Vec3{1, 0, 0};
    out.cameraUp = q * Vec3{0, 1, 0};
    out.cameraForward = q * Vec3{0, 0, 1};
    float tanHalf = viewHalfHeight(camera);
    float aspect = camera.viewport.y > 0 ? camera.viewport.x / camera.viewport.y : 1;
    out.viewTan = {tanHalf, tanHalf * aspect};
    out.sky = camera.background;
    out.zenith = camera.zenith.a > 0 ? camera.zenith : camera.background;
}

void FrameBuilder::buildLight(Scene& scene, FrameData& out) {
    static const Light kDefaultLight;
    static const Fog kDefaultFog;
    const RenderWorld* world = scene.findSystem<RenderWorld>();
    const Light* found = world ? world->light() : nullptr;
    const Light& light = found ? *found : kDefaultLight;
    const Fog* fogFound = world ? world->fog() : nullptr;
    const Fog& fog = fogFound ? *fogFound : kDefaultFog;

    Vec3 dir = light.direction.normalized();
    if (dir.lengthSquared() < 0.5f) dir = {0, -1, 0};
    out.lightDirection = dir;
    out.lightColor = {light.color.r * light.intensity, light.color.g * light.intensity, light.color.b * light.intensity,
                      1};
    out.ambient = light.ambient;
    out.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
    out.fogStart = fog.start;
    out.fogEnd = std::max(fog.end, fog.start + 0.01f);

    // The shadow map covers a sphere around the near part of the view, snapped to whole
    // texels so that shadow edges do not crawl as the camera moves.
    const Camera& cam = *camera_.get();
    float nearZ = std::max(cam.nearClip, 0.01f), farZ = std::min(cam.farClip, kShadowDistance);
    float tanHalf = viewHalfHeight(cam);
    float aspect = cam.viewport.y > 0 ? cam.viewport.x / cam.viewport.y : 1;
    Vec3 forward = cam.sceneObject().forward();
    Vec3 corners[8];
    int n = 0;
    for (float z : {nearZ, farZ})
        for (float sy : {-1.0f, 1.0f})
            for (float sx : {-1.0f, 1.0f})
                corners[n++] = out.cameraPosition + forward * z + out.cameraUp * (sy * z * tanHalf) +
                               out.cameraRight * (sx * z * tanHalf * aspect);
    Vec3 centre{};
    for (Vec3 c : corners) centre += c / 8.0f;
    float radius = 0;
    for (Vec3 c : corners) radius = std::max(radius, distance(c, centre));
    radius = std::ceil(radius);

    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Mat4 lightView = Mat4::view({}, lookRotation(dir, up));
    Vec3 c = lightView.transformPoint(centre);
    float texel = 2 * radius / kShadowMapSize;
    out.shadowTexelWorld = texel;
    c.x = std::round(c.x / texel) * texel;
    c.y = std::round(c.y / texel) * texel;
    const float towardsLight = 60;  // casters outside the view that still throw shadows into it
    Mat4 proj = Mat4::orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - towardsLight,
                                   -c.z + radius);
    out.lightViewProjection = proj * lightView;
}

void FrameBuilder::buildMeshes(Scene& scene, FrameData& out) {
    const RenderWorld* world = scene.findSystem<RenderWorld>();
    if (!world) return;
    frustum_ = frustumPlanes(out.viewProjection);
    carried_.clear();
    for (const StepBlend::Entry& e : scene.stepBlend().entries()) {
        const SceneObject* o = e.object.get();
        Vec3 at;
        Quat turn;
        if (o && scene.stepBlend().shown(*o, at, turn))
            carried_.emplace_back(
                o, Mat4::trs(at, turn, {1, 1, 1}) * Mat4::trs(o->position(), o->rotation(), {1, 1, 1}).inverse());
    }
    // The nearest ancestor (or the object itself) that the picture shows elsewhere.
    auto carriedBy = [this](const SceneObject* o) -> const Mat4* {
        for (; o; o = o->parent())
            for (const auto& [body, move] : carried_)
                if (body == o) return &move;
        return nullptr;
    };
    for (auto& v : seenCasters_) v.clear();
    for (auto& v : unseenCasters_) v.clear();
    for (MeshRenderer* m : world->meshes()) {
        if (!m->isActiveAndEnabled()) continue;
        const SceneObject& o = m->sceneObject();
        uint64_t stamp = o.placementStamp();
        if (stamp != m->cachedStamp_) {
            Vec3 at = o.position(), scale = o.lossyScale();
            Quat turn = o.rotation();
            m->cachedTint_ = 1;
            if (m->vary > 0) {
                scale.y *= 1 + m->vary * (groundHash(at, 1) - 0.5f) * 2;
                turn = turn * Quat::euler({0, 360 * groundHash(at, 2), 0});
                m->cachedTint_ = 1 + m->vary * (groundHash(at, 3) - 0.5f);
            }
            m->cachedWorld_ = Mat4::trs(at, turn, scale);
            m->cachedStamp_ = stamp;
        }
        const MeshLook* look = m->lookFor(o);
        const Colors& colors = look && !look->materials.empty() ? look->materials : m->materials;
        const Mat4* carried = carried_.empty() ? nullptr : carriedBy(&o);
        InstanceData inst{
            carried ? *carried * m->cachedWorld_ * localMatrix(*m, look) : m->cachedWorld_ * localMatrix(*m, look),
            tinted(MeshRenderer::pick(colors, 0), m->cachedTint_),
            tinted(MeshRenderer::pick(colors, 1), m->cachedTint_), look ? look->emission : m->emission};
        const float* c = inst.model.m;
        Vec3 centre{c[12], c[13], c[14]};
        Vec3 axes{std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]),
                  std::sqrt(c[4] * c[4] + c[5] * c[5] + c[6] * c[6]),
                  std::sqrt(c[8] * c[8] + c[9] * c[9] + c[10] * c[10])};
        if (!hasArea(axes)) continue;
        Primitive mesh = look ? look->mesh : m->mesh;
        size_t p = static_cast<size_t>(mesh);
        if (mesh == Primitive::Plane) {  // cells of ten metres or less, as the fine grid's on a big field
            float across = std::max(axes.x, axes.z);
            p = across <= 8 ? kCoarsePlaneSlot : across <= 64 ? kMediumPlaneSlot : p;
        }
        float radius = boundingRadius(mesh, axes);
        bool seen = sphereSeen(frustum_, centre, radius);
        if (!m->castShadows) {
            if (seen) out.batches[p].instances.push_back(inst);
        } else if (seen) {
            seenCasters_[p].push_back(inst);
        } else if (out.shadowStrength > 0 && shadowSeen(frustum_, centre, radius, out.lightDirection)) {
            unseenCasters_[p].push_back(inst);
        }
    }
    // Near to far within each run the camera draws: the depth test then turns away the pixels
    // of grass and props behind nearer ones before they are shaded. Only the cost changes.
    Vec3 eye = out.cameraPosition, ahead = out.cameraForward;
    auto nearFirst = [eye, ahead](const InstanceData& a, const InstanceData& b) {
        return dot(Vec3{a.model.m[12], a.model.m[13], a.model.m[14]} - eye, ahead) <
               dot(Vec3{b.model.m[12], b.model.m[13], b.model.m[14]} - eye, ahead);
    };
    for (size_t p = 0; p < out.batches.size(); ++p) {
        MeshBatch& b = out.batches[p];
        std::sort(b.instances.begin(), b.instances.end(), nearFirst);
        std::sort(seenCasters_[p].begin(), seenCasters_[p].end(), nearFirst);
        b.seenNonCasters = b.instances.size();
        b.seenCasters = seenCasters_[p].size();
        b.instances.insert(b.instances.end(), seenCasters_[p].begin(), seenCasters_[p].end());
        b.instances.insert(b.instances.end(), unseenCasters_[p].begin(), unseenCasters_[p].end());
    }
}

void FrameBuilder::buildParticles(Scene& scene, FrameData& out) {
    const RenderWorld* world = scene.findSystem<RenderWorld>();
    if (!world) return;
    for (const ParticleEffect* e : world->effects()) {
        if (!e->isActiveAndEnabled()) continue;
        for (const Particle& p : e->particles()) {
            const ParticleStyle& s = particleStyle(p.kind);
            float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            ParticleInstance pi;
            pi.position = p.position;
            pi.size = lerp(s.sizeStart, s.sizeEnd, t) * p.sizeFactor * e->scale;
            // The size factor shifts the phase, so particles of the same age do not pulse
            // together.
            if (s.flicker > 0) pi.size *= 1 + s.flicker * std::sin(p.age * 31 + p.sizeFactor * 57);
            pi.color = premultiplied(particleColor(s, t), s.additive);
            pi.shape = static_cast<float>(s.shape);
            out.particles.push_back(pi);
        }
    }
    Vec3 eye = out.cameraPosition;
    // Farthest first across all effects together, since blended particles must be drawn over what
    // lies behind them. Squared distances give the same order without a root.
    std::sort(out.particles.begin(), out.particles.end(), [eye](const ParticleInstance& a, const ParticleInstance& b) {
        return (a.position - eye).lengthSquared() > (b.position - eye).lengthSquared();
    });
}

void FrameBuilder::buildWorldTexts(Scene& scene, FrameData& out) {
    const RenderWorld* world = scene.findSystem<RenderWorld>();
    if (!world || !font_) return;
    QuadPainter painter(out.worldText, font_, &textScratch_);
    for (const WorldText* t : world->texts()) {
        if (!t->isActiveAndEnabled() || t->text.empty()) continue;
        painter.setPlane(t->sceneObject().transformPoint(t->offset), out.cameraRight, out.cameraUp);
        TextStyle style;
        style.size = t->size;
        style.color = t->color;
        style.outline = 0.3f * t->color.r + 0.59f * t->color.g + 0.11f * t->color.b > 0.6f ? 0.08f : 0.0f;
        size_t first = out.worldText.size();
        painter.text(t->text, {}, {}, style, false);
        // A label that would reach into the HUD's band is left out whole: half a price reads worse.
        const float bandBottom = 1 - 2 * kHudBand;  // in normalised device y
        for (size_t i = first; i < out.worldText.size(); ++i) {
            Vec4 clip = out.viewProjection *
                        Vec4{out.worldText[i].position.x, out.worldText[i].position.y, out.worldText[i].position.z, 1};
            if (clip.w > 0 && clip.y / clip.w > bandBottom) {
                out.worldText.resize(first);
                break;
            }
        }
    }
}

void FrameBuilder::buildScreens(Scene& scene, FrameData& out) {
    QuadPainter painter(out.screen, font_, &textScratch_);
    paintWidgets(scene, painter, [&](std::string_view sprite, std::string_view object) {
        std::string key = std::string(object) + "/" + std::string(sprite);
        if (!warned_.insert(key).second) return;
        scene.services().log.write("Image on \"" + std::string(object) + "\": unknown sprite \"" + std::string(sprite) +
                                   "\" (known: rounded, circle, disc, ring, or none); drawn as a plain rectangle");
    });
}

}  // namespace hr
