// Shader sources, without the version header (ShaderHeader.h).
#pragma once

namespace hr::shaders {

// Shares the shader texts between files; const pointers are local to their source file by default,
// so Shaders.cpp must include these extern declarations to export its definitions.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace hr::shaders
