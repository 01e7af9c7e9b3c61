// The first lines of every shader. The shader sources keep to what GLSL 3.30 core and
// GLSL ES 3.00 share, so the browser's WebGL 2 build swaps only this header.
#pragma once

namespace hr {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace hr
