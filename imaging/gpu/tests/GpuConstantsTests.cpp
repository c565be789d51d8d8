#include <gtest/gtest.h>

#include <cstring>

#include "imaging/gpu/GpuConstants.h"

namespace {

TEST(GpuConstants, ValuesGoInRegistersOf16Bytes)
{
    GpuConstants constants;
    EXPECT_EQ(0, constants.AppendFloats(1, 2, 3, 4));
    EXPECT_EQ(4, constants.AppendFloat(5.0f));
    EXPECT_EQ(32u, constants.length);
    const uint8_t odd[20] = {1};
    EXPECT_EQ(8, constants.AppendBlock(sizeof(odd), odd));
    EXPECT_EQ(64u, constants.length); // 20 bytes take two registers
    EXPECT_EQ(16, constants.AppendInts(-1, 2, 3, 4));
    int32_t ints[4];
    memcpy(ints, constants.bytes + 64, sizeof(ints));
    EXPECT_EQ(-1, ints[0]);

    EXPECT_TRUE(constants.SetFloatsAt(16, 7, 8, 9));
    float floats[4];
    memcpy(floats, constants.bytes + 16, sizeof(floats));
    EXPECT_EQ(7.0f, floats[0]);
    EXPECT_EQ(0.0f, floats[3]);
    EXPECT_FALSE(constants.SetIntsAt(80, 1, 2, 3, 4)); // beyond the used length
}

TEST(GpuConstants, ExactlyFiveHundredTwelveBytesFitAndOneRegisterMoreFails)
{
    GpuConstants constants;
    uint8_t block[496] = {};
    EXPECT_EQ(0, constants.AppendBlock(sizeof(block), block));
    EXPECT_EQ(124, constants.AppendFloat(1.0f));
    EXPECT_EQ(512u, constants.length);
    EXPECT_EQ(-1, constants.AppendFloat(2.0f));
    EXPECT_EQ(-1, constants.AppendInts(1, 2, 3, 4));
    EXPECT_EQ(-1, constants.AppendBlock(1, block));
    EXPECT_EQ(512u, constants.length);

    GpuConstants big;
    uint8_t tooLarge[513] = {};
    EXPECT_EQ(-1, big.AppendBlock(sizeof(tooLarge), tooLarge));
    EXPECT_EQ(0u, big.length);
}

} // namespace
