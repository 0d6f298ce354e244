// What the leak check at exit judges (exit_leak_check.sh): MODE is
//   own       the probe's own new, never freed;
//   library   memory that a library makes and drops;
//   status    the same, with the probe's own exit code 3;
//   unloaded  memory that a library keeps, the library (LIBRARY, one the
//             probe does not link) opened and closed.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <thread>

extern "C" void leaky_library_drop();

namespace {

[[gnu::noinline]] void dropOwn()
{
    static_cast<void>(new int[8]{});
}

}  // namespace

int main(int argc, char *argv[])
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "own") == 0) {
        // On a thread of its own, which ends before exit: no stack of a
        // live thread still holds the address.
        std::thread(dropOwn).join();
        return 0;
    }
    if (std::strcmp(mode, "library") == 0 || std::strcmp(mode, "status") == 0) {
        leaky_library_drop();
        return mode[0] == 's' ? 3 : 0;
    }
    if (std::strcmp(mode, "unloaded") == 0 && argc > 2) {
        void *library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
        auto keep = library ? reinterpret_cast<void (*)()>(dlsym(library, "leaky_library_keep")) : nullptr;
        if (!keep) {
            std::fprintf(stderr, "leak_probe: %s\n", dlerror());
            return 2;
        }
        keep();
        dlclose(library);
        return 0;
    }
    std::fprintf(stderr, "usage: leak_probe own|library|status|unloaded LIBRARY\n");
    return 2;
}
