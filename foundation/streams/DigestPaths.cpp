#include "foundation/streams/DigestPaths.h"

#include "foundation/system/CpuFeatures.h"

#include <atomic>

namespace {

std::atomic<bool> g_portableOnly{false};

} // namespace

bool Crc32UsesCarrylessMultiply()
{
    const CpuFeatureSet& cpu = QueryCpuFeatures();
    return cpu.pclmul && cpu.sse2 && !g_portableOnly.load(std::memory_order_relaxed);
}

bool Sha256UsesShaInstructions()
{
    const CpuFeatureSet& cpu = QueryCpuFeatures();
    return cpu.sha && cpu.ssse3 && cpu.sse41 && !g_portableOnly.load(std::memory_order_relaxed);
}

bool Sha1UsesShaInstructions()
{
    return Sha256UsesShaInstructions();
}

bool ForcePortableDigestsForTesting(bool portable)
{
    return g_portableOnly.exchange(portable);
}
