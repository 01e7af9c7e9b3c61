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

Color premultiplied(Color c, float additive) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a * (1 - additive)}; }

Color mix(Color a, Color b, float t) { return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)}; }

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
    return 0.5f * axes.length() * 1.001f;
}

// The six planes of a view-projection matrix (left, right, bottom, top, near, far).
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
    std::array<Vec4, 6> planes{add(r3, r0, 1), add(r3, r0, -1), add(r3, r1, 1), add(r3, r1, -1), add(r3, r2, 1), add(r3, r2, -1)};
    for (Vec4& p : planes) {
        float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (l > 0) p = {p.x / l, p.y / l, p.z / l, p.w / l};
    }
    return planes;
}

float planeDistance(const Vec4& p, Vec3 v) { return p.x * v.x + p.y * v.y + p.z * v.z + p.w; }

bool sphereSeen(const std::array<Vec4, 6>& planes, Vec3 c, float r) {
    for (const Vec4& p : planes)
        if (planeDistance(p, c) < -r) return false;
    return true;
}

// Whether a sphere's shadow, thrown along `light` down to the ground, can fall into view: the
// sphere swept from where it is to where its shadow lands touches every plane's inner side.
bool shadowSeen(const std::array<Vec4, 6>& planes, Vec3 c, float r, Vec3 light) {
    float drop = std::max(c.y + r, 0.0f) / std::max(-light.y, 0.2f);
    Vec3 end = c + light * drop;
    for (const Vec4& p : planes)
        if (planeDistance(p, c) < -r && planeDistance(p, end) < -r) return false;
    return true;
}

Mat4 localMatrix(const MeshRenderer& m) {
    if (m.rotation == Vec3{}) {
        Mat4 r;
        r.m[0] = m.size.x, r.m[5] = m.size.y, r.m[10] = m.size.z;
        r.m[12] = m.offset.x, r.m[13] = m.offset.y, r.m[14] = m.offset.z;
        return r;
    }
    return Mat4::trs(m.offset, Quat::euler(m.rotation), m.size);
}

}  // namespace

void FrameBuilder::build(Scene* scene, FrameData& out) {
    out.hasCamera = false;
    for (MeshBatch& b : out.batches) b.instances.clear(), b.seenNonCasters = b.seenCasters = 0;
    out.particles.clear();
    out.worldText.clear();
    out.screen.clear();
    out.canvas = kCanvasSize;
    out.objects = 0;
    if (!scene) return;
    out.objects = scene->objects().size();

    if (Camera* camera = findCamera(*scene)) {
        buildView(*camera, out);
        buildLight(*scene, out);
        buildMeshes(*scene, out);
        buildParticles(*scene, out);
        buildWorldTexts(*scene, out);
    }
    buildScreens(*scene, out);
}

Camera* FrameBuilder::findCamera(Scene& scene) {
    Camera* c = camera_.get();
    if (c && c->isActiveAndEnabled() && &c->scene() == &scene) return c;
    std::vector<Camera*> all;
    scene.findObjectsOfType<Camera>(all);
    auto it = std::find_if(all.begin(), all.end(), [](Camera* k) { return k->isActiveAndEnabled(); });
    camera_ = it != all.end() ? *it : nullptr;
    return camera_.get();
}

void FrameBuilder::buildView(const Camera& camera, FrameData& out) {
    const SceneObject& o = camera.sceneObject();
    out.hasCamera = true;
    out.viewProjection = projectionMatrix(camera) * viewMatrix(camera);
    out.cameraPosition = o.position();
    Quat q = o.rotation();
    out.cameraRight = q * Vec3{1, 0, 0};
    out.cameraUp = q * Vec3{0, 1, 0};
    out.sky = camera.background;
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
    out.lightColor = {light.color.r * light.intensity, light.color.g * light.intensity,
                      light.color.b * light.intensity, 1};
    out.ambient = light.ambient;
    out.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
    out.fogStart = fog.start;
    out.fogEnd = std::max(fog.end, fog.start + 0.01f);

    // The shadow map covers a sphere around the near part of the view, snapped to whole
    // texels so that shadow edges do not crawl as the camera moves.
    const Camera& cam = *camera_.get();
    float nearZ = std::max(cam.nearClip, 0.01f), farZ = std::min(cam.farClip, kShadowDistance);
    float tanHalf = std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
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
    Mat4 proj = Mat4::orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                   -c.z - radius - towardsLight, -c.z + radius);
    out.lightViewProjection = proj * lightView;
}

