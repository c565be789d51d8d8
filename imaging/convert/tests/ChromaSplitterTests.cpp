#include <gtest/gtest.h>

#include <vector>

#include "testsupport/PixelTestSupport.h"
#include "imaging/convert/ChromaSplitter.h"

namespace {

// One split checked against the byte rule, with guard bytes around every plane and the padding
// of every row left untouched.
void CheckSplit(int pairs, int rows, int srcPad, int dstPad, int srcOffset, int dstOffset)
{
    SCOPED_TRACE(testing::Message() << pairs << " pairs x " << rows << " rows, pads " << srcPad << "/" << dstPad
                                    << ", offsets " << srcOffset << "/" << dstOffset);
    const int srcStride = 2 * pairs + srcPad, dstStride = pairs + dstPad;
    // 64 spare bytes in front so that each plane can start at any 16-byte phase.
    auto src = PseudoRandomBytes(size_t(srcStride) * rows + 64, uint32_t(pairs + rows));
    std::vector<uint8_t> cb(size_t(dstStride) * rows + 128, 0xEE), cr(cb.size(), 0xDD);
    auto align = [](uint8_t* p, int offset) {
        return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 15) & ~uintptr_t(15)) + offset;
    };
    const uint8_t* s = align(src.data(), srcOffset);
    uint8_t* d1 = align(cb.data(), dstOffset);
    uint8_t* d2 = align(cr.data(), dstOffset);
    std::vector<uint8_t> expectCb = cb, expectCr = cr;
    for (int row = 0; row < rows; ++row) {
        for (int k = 0; k < pairs; ++k) {
            expectCb[(d1 - cb.data()) + row * dstStride + k] = s[row * srcStride + 2 * k];
            expectCr[(d2 - cr.data()) + row * dstStride + k] = s[row * srcStride + 2 * k + 1];
        }
    }
    SplitInterleavedPlane(s, srcStride, d1, dstStride, d2, dstStride, pairs, rows);
    EXPECT_EQ(cb, expectCb);
    EXPECT_EQ(cr, expectCr);
}

} // namespace

TEST(ChromaSplitter, SplitsEvenAndOddBytesInEveryLayout)
{
    CheckSplit(100, 1, 0, 0, 0, 0); // three vector steps and four single pairs
    CheckSplit(30, 10, 0, 0, 0, 0); // matching strides: one row of 300 pairs
    CheckSplit(30, 10, 4, 0, 0, 0); // padded source rows: pair by pair
    CheckSplit(63, 3, 2, 1, 0, 0);  // just below the vector loop
    CheckSplit(64, 3, 0, 0, 0, 0);
    // Aligned and unaligned loads and stores: pointers and strides at and off 16-byte steps.
    CheckSplit(128, 4, 0, 0, 0, 0);
    CheckSplit(128, 4, 32, 16, 0, 0);
    CheckSplit(128, 4, 32, 16, 1, 0);
    CheckSplit(128, 4, 32, 16, 0, 3);
    CheckSplit(97, 5, 6, 3, 5, 7);
    CheckSplit(0, 5, 0, 0, 0, 0);
}
