// FastCopy against memcpy: a 64 MB aligned block (the non-temporal path) and small blocks (plain copies).
//   scripts/wine-exec.sh build/x64/bench/fastcopy_bench.exe
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <cstring>

#include "BenchHarness.h"
#include "foundation/system/CpuFeatures.h"
#include "foundation/memory/LMemory.h"

namespace {

unsigned char* AlignedBlock(size_t size, void*& raw)
{
    raw = LMalloc(size + 64);
    if (!raw)
        return nullptr;
    uintptr_t address = (reinterpret_cast<uintptr_t>(raw) + 63) & ~static_cast<uintptr_t>(63);
    unsigned char* block = reinterpret_cast<unsigned char*>(address);
    std::memset(block, 0x5A, size);
    return block;
}

} // namespace

int main()
{
    DetectCpuFeatures();
    std::printf("SSE2: %s\n", g_CpuHasSse2 ? "yes" : "no");

    const size_t large = 64u << 20;
    void* rawSource = nullptr;
    void* rawDestination = nullptr;
    unsigned char* source = AlignedBlock(large, rawSource);
    unsigned char* destination = AlignedBlock(large, rawDestination);
    if (!source || !destination) {
        std::printf("cannot allocate the 64 MB blocks\n");
        return 1;
    }
    for (size_t i = 0; i < large; i += 4096)
        source[i] = static_cast<unsigned char>(i >> 12);

    // The two copies alternate, so that load from other programs on the machine falls on both alike, and
    // each starts from the same cache state: memcpy leaves megabytes of dirty destination lines in the
    // cache that the next copy would otherwise have to write back on its own time. A read pass over an
    // unrelated block, untimed, evicts them first.
    void* rawScratch = nullptr;
    unsigned char* scratch = AlignedBlock(large, rawScratch);
    if (!scratch) {
        std::printf("cannot allocate the scratch block\n");
        return 1;
    }
    auto evictCaches = [&] {
        unsigned int sum = 0;
        for (size_t i = 0; i < large; i += 64)
            sum += scratch[i];
        bench::KeepAlive(sum);
    };
    std::vector<double> fastTimes, plainTimes;
    auto timeOnce = [&](const std::function<void()>& body) {
        evictCaches();
        auto start = std::chrono::steady_clock::now();
        body();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    auto fastCopy = [&] {
        FastCopy(destination, source, large);
        bench::KeepAlive(destination[large - 1]);
    };
    auto plainCopy = [&] {
        std::memcpy(destination, source, large);
        bench::KeepAlive(destination[large - 1]);
    };
    fastCopy();
    plainCopy();
    for (int i = 0; i < 41; ++i) {
        fastTimes.push_back(timeOnce(fastCopy));
        plainTimes.push_back(timeOnce(plainCopy));
    }
    LFree(rawScratch);
    std::sort(fastTimes.begin(), fastTimes.end());
    std::sort(plainTimes.begin(), plainTimes.end());
    double fast = fastTimes[fastTimes.size() / 2];
    double plain = plainTimes[plainTimes.size() / 2];
    std::printf("%-40s %10.3f ms  %9.1f MB/s\n", "FastCopy 64 MB aligned", fast, large / (fast * 1000.0));
    std::printf("%-40s %10.3f ms  %9.1f MB/s\n", "memcpy   64 MB aligned", plain, large / (plain * 1000.0));
    std::printf("FastCopy / memcpy on 64 MB (medians of 41 alternating runs): %.2f\n", fast / plain);

    // Small blocks: many copies per timed call so the clock resolution does not dominate.
    const size_t sizes[] = {64, 1000, 4096, 65536};
    for (size_t size : sizes) {
        const int rounds = static_cast<int>((64u << 20) / size);
        char name[64];
        std::snprintf(name, sizeof(name), "FastCopy %zu B x %d", size, rounds);
        bench::Report(name, 9, static_cast<double>(size) * rounds, [&] {
            for (int i = 0; i < rounds; ++i)
                FastCopy(destination + (i & 63) * 16, source, size);
            bench::KeepAlive(destination[0]);
        });
        std::snprintf(name, sizeof(name), "memcpy   %zu B x %d", size, rounds);
        bench::Report(name, 9, static_cast<double>(size) * rounds, [&] {
            for (int i = 0; i < rounds; ++i)
                std::memcpy(destination + (i & 63) * 16, source, size);
            bench::KeepAlive(destination[0]);
        });
    }
    LFree(rawSource);
    LFree(rawDestination);
    return 0;
}
