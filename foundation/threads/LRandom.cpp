#include "foundation/threads/LRandom.h"

#include <windows.h>

#include <cstdlib>
#include <ctime>

namespace {

// The runtime's generator state is per thread; this flag tells whether this thread has seeded it.
thread_local bool t_seeded = false;

} // namespace

void SeedRandomForThread()
{
    unsigned int seed = static_cast<unsigned int>(std::time(nullptr)) ^
                        static_cast<unsigned int>(GetCurrentProcessId()) ^ static_cast<unsigned int>(GetTickCount()) ^
                        (static_cast<unsigned int>(GetCurrentThreadId()) << 18);
    std::srand(seed);
    t_seeded = true;
}

int RandomInt()
{
    if (!t_seeded)
        SeedRandomForThread();
    // The runtime's RAND_MAX is 32767; the mask keeps the range should another runtime differ.
    return std::rand() & 0x7FFF;
}

double RandomUnit()
{
    return RandomInt() * (1.0 / 32767.0);
}

int RandomBit()
{
    return (RandomInt() & 0x4000) ? 1 : 0;
}
