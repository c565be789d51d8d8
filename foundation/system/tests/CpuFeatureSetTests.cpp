#include <gtest/gtest.h>

#include "foundation/system/CpuFeatures.h"

TEST(CpuFeatureSetTest, AgreesWithTheStartUpGlobalsAndIsConsistent)
{
    DetectCpuFeatures();
    const CpuFeatureSet& cpu = QueryCpuFeatures();
    EXPECT_EQ(&cpu, &QueryCpuFeatures()); // detected once
    EXPECT_EQ(cpu.sse2, g_CpuHasSse2);
#if defined(__x86_64__)
    EXPECT_TRUE(cpu.sse2);
#endif
    // Every later extension builds on the earlier ones.
    if (cpu.avx2) {
        EXPECT_TRUE(cpu.avx);
    }
    if (cpu.avx512bw) {
        EXPECT_TRUE(cpu.avx);
    }
    if (cpu.sse41) {
        EXPECT_TRUE(cpu.ssse3);
    }
    if (cpu.ssse3 || cpu.pclmul) {
        EXPECT_TRUE(cpu.sse2);
    }
    // A reported cache is at least a level-one size and fits a 32-bit count.
    size_t cache = QueryLastLevelCacheSize();
    if (cache) {
        EXPECT_GE(cache, size_t(16) << 10);
        EXPECT_LE(uint64_t(cache), 0xFFFFFFFFull);
    }
}
