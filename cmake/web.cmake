# The browser build (preset "web", cmake/web-toolchain.cmake): settings every target shares.
# The content loaders throw and catch, so exceptions stay on (emscripten drops them by default).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# This emscripten's libc++ has only the experimental coroutine header (platform/scene/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Header-only libraries copied from their Debian packages by scripts/web-libs.sh (stb).
include_directories(SYSTEM ${HR_WEB_PREFIX}/include)
set(HR_BENCH OFF CACHE BOOL "" FORCE)
