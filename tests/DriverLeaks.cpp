// Mesa's software driver keeps a few allocations made once per process until exit, and
// unloads itself before the leak check, so its frames read as an unknown module. Keeping it
// mapped lets the leak checker name it, and this list leaves its allocations out, with the
// D-Bus connection SDL keeps under X until SDL_Quit. Only those libraries' own allocations
// are skipped: a leak of ours through GL or SDL still shows, its first frames being ours.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libdbus-1.so\n";
}

namespace {
struct KeepDriverMapped {
    KeepDriverMapped() {
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so",
                                 "/usr/lib/dri/swrast_dri.so"})
            if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) break;
    }
} keepDriverMapped;
}  // namespace
