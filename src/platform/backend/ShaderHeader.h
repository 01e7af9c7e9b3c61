// The first lines of every shader. The shader sources keep to what GLSL 3.30 core and
// GLSL ES 3.00 share, so an OpenGL ES 3 or WebGL 2 build swaps only this header for
// "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n".
#pragma once

namespace hr {

inline constexpr const char* kShaderHeader = "#version 330 core\n";

}  // namespace hr