void FrameBuilder::buildMeshes(Scene& scene, FrameData& out) {
    const RenderWorld* world = scene.findSystem<RenderWorld>();
    if (!world) return;
    frustum_ = frustumPlanes(out.viewProjection);
    for (auto& v : seenCasters_) v.clear();
    for (auto& v : unseenCasters_) v.clear();
    for (MeshRenderer* m : world->meshes()) {
        if (!m->isActiveAndEnabled()) continue;
        const SceneObject& o = m->sceneObject();
        uint64_t stamp = o.placementStamp();
        if (stamp != m->cachedStamp_) {
            m->cachedWorld_ = Mat4::trs(o.position(), o.rotation(), o.lossyScale());
            m->cachedStamp_ = stamp;
        }
        InstanceData inst{m->cachedWorld_ * localMatrix(*m), m->material(0), m->material(1), m->emission};
        const float* c = inst.model.m;
        Vec3 centre{c[12], c[13], c[14]};
        Vec3 axes{std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), std::sqrt(c[4] * c[4] + c[5] * c[5] + c[6] * c[6]),
                  std::sqrt(c[8] * c[8] + c[9] * c[9] + c[10] * c[10])};
        size_t p = static_cast<size_t>(m->mesh);
        float radius = boundingRadius(m->mesh, axes);
        bool seen = sphereSeen(frustum_, centre, radius);
        if (!m->castShadows) {
            if (seen) out.batches[p].instances.push_back(inst);
        } else if (seen) {
            seenCasters_[p].push_back(inst);
        } else if (out.shadowStrength > 0 && shadowSeen(frustum_, centre, radius, out.lightDirection)) {
            unseenCasters_[p].push_back(inst);
        }
    }
    for (size_t p = 0; p < out.batches.size(); ++p) {
        MeshBatch& b = out.batches[p];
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
        const ParticleStyle& s = particleStyle(e->kind);
        for (const Particle& p : e->particles()) {
            float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            ParticleInstance pi;
            pi.position = p.position;
            pi.size = lerp(s.sizeStart, s.sizeEnd, t) * p.sizeFactor * e->scale;
            pi.color = premultiplied(mix(s.colorStart, s.colorEnd, t), s.additive);
            pi.shape = static_cast<float>(s.shape);
            out.particles.push_back(pi);
        }
    }
    Vec3 eye = out.cameraPosition;
    std::sort(out.particles.begin(), out.particles.end(), [eye](const ParticleInstance& a, const ParticleInstance& b) {
        return (a.position - eye).lengthSquared() > (b.position - eye).lengthSquared();
    });
}

void FrameBuilder::buildWorldTexts(Scene& scene, FrameData& out) {
    const RenderWorld* world = scene.findSystem<RenderWorld>();
    if (!world || !font_) return;
    QuadPainter painter(out.worldText, font_);
    for (const WorldText* t : world->texts()) {
        if (!t->isActiveAndEnabled() || t->text.empty()) continue;
        painter.setPlane(t->sceneObject().transformPoint(t->offset), out.cameraRight, out.cameraUp);
        TextStyle style;
        style.size = t->size;
        style.color = t->color;
        style.outline = 0.3f * t->color.r + 0.59f * t->color.g + 0.11f * t->color.b > 0.6f ? 0.06f : 0.0f;
        painter.text(t->text, {}, {}, style, false);
    }
}

void FrameBuilder::buildScreens(Scene& scene, FrameData& out) {
    QuadPainter painter(out.screen, font_);
    paintWidgets(scene, out.canvas, painter, [&](std::string_view sprite, std::string_view object) {
        std::string key = std::string(object) + "/" + std::string(sprite);
        if (!warned_.insert(key).second) return;
        scene.services().log.write("Image on \"" + std::string(object) + "\": unknown sprite \"" +
                                   std::string(sprite) +
                                   "\" (known: rounded, circle, disc, ring, or none); drawn as a plain rectangle");
    });
}

}  // namespace hr
