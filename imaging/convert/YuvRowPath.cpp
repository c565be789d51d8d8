#include "imaging/convert/YuvRowPath.h"

#include <atomic>

#include "foundation/system/CpuFeatures.h"

namespace {

// -1 while no path is forced.
std::atomic<int32_t> g_forcedPath{-1};

} // namespace

bool CanRunYuvRowPath(YuvRowPath path)
{
    switch (path) {
    case YuvRowPath::Plain:
        return true;
    case YuvRowPath::Sse2:
#if defined(__x86_64__)
        return true; // part of the 64-bit instruction set
#else
        return QueryCpuFeatures().sse2;
#endif
    case YuvRowPath::Avx2:
        return QueryCpuFeatures().avx2;
    }
    return false;
}

YuvRowPath GetYuvRowPath()
{
    const int32_t forced = g_forcedPath.load(std::memory_order_relaxed);
    if (forced >= 0)
        return YuvRowPath(forced);
    if (CanRunYuvRowPath(YuvRowPath::Avx2))
        return YuvRowPath::Avx2;
    return CanRunYuvRowPath(YuvRowPath::Sse2) ? YuvRowPath::Sse2 : YuvRowPath::Plain;
}

bool ForceYuvRowPath(YuvRowPath path)
{
    if (!CanRunYuvRowPath(path))
        return false;
    g_forcedPath.store(int32_t(path), std::memory_order_relaxed);
    return true;
}

void StopForcingYuvRowPath()
{
    g_forcedPath.store(-1, std::memory_order_relaxed);
}
