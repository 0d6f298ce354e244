// A library the probe links or opens, standing for a system library: memory
// it makes and drops is not the probe's.
#include <pthread.h>

#include <cstdlib>

namespace {

void *kept = nullptr;

void *dropInThread(void *)
{
    // Made and dropped on a thread of the library's own, so that no frame
    // of the probe is on the stack.
    void *volatile block = std::malloc(48);
    block = nullptr;
    return block;
}

}  // namespace

extern "C" void leaky_library_drop()
{
    pthread_t thread;
    if (pthread_create(&thread, nullptr, dropInThread, nullptr) == 0)
        pthread_join(thread, nullptr);
}

// Held by the library until exit: a leak only if its module is unmapped.
extern "C" void leaky_library_keep()
{
    kept = std::malloc(64);
}
