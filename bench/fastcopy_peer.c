/* glibc's memcpy timed natively the way fastcopy_bench times FastCopy: blocks of 64 B to 256 MB, 64-byte
 * aligned, small blocks copied about 256 MB per run, blocks from the streaming threshold on once per run
 * after a read pass over a 64 MB block; median of 21 runs (11 from 64 MB). Prints the option that
 * fastcopy_bench takes, one size:MB/s pair a block:
 *   bench/fastcopy-bench.sh   (compiles this, runs it with fastcopy_bench's threshold, then the bench)
 * The threshold in KB, which fastcopy_bench prints with --threshold, decides which sizes are timed cold. It
 * must be given: with a threshold of its own the peer would time cold sizes that the bench times hot. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static int Compare(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static unsigned char* AlignedBlock(size_t size)
{
    unsigned char* raw = malloc(size + 64);
    if (!raw)
        return NULL;
    unsigned char* block = (unsigned char*)(((uintptr_t)raw + 63) & ~(uintptr_t)63);
    memset(block, 0x5A, size);
    return block;
}

/* Keeps the copies from being dropped; the size is read from a volatile so memcpy stays a call. */
static volatile unsigned char g_sink;
static volatile size_t g_sizeSeed;

int main(int argc, char** argv)
{
    if (argc < 2 || atol(argv[1]) <= 0) {
        fprintf(stderr, "usage: fastcopy_peer <threshold KB> (fastcopy_bench.exe --threshold prints it)\n");
        return 2;
    }
    const size_t threshold = (size_t)atol(argv[1]) << 10;
    const size_t largest = (size_t)256 << 20, scratchSize = (size_t)64 << 20;
    unsigned char* source = AlignedBlock(largest);
    unsigned char* destination = AlignedBlock(largest);
    unsigned char* scratch = AlignedBlock(scratchSize);
    if (!source || !destination || !scratch)
        return 1;
    printf("--peer-mbs=");
    for (size_t size = 64; size <= largest; size *= 4) {
        g_sizeSeed = size;
        const size_t n = g_sizeSeed;
        const int large = size >= threshold;
        const size_t rounds = large ? 1 : ((size_t)256 << 20) / size;
        const int runs = size >= ((size_t)64 << 20) ? 11 : 21;
        double times[21];
        memcpy(destination, source, n);
        for (int r = 0; r < runs; ++r) {
            if (large) {
                unsigned sum = 0;
                for (size_t i = 0; i < scratchSize; i += 64)
                    sum += scratch[i];
                g_sink = (unsigned char)sum;
            }
            const double start = Now();
            for (size_t i = 0; i < rounds; ++i)
                memcpy(destination, source, n);
            g_sink = destination[n - 1];
            times[r] = Now() - start;
        }
        qsort(times, (size_t)runs, sizeof(double), Compare);
        printf("%s%zu:%.0f", size == 64 ? "" : ",", size, (double)size * (double)rounds / times[runs / 2] / 1e6);
        fflush(stdout);
    }
    printf("\n");
    return 0;
}
