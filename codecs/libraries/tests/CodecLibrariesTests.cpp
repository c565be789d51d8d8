#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "codecs/libraries/LcmsTransform.h"
#include "codecs/libraries/LibjpegLibrary.h"
#include "codecs/libraries/ZlibLibrary.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/BuiltComponents.h"
#include "testsupport/StoppedTaskContext.h"
#include "testsupport/TestDataFiles.h"

namespace {

// The bytes of inflate-3m.zlib before compression (codecs/archives/tests/make-fixtures.py).
std::string Pattern(size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = char((i * 7 + i / 1000) & 0xFF);
    return bytes;
}

// Counts the inflate calls and the room each was offered, forwarding to the library's own.
decltype(&::inflate) realInflate = nullptr;
int inflateCalls = 0;
uInt lastOffered = 0;
int ZEXPORT CountingInflate(z_streamp stream, int flush)
{
    ++inflateCalls;
    lastOffered = stream->avail_out;
    return realInflate(stream, flush);
}

class ZlibBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterBuiltComponent(kZlibComponent, QUORVEL_ZLIB_FILE));
        ASSERT_TRUE(m_library.Load());
    }
    void TearDown() override
    {
        m_library.Unload();
        RemoveComponent(kZlibComponent);
    }

    int Inflate(const std::string& input, LBuffer& out, uint32_t& used, bool tolerate, LTaskContext* task = nullptr)
    {
        LNullTaskContext plain;
        used = uint32_t(input.size());
        int result = -1;
        InflateToBuffer(out, m_library, result, task ? *task : plain, reinterpret_cast<const uint8_t*>(input.data()),
                        used, tolerate);
        return result;
    }

    ZlibLibrary m_library;
};

TEST_F(ZlibBinding, ThreeMillionBytesGrowTwiceAndComeOutExact)
{
    std::string input = ReadTestDataFile(L"inflate-3m.zlib");
    ASSERT_FALSE(input.empty());
    // Bytes after the stream are not used.
    const size_t streamLength = input.size();
    input += "trailing";
    realInflate = m_library.inflate;
    m_library.inflate = &CountingInflate;
    // The output buffer may come empty, with a block below one step (replaced), or with a block of its
    // own from earlier work (larger or smaller than the output; kept and written over): the steps seen
    // by the inflater and the result are the same.
    const uint32_t heldSizes[] = {0, 1000, 8 * kInflateStep, 3000000, kInflateStep};
    LBuffer out;
    for (uint32_t held : heldSizes) {
        if (held == 0) {
            out.Free();
        } else if (held != 3000000) { // 3,000,000: what the previous row left
            ASSERT_TRUE(out.Allocate(held));
        }
        inflateCalls = 0;
        uint32_t used = 0;
        ASSERT_EQ(0, Inflate(input, out, used, false)) << held;
        EXPECT_EQ(3, inflateCalls) << "one call per step: two grows, held " << held;
        EXPECT_EQ(kInflateStep, lastOffered) << "each call is offered the free step, held " << held;
        ASSERT_EQ(3000000u, out.size);
        EXPECT_EQ(Pattern(3000000), std::string(reinterpret_cast<char*>(out.data), out.size)) << held;
        EXPECT_EQ(streamLength, used);
    }
}

TEST_F(ZlibBinding, WrongChecksumPassesOnlyWhenTolerated)
{
    const std::string input = ReadTestDataFile(L"inflate-badsum.zlib");
    ASSERT_FALSE(input.empty());
    LBuffer out;
    uint32_t used = 0;
    EXPECT_EQ(2, Inflate(input, out, used, false));
    EXPECT_EQ(0u, used);
    ASSERT_EQ(0, Inflate(input, out, used, true));
    std::string expected;
    for (int i = 0; i < 20; ++i)
        expected += "Quorvel checksum test ";
    EXPECT_EQ(expected, std::string(reinterpret_cast<char*>(out.data), out.size));
    EXPECT_EQ(input.size(), used);
}

TEST_F(ZlibBinding, DamagedStreamsFailCleanly)
{
    const std::string good = ReadTestDataFile(L"inflate-3m.zlib");
    ASSERT_GT(good.size(), 100u);
    // A flip in the first block's code lengths breaks the data's structure.
    std::string flipped = good;
    flipped[4] ^= 0x10;
    std::string badHeader = good;
    badHeader[0] = 0x79;
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
            {"truncated in the data", good.substr(0, good.size() / 2)},
            {"truncated in the checksum", good.substr(0, good.size() - 2)},
            {"bit flipped in the data", flipped},
            {"not a zlib header", badHeader},
            {"two bytes", good.substr(0, 2)},
    };
    for (const auto& c : cases) {
        for (bool tolerate : {false, true}) {
            LBuffer out;
            uint32_t used = 0;
            EXPECT_EQ(2, Inflate(c.input, out, used, tolerate)) << c.name << " tolerate " << tolerate;
            EXPECT_EQ(0u, used) << c.name;
            EXPECT_LE(out.size, 4 * kInflateStep) << c.name << ": no growth beyond the data";
        }
    }
    // A flipped bit that still decodes (only the checksum tells) is taken as a checksum error: with the
    // flag it passes at full length, without it fails.
    std::string decodable = good;
    decodable[good.size() / 2] ^= 0x10;
    LBuffer out;
    uint32_t used = 0;
    EXPECT_EQ(2, Inflate(decodable, out, used, false));
    if (Inflate(decodable, out, used, true) == 0) {
        EXPECT_EQ(3000000u, out.size);
    }
}

