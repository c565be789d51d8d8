// FastCopy against memcpy at block sizes from 64 B to 256 MB, with the path FastCopy takes for each.
//   bench/fastcopy-bench.sh (ours beside glibc's, both with this program's streaming threshold), or
//   scripts/wine-exec.sh build/x64/bench/fastcopy_bench.exe [--peer-mbs=64:MBs,256:MBs,...]
//   scripts/wine-exec.sh build/x64/bench/fastcopy_bench.exe --threshold   (prints the threshold in KB)
// Each line: size, path (vector moves or streaming stores), FastCopy and the runtime's memcpy (Wine's) in
// MB/s and their ratio; with --peer-mbs (printed by bench/fastcopy_peer.c, glibc's memcpy timed natively
// the same way) also glibc's figure and FastCopy's ratio to it.
// Small blocks are copied many times per timed run (they stay in the cache, as in real use); blocks from
// the streaming threshold on are copied once per run, after a read pass over another block has evicted
// the cache, so that neither copy pays for the dirty lines the other left behind.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "BenchHarness.h"
#include "foundation/memory/LMemory.h"
#include "foundation/system/CpuFeatures.h"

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

int main(int argc, char** argv)
{
    // The peer must time the same sizes cold as this program does: --threshold prints where that begins.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--threshold") == 0) {
            DetectCpuFeatures();
            std::printf("%zu\n", FastCopyStreamingThreshold() >> 10);
            return 0;
        }
    // size -> glibc's MB/s, from --peer-mbs=size:MBs,...
    std::vector<std::pair<size_t, double>> peer;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--peer-mbs=", 11) == 0)
            for (const char* p = argv[i] + 11; *p;) {
                char* end = nullptr;
                const size_t size = std::strtoull(p, &end, 10);
                if (*end != ':')
                    break;
                const double mbs = std::strtod(end + 1, &end);
                peer.emplace_back(size, mbs);
                p = *end == ',' ? end + 1 : end;
            }
    auto peerAt = [&](size_t size) {
        for (auto& [s, mbs] : peer)
            if (s == size)
                return mbs;
        return 0.0;
    };
    DetectCpuFeatures();
    const CpuFeatureSet& cpu = QueryCpuFeatures();
    const size_t threshold = FastCopyStreamingThreshold();
    std::printf("SSE2: %s, AVX: %s; last-level cache %zu KB; streaming from %zu KB\n", cpu.sse2 ? "yes" : "no",
                cpu.avx ? "yes" : "no", QueryLastLevelCacheSize() >> 10, threshold >> 10);

    const size_t largest = size_t(256) << 20;
    const size_t scratchSize = size_t(64) << 20;
    void* rawSource = nullptr;
    void* rawDestination = nullptr;
    void* rawScratch = nullptr;
    unsigned char* source = AlignedBlock(largest, rawSource);
    unsigned char* destination = AlignedBlock(largest, rawDestination);
    unsigned char* scratch = AlignedBlock(scratchSize, rawScratch);
    if (!source || !destination || !scratch) {
        std::printf("cannot allocate the blocks\n");
        return 1;
    }
    for (size_t i = 0; i < largest; i += 4096)
        source[i] = static_cast<unsigned char>(i >> 12);
    auto evictCaches = [&] {
        unsigned int sum = 0;
        for (size_t i = 0; i < scratchSize; i += 64)
            sum += scratch[i];
        bench::KeepAlive(sum);
    };

    std::printf("\n%12s  %-9s %12s %12s %8s %12s %8s\n", "block", "path", "FastCopy", "memcpy", "ratio", "glibc",
                "ratio");
    double worst = 1e9, worstPeer = 1e9;
    for (size_t size = 64; size <= largest; size *= 4) {
        const bool streams = FastCopyStreams(destination, source, size);
        const bool large = size >= threshold;
        // About 256 MB of copying per run for small blocks; one copy per run for large ones.
        const size_t rounds = large ? 1 : std::max<size_t>(1, (size_t(256) << 20) / size);
        // The loops work on local copies, as a caller's loop does: through the captured references every
        // copy would first reload its addresses and size (the bytes stored may alias them).
        auto fastCopy = [&] {
            unsigned char* const out = destination;
            const unsigned char* const in = source;
            const size_t bytes = size;
            for (size_t i = 0; i < rounds; ++i)
                FastCopy(out, in, bytes);
            bench::KeepAlive(out[bytes - 1]);
        };
        auto plainCopy = [&] {
            unsigned char* const out = destination;
            const unsigned char* const in = source;
            const size_t bytes = size;
            for (size_t i = 0; i < rounds; ++i)
                std::memcpy(out, in, bytes);
            bench::KeepAlive(out[bytes - 1]);
        };
        auto timeOnce = [&](const std::function<void()>& body) {
            if (large)
                evictCaches();
            auto start = std::chrono::steady_clock::now();
            body();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        // The two copies alternate, so that load from other programs falls on both alike.
        fastCopy();
        plainCopy();
        const int runs = size >= (size_t(64) << 20) ? 11 : 21;
        std::vector<double> fastTimes, plainTimes;
        for (int i = 0; i < runs; ++i) {
            fastTimes.push_back(timeOnce(fastCopy));
            plainTimes.push_back(timeOnce(plainCopy));
        }
        std::sort(fastTimes.begin(), fastTimes.end());
        std::sort(plainTimes.begin(), plainTimes.end());
        const double bytes = double(size) * double(rounds);
        const double fast = bytes / fastTimes[runs / 2] / 1e6;
        const double plain = bytes / plainTimes[runs / 2] / 1e6;
        char label[32];
        if (size >= (size_t(1) << 20))
            std::snprintf(label, sizeof(label), "%zu MB", size >> 20);
        else if (size >= 1024)
            std::snprintf(label, sizeof(label), "%zu KB", size >> 10);
        else
            std::snprintf(label, sizeof(label), "%zu B", size);
        std::printf("%12s  %-9s %9.0f MB/s %9.0f MB/s %8.2f", label, streams ? "streaming" : "vector", fast, plain,
                    fast / plain);
        const double glibc = peerAt(size);
        if (glibc > 0) {
            std::printf(" %9.0f MB/s %8.2f", glibc, fast / glibc);
            worstPeer = std::min(worstPeer, fast / glibc);
        }
        std::printf("\n");
        std::fflush(stdout);
        worst = std::min(worst, fast / plain);
    }
    std::printf("\nlowest FastCopy / memcpy ratio: %.2f\n", worst);
    if (!peer.empty())
        std::printf("lowest FastCopy / glibc memcpy ratio: %.2f\n", worstPeer);
    LFree(rawScratch);
    LFree(rawSource);
    LFree(rawDestination);
    return 0;
}
