// A small timing harness for the benchmark programs: runs a function a number of times,
// reports the median wall time, and keeps results alive so the optimiser cannot drop the work.
#pragma once

#include "setup/ComponentLookupHook.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace bench {

// The codecs find the components a benchmark registers as the program finds them: through setup's
// look-up, installed before main as the shell installs it at start-up.
inline const bool kComponentLookupInstalled = (InstallSetupComponentLookupWithoutDownloads(), true);

// Median of `repetitions` timed calls of `body`, in milliseconds, each after an untimed call of `prepare`
// (for work that changes its input, such as blending into an image). One untimed warm-up call first.
inline double MedianMs(int repetitions, const std::function<void()>& prepare, const std::function<void()>& body)
{
    prepare();
    body();
    std::vector<double> times;
    times.reserve(repetitions);
    for (int i = 0; i < repetitions; ++i) {
        prepare();
        auto start = std::chrono::steady_clock::now();
        body();
        auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The shortest of `repetitions` timed calls of `body`, in milliseconds, each after an untimed call of
// `prepare`, for comparing with a peer whose figure is its best run. One untimed warm-up call first.
inline double BestMs(int repetitions, const std::function<void()>& prepare, const std::function<void()>& body)
{
    prepare();
    body();
    double best = 0;
    for (int i = 0; i < repetitions; ++i) {
        prepare();
        auto start = std::chrono::steady_clock::now();
        body();
        auto end = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        if (i == 0 || ms < best)
            best = ms;
    }
    return best;
}

inline double BestMs(int repetitions, const std::function<void()>& body)
{
    return BestMs(
            repetitions, [] {}, body);
}

// The same without preparation.
inline double MedianMs(int repetitions, const std::function<void()>& body)
{
    return MedianMs(
            repetitions, [] {}, body);
}

// Times `body` and prints one line: name, median and, when bytes > 0, throughput.
inline double Report(const char* name, int repetitions, double bytes, const std::function<void()>& body)
{
    double ms = MedianMs(repetitions, body);
    if (bytes > 0)
        std::printf("%-40s %10.3f ms  %9.1f MB/s\n", name, ms, bytes / (ms * 1000.0));
    else
        std::printf("%-40s %10.3f ms\n", name, ms);
    std::fflush(stdout);
    return ms;
}

// Prints one line: name, throughput in megapixels per second for `megapixels` of work done in `ms`,
// and the time itself.
inline void PrintMegapixelRate(const char* name, double megapixels, double ms)
{
    std::printf("%-32s %9.1f Mpixel/s  %8.2f ms\n", name, megapixels / (ms / 1000.0), ms);
    std::fflush(stdout);
}

// Keeps a value observable so the computation that produced it is not optimised away.
template <typename T>
inline void KeepAlive(const T& value)
{
    asm volatile("" : : "g"(&value) : "memory");
}

// The number given on the command line as "name=value" (for example "--peer-ms=T"), or 0.
inline double Option(int argc, char** argv, const char* name)
{
    const size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            return std::atof(argv[i] + length + 1);
    return 0;
}

// Ends a result line with the peer's time and the ratio peer / ours when the peer was timed.
inline void EndLineWithPeer(const char* peerName, double peerMs, double ms)
{
    if (peerMs > 0)
        std::printf("  %s %9.1f ms  %s / ours %.2f", peerName, peerMs, peerName, peerMs / ms);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace bench