TEST_F(ZlibBinding, StopNotReadyAndEmptyInput)
{
    const std::string input = ReadTestDataFile(L"inflate-3m.zlib");
    LBuffer out;
    uint32_t used = 0;
    StoppedContext stopped;
    EXPECT_EQ(1, Inflate(input, out, used, false, &stopped));
    EXPECT_EQ(0u, used);
    EXPECT_EQ(2, Inflate(std::string(), out, used, false));
    ZlibLibrary notLoaded;
    LNullTaskContext task;
    used = uint32_t(input.size());
    int result = -1;
    InflateToBuffer(out, notLoaded, result, task, reinterpret_cast<const uint8_t*>(input.data()), used, false);
    EXPECT_EQ(2, result);
    EXPECT_EQ(0u, used);
}

const char* initVersion = nullptr;
int initSize = 0;
int ZEXPORT RecordingInflateInit(z_streamp, const char* version, int size)
{
    initVersion = version;
    initSize = size;
    return Z_VERSION_ERROR;
}

TEST_F(ZlibBinding, InflaterIsInitialisedWithTheHeadersVersionAndRecordSize)
{
    m_library.inflateInit_ = &RecordingInflateInit;
    LBuffer out;
    uint32_t used = 0;
    EXPECT_EQ(2, Inflate(ReadTestDataFile(L"inflate-badsum.zlib"), out, used, false));
    ASSERT_NE(nullptr, initVersion);
    EXPECT_STREQ(ZLIB_VERSION, initVersion);
    EXPECT_EQ(int(sizeof(z_stream)), initSize);
#ifdef _WIN64
    // Windows' long is 32-bit, so the 64-bit record is 88 bytes (112 is the Linux layout); the DLL
    // refuses any other size.
    EXPECT_EQ(88, initSize);
#endif
}

TEST(LibjpegBinding, ReadyOnlyWithEveryEntryPoint)
{
    RemoveComponent(kLibjpegComponent);
    LibjpegLibrary missing;
    EXPECT_FALSE(missing.Load());

    ASSERT_TRUE(RegisterBuiltComponent(kLibjpegComponent, QUORVEL_LIBJPEG_STUB_FILE));
    LibjpegLibrary stub;
    EXPECT_FALSE(stub.Load()) << "a DLL without jpeg_free_large is not the library";
    EXPECT_FALSE(stub.ready);
    EXPECT_EQ(nullptr, stub.module);
    for (FARPROC entry : stub.entries)
        EXPECT_EQ(nullptr, entry);

    ASSERT_TRUE(RegisterBuiltComponent(kLibjpegComponent, QUORVEL_LIBJPEG_FILE));
    LibjpegLibrary real;
    ASSERT_TRUE(real.Load());
    EXPECT_TRUE(real.ready);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(GetProcAddress(real.module, kLibjpegNames[i]), real.entries[i]) << kLibjpegNames[i];
    EXPECT_NE(nullptr, real.jpegFreeLarge);
    real.Unload();
    EXPECT_EQ(nullptr, real.jpegStdError);
    RemoveComponent(kLibjpegComponent);
}

TEST(LcmsBinding, SrgbToSrgbKeepsColoursAndMissingPartsLeaveItNotReady)
{
    ASSERT_TRUE(RegisterBuiltComponent(kLcmsComponent, QUORVEL_LCMS_FILE));
    LBuffer srgb;
    ASSERT_TRUE(LoadSrgbProfile(srgb));
    ASSERT_GT(srgb.size, 128u);
    EXPECT_EQ(0, memcmp(srgb.data + 36, "acsp", 4)) << "an ICC profile";

    LcmsTransform empty;
    EXPECT_FALSE(empty.Create(srgb.data, 0, kLcmsRgb8, srgb.data, srgb.size));
    EXPECT_FALSE(empty.ready);
    LcmsTransform garbage;
    const char junk[200] = "not a profile";
    EXPECT_FALSE(garbage.Create(junk, sizeof(junk), kLcmsRgb8, srgb.data, srgb.size));

    LcmsTransform transform;
    ASSERT_TRUE(transform.Create(srgb.data, srgb.size, kLcmsRgb8, srgb.data, srgb.size));
    EXPECT_NE(nullptr, transform.inputProfile);
    EXPECT_NE(nullptr, transform.outputProfile);
    const uint8_t input[] = {0, 0, 0, 255, 255, 255, 200, 30, 90, 12, 240, 128};
    uint8_t output[sizeof(input)] = {};
    transform.Transform(input, output, 4);
    for (size_t i = 0; i < sizeof(input); ++i)
        EXPECT_NEAR(input[i], output[i], 1) << i;
    transform.Release();
    EXPECT_FALSE(transform.ready);

    RemoveComponent(kLcmsComponent);
    LBuffer none;
    EXPECT_FALSE(LoadSrgbProfile(none));
    LcmsTransform missing;
    EXPECT_FALSE(missing.Create(srgb.data, srgb.size, kLcmsRgb8, srgb.data, srgb.size));
}

} // namespace
