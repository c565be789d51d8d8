#include "foundation/threads/OwnedWorker.h"

#include "foundation/threads/LThread.h"

void DeleteOwnedWorker(LThread*& worker)
{
    LThread* held = worker;
    worker = nullptr;
    delete held;
}
