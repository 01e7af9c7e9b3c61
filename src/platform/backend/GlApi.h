// The OpenGL entry points: libepoxy's loader on the desktop, the browser's WebGL 2 (as
// OpenGL ES 3) in the web build. The renderer uses only what both have.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
