#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "testsupport/PixelTestSupport.h"
#include "imaging/LImage.h"
#include "imaging/convert/PixelConverterTable.h"
#include "imaging/convert/YuvRowPath.h"
#include "imaging/convert/YuvToBgrRows.h"
#include "imaging/convert/YuvToBgraRows.h"

namespace {

const YuvRowPath kVectorPaths[] = {YuvRowPath::Sse2, YuvRowPath::Avx2};

// Ends a forced path however the test leaves.
struct ForcedPathReset {
    ~ForcedPathReset() { StopForcingYuvRowPath(); }
};

using RowKernel = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*, int32_t, uint8_t*, uint8_t*);

RowKernel KernelOf(int bytesPerPixel, bool full, YuvRowPath path)
{
    return bytesPerPixel == 3 ? GetYuvToBgrRows(full, path) : GetYuvToBgraRows(full, path);
}

// Two rows through one kernel from sources and destinations placed at an offset: returns the whole
// destination block, guard bytes before and after the rows included.
std::vector<uint8_t> RunRows(RowKernel kernel, int bytesPerPixel, int32_t width, int offset, bool pair,
                             const std::vector<uint8_t>& luma, const std::vector<uint8_t>& chroma)
{
    const size_t rowBytes = size_t(width) * bytesPerPixel;
    const size_t chromaWidth = size_t(width + 1) / 2;
    std::vector<uint8_t> y(offset + 2 * size_t(width) + 1), cb(offset + chromaWidth + 1), cr(cb.size());
    std::memcpy(y.data() + offset, luma.data(), 2 * size_t(width));
    std::memcpy(cb.data() + offset, chroma.data(), chromaWidth);
    std::memcpy(cr.data() + offset, chroma.data() + 160, chromaWidth);
    std::vector<uint8_t> out(offset + 2 * rowBytes + 64, 0xCD);
    uint8_t* dst0 = out.data() + offset;
    kernel(y.data() + offset, pair ? y.data() + offset + width : nullptr, cb.data() + offset, cr.data() + offset, width,
           dst0, pair ? dst0 + rowBytes : nullptr);
    return out;
}

// The streaming kernels (non-temporal stores for destinations larger than the cache) write the plain
// loops' bytes and nothing past the rows, at aligned destinations (offset 0 and 16, where the rows are
// streamed when the row length keeps the second row aligned too) and unaligned ones (written as usual).
TEST(YuvRowKernels, StreamedRowsMatchThePlainLoops)
{
    const std::vector<uint8_t> luma = PseudoRandomBytes(600, 9), chroma = PseudoRandomBytes(320, 10);
    for (YuvRowPath path : kVectorPaths) {
        if (!CanRunYuvRowPath(path))
            continue;
        for (int bytesPerPixel : {3, 4}) {
            for (bool full : {false, true}) {
                RowKernel plain = KernelOf(bytesPerPixel, full, YuvRowPath::Plain);
                RowKernel streamed =
                        bytesPerPixel == 3 ? GetYuvToBgrRows(full, path, true) : GetYuvToBgraRows(full, path, true);
                for (int32_t width = 0; width <= 300; ++width) {
                    for (int offset : {0, 16, 5}) {
                        for (bool pair : {true, false}) {
                            auto expected = RunRows(plain, bytesPerPixel, width, offset, pair, luma, chroma);
                            auto actual = RunRows(streamed, bytesPerPixel, width, offset, pair, luma, chroma);
                            FinishStreamedYuvRows();
                            ASSERT_EQ(expected, actual)
                                    << "path " << int(path) << ", " << bytesPerPixel * 8 << "-bit, full " << full
                                    << ", width " << width << ", offset " << offset << ", pair " << pair;
                        }
                    }
                }
            }
        }
    }
}

