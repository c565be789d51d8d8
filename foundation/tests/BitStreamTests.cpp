// Bit reader over both bit orders.
#include "foundation/BitReader.h"

#include <gtest/gtest.h>

TEST(BitReader, ReadsNineBitCodesInBothOrders)
{
    const uint8_t msb[] = {0x80, 0x40};
    BitReader msbReader(msb, sizeof(msb), false);
    EXPECT_EQ(256, msbReader.ReadBits(9));

    const uint8_t lsb[] = {0x00, 0x01};
    BitReader lsbReader(lsb, sizeof(lsb), true);
    EXPECT_EQ(256, lsbReader.ReadBits(9));
}

TEST(BitReader, SplitsFieldsAcrossBytesAndStopsAtTheEnd)
{
    // 1010 1100 0101 0011: MSB-first as 3, 5, 8 bits; LSB-first as 4, 12 bits.
    const uint8_t bytes[] = {0xAC, 0x53};
    BitReader msb(bytes, 2, false);
    EXPECT_EQ(0x5, msb.ReadBits(3));
    EXPECT_EQ(0x0C, msb.ReadBits(5));
    EXPECT_EQ(0x53, msb.ReadBits(8));
    EXPECT_EQ(-1, msb.ReadBits(1));
    EXPECT_EQ(2u, msb.BytesConsumed());

    BitReader lsb(bytes, 2, true);
    EXPECT_EQ(0xC, lsb.ReadBits(4));
    EXPECT_EQ(0x53A, lsb.ReadBits(12));

    BitReader shortInput(bytes, 2, false);
    EXPECT_EQ(-1, shortInput.ReadBits(17));
    BitReader wide(bytes, 2, false);
    EXPECT_EQ(-1, wide.ReadBits(25));
    BitReader empty(nullptr, 0, true);
    EXPECT_EQ(-1, empty.ReadBits(1));
}
