// Bit reader over both bit orders.
#include "foundation/streams/BitReader.h"
#include "foundation/streams/BitWriter.h"

#include "testsupport/GuardedBytes.h"

#include <gtest/gtest.h>

TEST(BitReader, ReadsNineBitCodesInBothOrders)
{
    const GuardedBytes msb("\x80\x40", 2); // inputs end against a no-access page
    BitReader msbReader(msb.data(), msb.size(), false);
    EXPECT_EQ(256, msbReader.ReadBits(9));

    const GuardedBytes lsb("\x00\x01", 2);
    BitReader lsbReader(lsb.data(), lsb.size(), true);
    EXPECT_EQ(256, lsbReader.ReadBits(9));
}

TEST(BitReader, SplitsFieldsAcrossBytesAndStopsAtTheEnd)
{
    // 1010 1100 0101 0011: MSB-first as 3, 5, 8 bits; LSB-first as 4, 12 bits.
    const GuardedBytes block("\xAC\x53", 2);
    const uint8_t* bytes = block.data();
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
    const GuardedBytes none(nullptr, 0);
    BitReader emptyBlock(none.data(), 0, false);
    EXPECT_EQ(-1, emptyBlock.ReadBits(24));
}

TEST(BitWriter, PacksFieldsAndPadsTheLastByteInBothOrders)
{
    BitWriter msb(false);
    msb.WriteBits(9, 256);
    msb.WriteBits(3, 0x5);  // 12 bits: 1000 0000 0101, then three pending bits 101
    msb.WriteBits(3, 0xFD); // only the low 3 bits count
    size_t length = 0;
    const uint8_t* bytes = msb.Finish(length);
    ASSERT_EQ(2u, length);
    EXPECT_EQ(0x80, bytes[0]);
    EXPECT_EQ(0x5A, bytes[1]); // 0101 101 and a zero pad bit

    BitWriter lsb(true);
    lsb.WriteBits(9, 256);
    lsb.WriteBits(3, 0x5);
    bytes = lsb.Finish(length);
    ASSERT_EQ(2u, length);
    EXPECT_EQ(0x00, bytes[0]);
    EXPECT_EQ(0x0B, bytes[1]); // bit 8 of 256, then 101 above it

    BitWriter empty(true);
    EXPECT_EQ(nullptr, empty.Finish(length));
    EXPECT_EQ(0u, length);
}

TEST(BitWriter, RoundTripsThroughTheReaderPastTheGrowthStep)
{
    for (bool lsbFirst : {false, true}) {
        BitWriter writer(lsbFirst);
        const int count = 20000; // 20000 fields of 1..24 bits: well past one 8 KB step
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(writer.WriteBits(1 + i % 24, uint32_t(i * 2654435761u)));
        size_t length = 0;
        const uint8_t* written = writer.Finish(length);
        const GuardedBytes bytes(written, length);
        BitReader reader(bytes.data(), length, lsbFirst);
        for (int i = 0; i < count; ++i) {
            int n = 1 + i % 24;
            ASSERT_EQ(int(uint32_t(i * 2654435761u) & ((1u << n) - 1)), reader.ReadBits(n)) << i;
        }
    }
}
