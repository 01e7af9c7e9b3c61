#include "platform/backend/SceneRenderer.h"

#include <array>

#include "platform/backend/GlApi.h"
#include "platform/backend/GlMeshSet.h"
#include "platform/backend/GlProgram.h"
#include "platform/backend/GlStreams.h"
#include "platform/backend/Shaders.h"
#include "platform/backend/ShadowMap.h"
#include "platform/render/Font.h"
#include "platform/render/FrameBuilder.h"

namespace hr {

namespace {
// Every program is built above; the driver may free what it keeps for compiling (a software
// driver holds its built-in functions, a few megabytes). Another compile brings it back.
void releaseShaderCompiler() {
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) return;
#endif
    glReleaseShaderCompiler();
}
}  // namespace

struct SceneRenderer::Parts {
    GlProgram mesh, shadow, particle, quad, sky;
    GlMeshSet meshes;
    ShadowMap shadowMap{FrameBuilder::kShadowMapSize};
    GlQuadStream quads;
    GlParticleStream particles;
    unsigned atlas = 0;
    unsigned skyVao = 0;  // the sky's triangle has no attributes, but GL wants a vertex array
};

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    if (parts_ && parts_->atlas) glDeleteTextures(1, &parts_->atlas);
    if (parts_ && parts_->skyVao) glDeleteVertexArrays(1, &parts_->skyVao);
}

std::unique_ptr<SceneRenderer> SceneRenderer::create(const Font* font, std::string& error) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    r->parts_ = std::make_unique<Parts>();
    Parts& p = *r->parts_;
    if (!p.mesh.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !p.shadow.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !p.particle.build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
        !p.quad.build("quad", shaders::kQuadVertex, shaders::kQuadFragment, error) ||
        !p.sky.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error))
        return nullptr;
    releaseShaderCompiler();
    glGenVertexArrays(1, &p.skyVao);

    glGenTextures(1, &p.atlas);
    glBindTexture(GL_TEXTURE_2D, p.atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->atlasWidth(), font->atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font->atlas().data());
    else {
        const unsigned char empty = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "setting up the renderer failed with GL error " + std::to_string(e);
        return nullptr;
    }
    return r;
}

namespace {
// The ground plane goes last, so where grass, vehicles and buildings stand on it the depth test
// turns its pixels away before they are shaded; the order changes no pixel, only the cost.
constexpr size_t kPlaneSlot = static_cast<size_t>(Primitive::Plane);
constexpr std::array<size_t, kMeshSlotCount> kDrawOrder = [] {
    std::array<size_t, kMeshSlotCount> order{};
    size_t n = 0;
    for (size_t i = 0; i < kMaxShapes; ++i)
        if (i != kPlaneSlot) order[n++] = i;
    order[n++] = kCoarseCylinderSlot;
    order[n++] = kPlaneSlot;
    order[n++] = kMediumPlaneSlot;
    order[n] = kCoarsePlaneSlot;
    return order;
}();

void usePicture(PixelRect picture, int targetHeight) {
    int y = targetHeight - picture.y - picture.height;  // GL counts rows from the bottom
    glViewport(picture.x, y, picture.width, picture.height);
    glScissor(picture.x, y, picture.width, picture.height);
    glEnable(GL_SCISSOR_TEST);
}
}  // namespace

RenderStats SceneRenderer::draw(const FrameData& f, PixelRect picture, int targetHeight) {
    RenderStats stats = drawWorld(f, picture, targetHeight);
    stats.drawCalls += drawScreens(f, picture, targetHeight);
    return stats;
}

