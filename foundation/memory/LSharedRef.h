#pragma once
// Reference-counted sharing. Counters are 32-bit and change only through interlocked operations, so
// holders on different threads may copy and release the same object concurrently.
#include "foundation/memory/LOwnership.h"

#include <windows.h>

// Interlocked counter operations on the 32-bit count of a shared object.
namespace SharedCount {
inline LONG Increment(volatile LONG& count)
{
    return InterlockedIncrement(&count);
}
inline LONG Decrement(volatile LONG& count)
{
    return InterlockedDecrement(&count);
}
// A count of 0 or less becomes 1, any other is incremented; returns the new count.
inline LONG Acquire(volatile LONG& count)
{
    for (;;) {
        const LONG seen = count;
        const LONG wanted = seen <= 0 ? 1 : seen + 1;
        if (InterlockedCompareExchange(&count, wanted, seen) == seen)
            return wanted;
    }
}
} // namespace SharedCount

// A holder of a shared T, whose count is the member refCount (a volatile LONG). The last release
// deletes the object.
template <typename T>
class SharedRef {
public:
    T* object = nullptr;

    SharedRef() = default;
    SharedRef(const SharedRef&) = delete;
    SharedRef& operator=(const SharedRef&) = delete;
    ~SharedRef() { Release(); }

    // Holds shared (releasing what was held before) and increments its count.
    void Copy(T* shared)
    {
        if (shared)
            SharedCount::Increment(shared->refCount);
        Release();
        object = shared;
    }
    // Holds shared, taking a count of 0 or less as a fresh object: its count becomes 1.
    void Acquire(T* shared)
    {
        if (shared)
            SharedCount::Acquire(shared->refCount);
        Release();
        object = shared;
    }
    // Decrements the count, deletes the object at 0, and clears the holder.
    void Release()
    {
        T* held = object;
        object = nullptr;
        if (held && SharedCount::Decrement(held->refCount) == 0)
            delete held;
    }
};

// A polymorphic object that keeps its own count and deletes itself when the last holder releases it.
class LCountedObject : public LObject {
public:
    volatile LONG refCount = 1;

    LONG AddRef() { return SharedCount::Increment(refCount); }
    // Interlocked decrement; at 0 the object deletes itself. Returns the new count.
    LONG Release()
    {
        const LONG left = SharedCount::Decrement(refCount);
        if (left == 0)
            delete this;
        return left;
    }
};
