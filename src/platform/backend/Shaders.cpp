/*
 * Holds the GLSL text of five programs, each a vertex and a fragment source joined by out and in
 * variables that must match in name and type. The vertex sources fix their attribute locations, so
 * the buffers feeding them must use the same numbers, and SceneRenderer sets uniforms by name, so
 * a rename has to be made in both places. The mesh and shadow programs depend on each other: the
 * shadow pass stores depth under uLightViewProjection, and the mesh pass transforms its points by
 * the same matrix to compare with it.
 */
#include "platform/backend/Shaders.h"

namespace hr::shaders {

// Instanced meshes: per-vertex position, normal and part; per-instance matrix and colours.
// The faces are flat and the sun is one direction, so light and fog are worked out per
// vertex; only the shadow is looked up per pixel (this keeps software rendering fast).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aPart;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor0;
layout(location = 8) in vec4 iColor1;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSky;
uniform vec3 uZenith;
uniform vec3 uCamera;
uniform vec2 uFog;
out vec3 vBase;
out vec3 vDirect;
out vec3 vShadow;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // R * S^-1 * n: the normal under a scale that differs per axis.
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-8))));
    vec3 albedo = mix(iColor0.rgb, iColor1.rgb, aPart);

    vec3 skyLight = mix(vec3(1.0), uZenith, 0.3);
    vec3 groundLight = vec3(0.78, 0.74, 0.66);
    vec3 ambient = albedo * uAmbient * mix(groundLight, skyLight, n.y * 0.5 + 0.5) + iEmission.rgb;
    float facing = max(dot(n, -uLightDirection), 0.0);
    // The fog is mixed in here, so the pixel only adds the sunlight its shadow lets through:
    // two colours to carry rather than two and a fog share.
    float fog = clamp((distance(world.xyz, uCamera) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    vBase = mix(ambient, uSky, fog);
    vDirect = albedo * uLightColor * (facing * (1.0 - fog));

    // Looked up a little off the surface, and nearer the sun where it grazes the surface,
    // so faces do not shadow themselves.
    vec4 lifted = vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    vShadow = (uLightViewProjection * lifted).xyz * 0.5 + 0.5;
    vShadow.z -= mix(0.0008, 0.0002, facing);
    gl_Position = uViewProjection * world;
}
)";

// A point outside the map keeps sun at 1, so it counts as lit instead of reading a clamped edge
// texel. Inside, texture() returns the share of the filter that passes the depth comparison: with
// a strength of 0.6 and half of it passing, sun is 1 - 0.6 * 0.5 = 0.7. Only vDirect is scaled, so
// ambient light, emission and fog stay the same in shadow.
const char* const kMeshFragment = R"(
in vec3 vBase;
in vec3 vDirect;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
layout(location = 0) out vec4 fragColor;

void main() {
    // One comparison, filtered by the hardware across four texels: a soft edge.
    float sun = 1.0;
    vec3 p = vShadow;
    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0)
        sun = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, p));
    fragColor = vec4(vBase + vDirect * sun, 1.0);
}
)";

// The position and matrix locations equal those of kMeshVertex, so one vertex layout can serve
// both programs. The model and light transforms must also stay the same as there, or shadows drift
// away from their casters; only the lift along the normal and the depth bias are left to the mesh
// pass.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// The shadow framebuffer has no colour buffer and depth comes from gl_Position, so there is
// nothing to write. The empty main stays because WebGL 2 links no program without a fragment
// shader.
const char* const kShadowFragment = R"(
void main() {}
)";

// Camera-facing squares; colour is premultiplied, so one pass both covers and adds light.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iShape;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
flat out int vShape;
void main() {
    vec3 p = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (iPositionSize.w * 0.5);
    gl_Position = uViewProjection * vec4(p, 1.0);
    vCorner = aCorner;
    vColor = iColor;
    vShape = int(iShape + 0.5);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
flat in int vShape;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a;
    vec4 c = vColor;
    if (vShape == 1) {          // a disc: hard edge, darker rim
        a = 1.0 - smoothstep(0.86, 1.0, r);
        c.rgb *= mix(1.0, 0.72, smoothstep(0.62, 0.72, r));
    } else if (vShape == 2) {   // a four-pointed star
        float arms = max(1.0 - abs(vCorner.x * vCorner.y) * 14.0 - r * 0.85, 0.0);
        a = clamp(arms * 1.6 + (1.0 - smoothstep(0.0, 0.35, r)), 0.0, 1.0);
    } else if (vShape == 3) {   // a tongue of flame: round below, pointed above, a hot core
        float up = clamp(vCorner.y * 0.5 + 0.5, 0.0, 1.0);
        float d = length(vec2(vCorner.x / mix(0.8, 0.12, up * up), (vCorner.y + 0.2) / 0.9));
        a = 1.0 - smoothstep(0.55, 1.0, d);
        c.rgb += vec3(0.35, 0.3, 0.15) * c.a * (1.0 - smoothstep(0.0, 0.55, d));
    } else {                    // a soft puff
        a = 1.0 - smoothstep(0.2, 1.0, r);
        a *= a;
    }
    if (a <= 0.003) discard;
    fragColor = c * a;
}
)";