RenderStats SceneRenderer::drawWorld(const FrameData& f, PixelRect picture, int targetHeight) {
    RenderStats stats;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (f.hasCamera) {
        uploadMeshes(f, stats);
        drawShadowPass(f, stats);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    usePicture(picture, targetHeight);
    glClearColor(f.sky.r, f.sky.g, f.sky.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (f.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        drawOpaquePass(f, stats);
        drawSkyPass(f, stats);
        drawSeeThroughPass(f, stats);
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return stats;
}

void SceneRenderer::uploadMeshes(const FrameData& f, RenderStats& stats) {
    Parts& p = *parts_;
    for (size_t i = 0; i < kMeshSlotCount; ++i) {
        const MeshBatch& b = f.batches[i];
        p.meshes.upload(i, b);
        stats.instances += b.seen();
        stats.triangles += b.seen() * p.meshes.triangles(i);
    }
}

// Casters into the sun's depth map. Only their far sides go in (the faces turned towards the
// sun are culled), so lit faces never shadow themselves.
void SceneRenderer::drawShadowPass(const FrameData& f, RenderStats& stats) {
    Parts& p = *parts_;
    p.shadowMap.beginPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // see the note at the opaque meshes
    glCullFace(GL_FRONT);
    if (f.shadowStrength > 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        p.shadow.use();
        p.shadow.set("uLightViewProjection", f.lightViewProjection);
        for (size_t i = 0; i < kMeshSlotCount; ++i) {
            stats.drawCalls += p.meshes.draw(i, f.batches[i].firstCaster(), f.batches[i].casters());
            stats.shadowTriangles += f.batches[i].casters() * p.meshes.triangles(i);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glDisable(GL_CULL_FACE);
}

// Opaque meshes, lit and shadowed. The world's +z runs away from the eye while GL's view looks
// down -z, so the picture is mirrored once and outward faces wind clockwise on screen.
void SceneRenderer::drawOpaquePass(const FrameData& f, RenderStats& stats) {
    Parts& p = *parts_;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    p.mesh.use();
    p.mesh.set("uViewProjection", f.viewProjection);
    p.mesh.set("uLightViewProjection", f.lightViewProjection);
    p.shadowMap.bindTexture(1);
    p.mesh.set("uShadowMap", 1);
    p.mesh.set("uShadowStrength", f.shadowStrength);
    p.mesh.set("uShadowNormalOffset", 1.5f * f.shadowTexelWorld);
    p.mesh.set("uLightDirection", f.lightDirection);
    p.mesh.set("uLightColor", Vec3{f.lightColor.r, f.lightColor.g, f.lightColor.b});
    p.mesh.set("uAmbient", f.ambient);
    p.mesh.set("uSky", Vec3{f.sky.r, f.sky.g, f.sky.b});
    p.mesh.set("uZenith", Vec3{f.zenith.r, f.zenith.g, f.zenith.b});
    p.mesh.set("uCamera", f.cameraPosition);
    p.mesh.set("uFog", Vec2{f.fogStart, f.fogEnd});
    for (size_t slot : kDrawOrder) stats.drawCalls += p.meshes.draw(slot, 0, f.batches[slot].seen());
    glDisable(GL_CULL_FACE);
}

// The sky after the meshes, at the far plane: only the pixels nothing covers pay for its
// gradient.
void SceneRenderer::drawSkyPass(const FrameData& f, RenderStats& stats) {
    Parts& p = *parts_;
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    p.sky.use();
    p.sky.set("uForward", f.cameraForward);
    p.sky.set("uUp", f.cameraUp);
    p.sky.set("uRight", f.cameraRight);
    p.sky.set("uTan", f.viewTan);
    p.sky.set("uHorizon", Vec3{f.sky.r, f.sky.g, f.sky.b});
    p.sky.set("uZenith", Vec3{f.zenith.r, f.zenith.g, f.zenith.b});
    glBindVertexArray(p.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthFunc(GL_LESS);
}

// See-through things, world texts then particles: tested against the meshes, never hiding
// each other.
void SceneRenderer::drawSeeThroughPass(const FrameData& f, RenderStats& stats) {
    Parts& p = *parts_;
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p.atlas);
    if (!f.worldText.empty()) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        p.quad.use();
        p.quad.set("uTransform", f.viewProjection);
        p.quad.set("uAtlas", 0);
        stats.drawCalls += p.quads.draw(f.worldText);
    }
    if (!f.particles.empty()) {
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        p.particle.use();
        p.particle.set("uViewProjection", f.viewProjection);
        p.particle.set("uRight", f.cameraRight);
        p.particle.set("uUp", f.cameraUp);
        stats.drawCalls += p.particles.draw(f.particles);
        stats.particles = f.particles.size();
    }
    glDepthMask(GL_TRUE);
}

// The screens, in canvas pixels over everything.
int SceneRenderer::drawScreens(const FrameData& f, PixelRect picture, int targetHeight) {
    Parts& p = *parts_;
    int drawCalls = 0;
    usePicture(picture, targetHeight);
    glDisable(GL_DEPTH_TEST);
    if (!f.screen.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, p.atlas);
        p.quad.use();
        p.quad.set("uTransform", Mat4::orthographic(0, f.canvas.x, 0, f.canvas.y, -1, 1));
        p.quad.set("uAtlas", 0);
        drawCalls += p.quads.draw(f.screen);
    }
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return drawCalls;
}

}  // namespace hr
