#include <windows.h>

#include "codecs/FfmpegLibrary.h"
#include "foundation/memory/LMemory.h"

int FfmpegLockCallback(void** mutex, int operation)
{
    if (!mutex)
        return 0;
    auto* lock = static_cast<CRITICAL_SECTION*>(*mutex);
    switch (operation) {
    case 0:
        lock = static_cast<CRITICAL_SECTION*>(LMalloc(sizeof(CRITICAL_SECTION)));
        if (lock)
            InitializeCriticalSection(lock);
        *mutex = lock;
        break;
    case 1:
        if (lock)
            EnterCriticalSection(lock);
        break;
    case 2:
        if (lock)
            LeaveCriticalSection(lock);
        break;
    case 3:
        if (lock) {
            DeleteCriticalSection(lock);
            LFree(lock);
        }
        *mutex = nullptr;
        break;
    default:
        break;
    }
    return 0;
}
