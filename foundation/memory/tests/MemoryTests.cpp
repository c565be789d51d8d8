#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "testsupport/RecordingFaultHooks.h"
#include "foundation/system/CpuFeatures.h"
#include "foundation/memory/LMemory.h"

namespace {

uint64_t g_fakeAvailable = 0;
uint64_t FakeAvailable()
{
    return g_fakeAvailable;
}

// Installs a fixed answer for the available memory that AllocateChecked sees.
class AvailableMemoryFixture : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetAvailableMemoryQueryForTesting(FakeAvailable); }
    void TearDown() override { SetAvailableMemoryQueryForTesting(m_previous); }
    AvailableMemoryQuery m_previous = nullptr;
    RecordingFaultHooks m_hooks;
};

// More than 32 bits: refused in the 64-bit build, never truncated into a small block.
constexpr size_t kOversize = sizeof(size_t) > 4 ? static_cast<size_t>(0x100000010ull) : static_cast<size_t>(-1);

} // namespace

TEST(LMallocTest, AllocatesWithoutReporting)
{
    RecordingFaultHooks hooks;
    void* block = LMalloc(100);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, 100);
    LFree(block);
    LFree(nullptr);
    EXPECT_EQ(hooks.allocationFailures, 0);
}

TEST(LMallocTest, FailureIsReportedOnceAndReturnsNull)
{
    RecordingFaultHooks hooks;
    EXPECT_EQ(LMalloc(kOversize), nullptr);
    EXPECT_EQ(hooks.allocationFailures, 1);
}

TEST(LMallocTest, FailedNewYieldsNullAndIsReported)
{
    RecordingFaultHooks hooks;
    // An array whose byte size passes 4 GB: operator new[] forwards to LMalloc, which refuses it.
    size_t count = kOversize / 8;
    double* values = new double[count];
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(hooks.allocationFailures, 1);
    std::vector<int>* ok = new std::vector<int>(3, 7);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ((*ok)[2], 7);
    delete ok;
    EXPECT_EQ(::operator new(kOversize, std::nothrow), nullptr);
    EXPECT_EQ(hooks.allocationFailures, 2);
}

namespace {

// Sees every request and refuses those above 1,000 bytes.
std::vector<size_t>* g_observedSizes = nullptr;
bool RefuseAboveAThousand(size_t size)
{
    if (g_observedSizes)
        g_observedSizes->push_back(size);
    return size <= 1000;
}

} // namespace

TEST(LMallocTest, AllocationObserverSeesRequestsAndCanRefuseThem)
{
    RecordingFaultHooks hooks;
    std::vector<size_t> sizes;
    sizes.reserve(16);
    AllocationObserver previous = SetAllocationObserverForTesting(RefuseAboveAThousand);
    g_observedSizes = &sizes;
    void* small = LMalloc(1000);
    void* large = LMalloc(1001);
    char* array = new char[5000];
    g_observedSizes = nullptr;
    EXPECT_EQ(RefuseAboveAThousand, SetAllocationObserverForTesting(previous));
    EXPECT_NE(nullptr, small);
    EXPECT_EQ(nullptr, large);
    EXPECT_EQ(nullptr, array) << "new goes through LMalloc and its observer";
    EXPECT_EQ((std::vector<size_t>{1000, 1001, 5000}), sizes);
    EXPECT_EQ(2, hooks.allocationFailures);
    LFree(small);

    void* after = LMalloc(5000); // observer removed: no refusal
    EXPECT_NE(nullptr, after);
    LFree(after);
}

TEST(LMallocTest, WithoutShellHooksFailureIsQuiet)
{
    const LFaultHooks* previous = InstallFaultHooks(nullptr);
    EXPECT_EQ(LMalloc(kOversize), nullptr);
    InstallFaultHooks(previous);
}

TEST_F(AvailableMemoryFixture, GuardRefusesOnlyLargeBlocksBeyondHalfTheAvailableMemory)
{
    struct Case {
        size_t size;
        uint64_t available;
        bool allocated;
    };
    const Case cases[] = {
            {1000000, 0, true},        // never guarded, whatever is left
            {1000001, 2000001, false}, // more than half of the available memory
            {1000001, 2000002, true},  // exactly half
            {1000001, 0, false},       {4000000, 8000000, true},
            {4000000, 7999999, false}, {4000000, 0x100000000ull, true}, // more than 4 GB available
    };
    for (const Case& c : cases) {
        g_fakeAvailable = c.available;
        void* block = AllocateChecked(c.size);
        EXPECT_EQ(block != nullptr, c.allocated) << c.size << " with " << c.available;
        LFree(block);
    }
    // A refusal is the caller's to report: nothing reaches the shell's records.
    EXPECT_EQ(m_hooks.allocationFailures, 0);
    EXPECT_TRUE(m_hooks.faults.empty());
}

TEST_F(AvailableMemoryFixture, ResizeIntArrayFreesTheOldBlockAndKeepsToTheGuard)
{
    uint32_t* cells = nullptr;
    g_fakeAvailable = 0;
    ASSERT_TRUE(ResizeIntArray(&cells, 250000)); // 1,000,000 bytes: never guarded
    cells[249999] = 7;
    g_fakeAvailable = 2000000;
    EXPECT_FALSE(ResizeIntArray(&cells, 250001)); // more than half of what is left
    EXPECT_EQ(cells, nullptr);
    g_fakeAvailable = ~0ull;
    EXPECT_FALSE(ResizeIntArray(&cells, 0x40000000u)); // 4 GB overflows 32 bits
    EXPECT_EQ(cells, nullptr);
    ASSERT_TRUE(ResizeIntArray(&cells, 16));
    EXPECT_TRUE(ResizeIntArray(&cells, 0x40000)); // the old block goes back first
    LFree(cells);
    EXPECT_EQ(m_hooks.allocationFailures, 0);
}

