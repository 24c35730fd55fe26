// Sanitizer builds only: libraries are never unloaded. LeakSanitizer names the
// library a leak comes from when it reports, at exit; by then SDL has unloaded
// the X11 and GL libraries it opened (and the GL driver with them), so their
// leaks would show as addresses of this program and could not be told from
// ours. Kept loaded, they are named, and the suppressions (tests/app/lsan.supp)
// can leave out exactly those third-party libraries.
#include <dlfcn.h>

extern "C" int dlclose(void*) {
    return 0;
}
