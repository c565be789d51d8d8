#include "foundation/memory/LBuffer.h"
#include "foundation/memory/LByteSpan.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(Buffer, AllocateCopyAndMove)
{
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    LBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(5));
    uint8_t* block = buffer.data;
    ASSERT_TRUE(buffer.CopyFrom(bytes, 5));
    EXPECT_EQ(buffer.data, block); // copied into the existing block
    EXPECT_EQ(buffer.size, 5u);
    EXPECT_EQ(buffer.data[4], 5);

    // A copy larger than the block takes a new block instead of running past the old one.
    uint8_t big[64];
    std::memset(big, 0xAB, sizeof(big));
    ASSERT_TRUE(buffer.SetBytes(big, 64));
    EXPECT_EQ(buffer.size, 64u);
    EXPECT_EQ(buffer.data[63], 0xAB);

    LBuffer target;
    ASSERT_TRUE(target.Allocate(3));
    buffer.MoveTo(target);
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.size, 0u);
    EXPECT_EQ(target.size, 64u);
    EXPECT_EQ(target.data[0], 0xAB);

    auto* array = new LBuffer[3];
    ASSERT_NE(array, nullptr);
    ASSERT_TRUE(array[1].Allocate(10));
    LBuffer::DeleteArray(array);
}

TEST(ByteSpan, AttachSeekSkipAndCopyOut)
{
    uint8_t block[10];
    for (int i = 0; i < 10; ++i)
        block[i] = static_cast<uint8_t>(i);
    LByteSpan span;
    ASSERT_TRUE(span.Attach(block, 10));

    // A refused attach keeps the old span.
    uint8_t other[4] = {};
    EXPECT_FALSE(span.Attach(other, 0));
    EXPECT_FALSE(span.Attach(nullptr, 4));
    EXPECT_EQ(span.base, block);
    EXPECT_EQ(span.left, 10u);

    span.Skip(4);
    EXPECT_EQ(span.Position(), 4u);
    uint8_t out[16] = {};
    EXPECT_EQ(span.CopyOut(out, 3), 3u);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(span.Position(), 4u); // copying does not move

    span.Skip(-10); // back to the base, not before it
    EXPECT_EQ(span.current, block);
    EXPECT_EQ(span.left, 10u);

    span.Skip(100);
    EXPECT_EQ(span.left, 0u);
    EXPECT_EQ(span.CopyOut(out, 5), 0u);

    span.Seek(3);
    EXPECT_EQ(span.left, 7u);
    span.Seek(1000);
    EXPECT_EQ(span.Position(), 10u);
    EXPECT_EQ(span.left, 0u);

    span.Seek(8);
    EXPECT_EQ(span.CopyOut(out, 16), 2u);
    EXPECT_EQ(out[1], 9);
    span.Skip(INT64_MIN);
    EXPECT_EQ(span.Position(), 0u);
}