TEST_F(AvailableMemoryFixture, GuardPassesOnToLMallocWhichReportsItsFailure)
{
    g_fakeAvailable = ~0ull;
    EXPECT_EQ(AllocateChecked(kOversize), nullptr);
    EXPECT_EQ(m_hooks.allocationFailures, 1);
}

TEST(FastCopyTest, PlanFollowsAlignmentAndSize)
{
    bool saved = g_CpuHasSse2;
    g_CpuHasSse2 = true;
    alignas(16) static unsigned char a[4096];
    alignas(16) static unsigned char b[4096];
    struct Case {
        size_t dstOffset, srcOffset, size;
        FastCopySplit expected;
    };
    const Case cases[] = {
            {0, 0, 1023, {0, 0, 1023}}, // below 1,024: plain
            {0, 0, 1024, {0, 8, 0}},    // aligned multiple of 128: all in the block loop
            {0, 0, 1025, {16, 7, 113}}, // aligned, not a multiple: 16 bytes first
            {3, 3, 2000, {13, 15, 67}}, // same offset: up to the boundary
            {3, 4, 2000, {0, 0, 2000}}, // low four bits differ: plain
            {15, 15, 1024, {1, 7, 127}},
    };
    for (const Case& c : cases) {
        FastCopySplit split = PlanFastCopy(a + c.dstOffset, b + c.srcOffset, c.size);
        EXPECT_EQ(split.head, c.expected.head) << c.dstOffset << "/" << c.srcOffset << "/" << c.size;
        EXPECT_EQ(split.blocks, c.expected.blocks) << c.size;
        EXPECT_EQ(split.tail, c.expected.tail) << c.size;
    }
    g_CpuHasSse2 = false;
    FastCopySplit plain = PlanFastCopy(a, b, 4096);
    EXPECT_EQ(plain.blocks, 0u);
    g_CpuHasSse2 = saved;
}

TEST(FastCopyTest, CopiesExactlyTheBytesAskedFor)
{
    DetectCpuFeatures();
    std::vector<unsigned char> source(70000);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<unsigned char>(i * 7 + (i >> 8));
    for (bool sse2 : {true, false}) {
        bool saved = g_CpuHasSse2;
        g_CpuHasSse2 = sse2 && saved;
        for (size_t dstOffset : {0, 1, 5}) {
            for (size_t srcOffset : {0, 1, 5}) {
                for (size_t size : {0, 1, 1023, 1024, 1025, 1280, 4096 + 77, 65536}) {
                    std::vector<unsigned char> destination(size + 64, 0xEE);
                    unsigned char* out = destination.data() + dstOffset;
                    // vector storage is 16-byte aligned by the heap; offsets make both kinds of cases.
                    EXPECT_EQ(FastCopy(out, source.data() + srcOffset, size), out);
                    EXPECT_EQ(std::memcmp(out, source.data() + srcOffset, size), 0) << size;
                    EXPECT_EQ(out[size], 0xEE) << "wrote past the end at " << size;
                    if (dstOffset) {
                        EXPECT_EQ(out[-1], 0xEE);
                    }
                }
            }
        }
        g_CpuHasSse2 = saved;
    }
    EXPECT_EQ(FastCopy(nullptr, source.data(), 10), nullptr);
}

TEST(MemoryQueryTest, AnswersArePlausible)
{
    uint64_t available = GetAvailableMemory();
    EXPECT_GT(available, 0u);
    EXPECT_GT(GetLargestFreeAddressBlock(), 1u << 20);
    uint32_t processCommit = 1;
    uint64_t limit = 1, total = 1;
    if (GetCommitCounters(processCommit, limit, total)) {
        EXPECT_GT(processCommit, 0u);
        EXPECT_GE(limit, total);
    }
}

TEST(FaultHooksTest, ServicesForwardToTheInstalledTableAndDefaultToNothing)
{
    {
        RecordingFaultHooks hooks;
        RecordFault(L"GpuFail");
        RecordLastFailure(L"LImage::Load", L"LImage::Load failed");
        IncrementUsageCounter(L"HelpOpens");
        RegisterThreadName("Render");
        UnregisterThreadName();
        EXPECT_EQ(hooks.faults, std::vector<std::wstring>{L"GpuFail"});
        EXPECT_EQ(hooks.lastFailures, std::vector<std::wstring>{L"LImage::Load|LImage::Load failed"});
        EXPECT_EQ(hooks.counters, std::vector<std::wstring>{L"HelpOpens"});
        EXPECT_EQ(hooks.threadNames, std::vector<std::string>{"Render"});
        EXPECT_EQ(hooks.unregistered, 1);
    }
    // Without a table (and with a table that leaves members null) the services do nothing.
    RecordFault(L"x");
    RecordAllocationFailure();
    LFaultHooks partial{};
    const LFaultHooks* previous = InstallFaultHooks(&partial);
    RecordFault(L"x");
    RegisterThreadName(nullptr);
    InstallFaultHooks(previous);
}

TEST(CpuFeaturesTest, DetectsTheBaselineOfThe64BitBuild)
{
    DetectCpuFeatures();
    EXPECT_TRUE(g_CpuFeaturesDetected);
#if defined(__x86_64__)
    EXPECT_TRUE(g_CpuHasMmx);
    EXPECT_TRUE(g_CpuHasSse);
    EXPECT_TRUE(g_CpuHasSse2);
#endif
    // AVX2 is only reported on a processor that has the SSE2 baseline too.
    EXPECT_TRUE(!g_CpuHasAvx2 || g_CpuHasSse2);
}