// Streamed rows at a destination aligned to 32 bytes (whole 32-byte non-temporal stores when both
// rows keep that alignment) and to 16 bytes only: the plain loops' bytes, nothing past the rows.
TEST(YuvRowKernels, StreamedRowsAtEachStoreAlignmentMatchThePlainLoops)
{
    const std::vector<uint8_t> luma = PseudoRandomBytes(2 * 320, 11), chroma = PseudoRandomBytes(320, 12);
    for (YuvRowPath path : kVectorPaths) {
        if (!CanRunYuvRowPath(path))
            continue;
        for (int bytesPerPixel : {3, 4}) {
            for (bool full : {false, true}) {
                RowKernel plain = KernelOf(bytesPerPixel, full, YuvRowPath::Plain);
                RowKernel streamed =
                        bytesPerPixel == 3 ? GetYuvToBgrRows(full, path, true) : GetYuvToBgraRows(full, path, true);
                for (int32_t width : {32, 33, 64, 95, 128, 160, 256, 301, 320}) {
                    for (size_t misalignment : {0, 16}) {
                        const size_t rowBytes = size_t(width) * bytesPerPixel;
                        std::vector<uint8_t> expected(2 * rowBytes + 64, 0xCD), block(2 * rowBytes + 160, 0xCD);
                        uint8_t* dst = block.data() + ((32 - uintptr_t(block.data()) % 32) % 32) + misalignment;
                        const uint8_t* y = luma.data();
                        const uint8_t* cb = chroma.data();
                        const uint8_t* cr = chroma.data() + 160;
                        plain(y, y + width, cb, cr, width, expected.data(), expected.data() + rowBytes);
                        streamed(y, y + width, cb, cr, width, dst, dst + rowBytes);
                        FinishStreamedYuvRows();
                        ASSERT_EQ(0, std::memcmp(expected.data(), dst, 2 * rowBytes))
                                << "path " << int(path) << ", " << bytesPerPixel * 8 << "-bit, full " << full
                                << ", width " << width << ", misalignment " << misalignment;
                        for (const uint8_t* p = dst + 2 * rowBytes; p < block.data() + block.size(); ++p)
                            ASSERT_EQ(0xCD, *p) << "written past the rows at width " << width;
                    }
                }
            }
        }
    }
}

// Every width from 0 to 300, sources and destinations at odd addresses, pairs of rows and single
// last rows: each vector path gives the plain loops' bytes and writes nothing past its rows.
TEST(YuvRowKernels, EveryWidthAndAlignmentMatchesThePlainLoops)
{
    // Random samples reach every clamp; the chroma block holds both planes (Cr from byte 160).
    const std::vector<uint8_t> luma = PseudoRandomBytes(600, 7), chroma = PseudoRandomBytes(320, 8);
    for (YuvRowPath path : kVectorPaths) {
        if (!CanRunYuvRowPath(path)) {
            std::printf("path %d not run: the processor lacks it\n", int(path));
            continue;
        }
        for (int bytesPerPixel : {3, 4}) {
            for (bool full : {false, true}) {
                RowKernel plain = KernelOf(bytesPerPixel, full, YuvRowPath::Plain);
                RowKernel vector = KernelOf(bytesPerPixel, full, path);
                ASSERT_NE(plain, vector);
                for (int32_t width = 0; width <= 300; ++width) {
                    for (int offset : {0, 1, 3}) {
                        for (bool pair : {true, false}) {
                            auto expected = RunRows(plain, bytesPerPixel, width, offset, pair, luma, chroma);
                            auto actual = RunRows(vector, bytesPerPixel, width, offset, pair, luma, chroma);
                            ASSERT_EQ(expected, actual)
                                    << "path " << int(path) << ", " << bytesPerPixel * 8 << "-bit, full " << full
                                    << ", width " << width << ", offset " << offset << ", pair " << pair;
                            const size_t written = size_t(width) * bytesPerPixel * (pair ? 2 : 1);
                            for (size_t i = offset + written; i < actual.size(); ++i)
                                ASSERT_EQ(0xCD, actual[i]) << "written past the rows at width " << width;
                        }
                    }
                }
            }
        }
    }
}