// The sky behind everything: the horizon's colour (the fog's) rising to the zenith's. One
// triangle over the whole picture; each pixel's view ray gives its height in the sky.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray is normalized per pixel, since interpolating unit vectors would bend the gradient. Note
// that uTan.x scales the vertical axis and uTan.y the horizontal one. Rays at or below ray.y = 0
// take the plain horizon colour, 0.35 gives an even mix, and from 0.7 up, about 44 degrees, it is
// all zenith.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uUp;
uniform vec3 uRight;
uniform vec2 uTan;
uniform vec3 uHorizon;
uniform vec3 uZenith;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 ray = normalize(uForward + uUp * (vNdc.y * uTan.x) + uRight * (vNdc.x * uTan.y));
    float t = smoothstep(0.0, 0.7, ray.y);
    fragColor = vec4(mix(uHorizon, uZenith, t), 1.0);
}
)";

// Screen shapes and text (canvas pixels), and world texts (world units).
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vParams;
void main() {
    gl_Position = uTransform * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
}
)";

// vParams.x picks the kind, which decides what the rest means: for text (3), y is the outline's
// width and z the edge, both in atlas values; for shapes, yz is the half size and w the radius.
// Shape distances d are negative inside, and the faceted corners must stay clockwise for that to
// hold. Text lays its fill over a black outline and divides by a because blending multiplies by it
// again: fill 0.5 over outline 0.6 gives a = 0.8 and colour times 0.625. The 1e-4 floors keep
// smoothstep's two edges apart where fwidth is zero.
const char* const kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vParams;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;

float roundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    int kind = int(vParams.x + 0.5);
    vec4 c = vColor;
    if (kind == 0) {
        fragColor = c;
        return;
    }
    if (kind == 3) {
        float d = texture(uAtlas, vUv).r;
        float edge = vParams.z;
        float w = max(fwidth(d) * 0.6, 1e-4);
        float fill = smoothstep(edge - w, edge + w, d) * c.a;
        float outline = vParams.y > 0.0 ? smoothstep(edge - vParams.y - w, edge - vParams.y + w, d) * 0.6 * c.a : 0.0;
        float a = fill + outline * (1.0 - fill);
        if (a <= 0.003) discard;
        fragColor = vec4(c.rgb * (fill / a), a);
        return;
    }
    float aa = max(fwidth(vUv.x), 1e-4);
    float radius = vParams.w;
    float d = roundedBox(vUv, vParams.yz, radius);
    vec2 q = vUv / radius;  // -1..1 across the shorter side
    if (kind == 6) {            // banded: a squat block crossed by two darker bands, lit on top
        d = roundedBox(vUv, vec2(vParams.y, vParams.z * 0.72), 0.22 * radius);
        float band = 1.0 - smoothstep(0.07, 0.07 + aa / radius, abs(abs(q.x) - 0.42));
        c.rgb *= mix(1.0, 0.62, band);
        c.rgb *= mix(1.0, 1.18, smoothstep(0.35, 0.55, q.y));
    } else if (kind == 7) {     // faceted: a cut stone, flat top and pointed bottom, lighter crown
        const vec2 corner[5] = vec2[5](vec2(-0.55, 0.62), vec2(0.55, 0.62), vec2(0.95, 0.2), vec2(0.0, -0.9),
                                       vec2(-0.95, 0.2));
        d = -1e9;
        for (int i = 0; i < 5; ++i) {
            vec2 e = corner[(i + 1) % 5] - corner[i];
            d = max(d, dot(q - corner[i], normalize(vec2(-e.y, e.x))));
        }
        d *= radius;
        float crown = step(0.2, q.y);
        float table = crown * step(abs(q.x), 0.32);
        c.rgb *= mix(mix(0.78, 1.0, step(0.0, q.x)), 1.2, crown);
        c.rgb = mix(c.rgb, vec3(1.0), 0.35 * table);
    }
    float a = 1.0 - smoothstep(-aa, aa, d);
    if (kind == 4) {            // a disc: darker rim, light spot
        c.rgb *= mix(1.0, 0.7, smoothstep(-0.2 * radius - aa, -0.2 * radius + aa, d));
        c.rgb += vec3(0.25) * (1.0 - smoothstep(0.0, 0.45 * radius, length(vUv + vec2(0.25, -0.3) * radius)));
    } else if (kind == 5) {     // a ring
        a *= smoothstep(-aa, aa, d + 0.2 * radius);
    }
    if (a <= 0.003) discard;
    fragColor = vec4(c.rgb, c.a * a);
}
)";

}  // namespace hr::shaders
