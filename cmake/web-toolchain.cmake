# The browser build: Debian's emscripten, finding libraries only in the browser prefix that
# scripts/web-libs.sh fills (HR_WEB_PREFIX), never the machine's own.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT HR_WEB_PREFIX)
  set(HR_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/web-libs/prefix")
endif()
get_filename_component(HR_WEB_PREFIX "${HR_WEB_PREFIX}" ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${HR_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "/")
set(ENV{PKG_CONFIG_LIBDIR} "${HR_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Node 20 cannot fetch the .wasm of this emscripten's output from a file.
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch" CACHE STRING "" FORCE)
# emcc's JavaScript steps at link time find their node modules through NODE_PATH.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