// Every (Y, Cb, Cr) triple once on each vector path: the row pair holds 256 chroma samples (Cr
// 0..255 under one Cb) and each sample's four pixels take four luma values, which run through all
// 256 over the 64 rounds of a Cb. The vector sums saturate where the plain loops clamp, so the
// extremes of every channel are where a fault would show.
TEST(YuvRowKernels, EveryLumaAndChromaTripleMatchesThePlainLoops)
{
    constexpr int32_t kWidth = 512;
    std::vector<uint8_t> y(2 * kWidth), cb(kWidth / 2), cr(kWidth / 2);
    for (int32_t j = 0; j < kWidth / 2; ++j)
        cr[j] = uint8_t(j);
    for (YuvRowPath path : kVectorPaths) {
        if (!CanRunYuvRowPath(path))
            continue;
        for (int bytesPerPixel : {3, 4}) {
            for (bool full : {false, true}) {
                RowKernel plain = KernelOf(bytesPerPixel, full, YuvRowPath::Plain);
                RowKernel vector = KernelOf(bytesPerPixel, full, path);
                std::vector<uint8_t> expected(2 * kWidth * bytesPerPixel), actual(expected.size());
                for (int32_t chroma = 0; chroma < 256; ++chroma) {
                    std::fill(cb.begin(), cb.end(), uint8_t(chroma));
                    for (int32_t round = 0; round < 64; ++round) {
                        for (int32_t row = 0; row < 2; ++row) {
                            for (int32_t x = 0; x < kWidth; ++x)
                                y[row * kWidth + x] = uint8_t(7 * (x / 2) + x % 2 + 2 * round + 128 * row);
                        }
                        uint8_t* e = expected.data();
                        uint8_t* a = actual.data();
                        const size_t rowBytes = size_t(kWidth) * bytesPerPixel;
                        plain(y.data(), y.data() + kWidth, cb.data(), cr.data(), kWidth, e, e + rowBytes);
                        vector(y.data(), y.data() + kWidth, cb.data(), cr.data(), kWidth, a, a + rowBytes);
                        ASSERT_EQ(expected, actual)
                                << "path " << int(path) << ", " << bytesPerPixel * 8 << "-bit, full " << full << ", Cb "
                                << chroma << ", round " << round;
                    }
                }
            }
        }
    }
}

// The image conversions take the forced path: formats 8 and 9 into formats 1 and 0 give the same
// images on every path the processor runs.
TEST(YuvRowKernels, ConversionsGiveTheSameImagesOnEveryForcedPath)
{
    ForcedPathReset reset;
    const int32_t conversions[][2] = {{8, 1}, {9, 1}, {8, 0}, {9, 0}};
    for (const auto& c : conversions) {
        LImage source;
        source.Create(c[0], 301, 7);
        ASSERT_TRUE(source.IsValid());
        FillRandom(source, uint32_t(c[0] * 10 + c[1]));
        PixelConverter convert = GetPixelConverter(c[0], c[1]);
        ASSERT_NE(nullptr, convert);
        LImage expected;
        expected.Create(c[1], 301, 7);
        ASSERT_TRUE(ForceYuvRowPath(YuvRowPath::Plain));
        ASSERT_TRUE(convert(expected, source));
        for (YuvRowPath path : kVectorPaths) {
            if (!ForceYuvRowPath(path))
                continue;
            EXPECT_EQ(path, GetYuvRowPath());
            LImage actual;
            actual.Create(c[1], 301, 7);
            ASSERT_TRUE(convert(actual, source));
            for (int32_t row = 0; row < 7; ++row)
                ASSERT_EQ(0, std::memcmp(expected.GetPixels() + size_t(row) * expected.rowStride0,
                                         actual.GetPixels() + size_t(row) * actual.rowStride0,
                                         size_t(301) * (c[1] == 1 ? 3 : 4)))
                        << c[0] << " -> " << c[1] << ", path " << int(path) << ", row " << row;
        }
        StopForcingYuvRowPath();
    }
    // Without a forced path the fastest one the processor runs is taken.
    YuvRowPath best = GetYuvRowPath();
    EXPECT_TRUE(CanRunYuvRowPath(best));
    EXPECT_EQ(CanRunYuvRowPath(YuvRowPath::Avx2), best == YuvRowPath::Avx2);
}

} // namespace
