// NewColorArray: opaque black entries, and null when 5 x n does not fit 32 bits.
#include "graphics/ColorArrays.h"

#include "foundation/memory/LMemory.h"

#include <gtest/gtest.h>

TEST(ColorArrays, OpaqueBlackEntriesOrNull)
{
    LColor* colours = reinterpret_cast<LColor*>(1);
    NewColorArray(3, &colours);
    ASSERT_NE(nullptr, colours);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((LColor{0, 255}), colours[i]);
    LFree(colours);
    for (uint32_t n : {858993460u, 0xFFFFFFFFu}) {
        colours = reinterpret_cast<LColor*>(1);
        NewColorArray(n, &colours);
        EXPECT_EQ(nullptr, colours) << n;
    }
}
