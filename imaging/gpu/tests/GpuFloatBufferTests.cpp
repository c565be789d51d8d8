#include "testsupport/GpuTestSupport.h"

#include <vector>

#include "imaging/gpu/GpuConstants.h"
#include "imaging/gpu/GpuFloatBuffer.h"

namespace {

std::vector<float> Ramp(uint32_t n, float start = 0)
{
    std::vector<float> values(n);
    for (uint32_t i = 0; i < n; ++i)
        values[i] = start + float(i);
    return values;
}

TEST(GpuFloatBuffer, SizesFollowTheCountAndTheMaximumTextureSide)
{
    REQUIRE_GPU();
    ASSERT_TRUE(FloatPassesAvailable());
    GpuFloatBuffer one;
    ASSERT_TRUE(one.Init(1));
    EXPECT_EQ(1u, one.columns);
    EXPECT_EQ(1u, one.rows);

    // One more than a row holds: two rows, the data uploaded after creation.
    uint32_t side = GetGpuMaxTextureSize();
    std::vector<float> values = Ramp(side + 1);
    GpuFloatBuffer wide;
    ASSERT_TRUE(wide.Allocate(side + 1, values.data()));
    EXPECT_EQ(side, wide.columns);
    EXPECT_EQ(2u, wide.rows);
    std::vector<float> back(side + 1);
    ASSERT_TRUE(wide.Download(back.data(), side + 1));
    EXPECT_EQ(values, back);

    EXPECT_TRUE(wide.Allocate(0, nullptr));
    EXPECT_FALSE(wide.IsValid());
}

TEST(GpuFloatBuffer, UploadIntoTheMiddleKeepsTheRestAndChecksItsRange)
{
    REQUIRE_GPU();
    GpuFloatBuffer buffer;
    std::vector<float> zeros(20, 0.0f);
    ASSERT_TRUE(buffer.Allocate(20, zeros.data()));
    ASSERT_EQ(20u, buffer.columns); // a single row below the maximum side
    std::vector<float> values = Ramp(13, 100);
    ASSERT_TRUE(buffer.Upload(3, 13, values.data()));
    std::vector<float> back(20);
    ASSERT_TRUE(buffer.Download(back.data(), 20));
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ(i >= 3 && i < 16 ? 100.0f + float(i - 3) : 0.0f, back[i]) << i;
    EXPECT_FALSE(buffer.Upload(10, 11, values.data())); // beyond the count
    EXPECT_FALSE(buffer.Upload(0, 0, values.data()));
    EXPECT_FALSE(buffer.Download(back.data(), 21));
}

TEST(GpuFloatBuffer, FillResizeCopyAndMove)
{
    REQUIRE_GPU();
    GpuFloatBuffer buffer;
    ASSERT_TRUE(buffer.Init(30));
    ASSERT_TRUE(buffer.Fill(0.5f));
    std::vector<float> back(30);
    ASSERT_TRUE(buffer.Download(back.data(), 30));
    for (float v : back)
        EXPECT_EQ(0.5f, v);

    ID3D11Texture2D* before = buffer.texture;
    ASSERT_TRUE(buffer.Resize(10)); // a third of the capacity: only the count changes
    EXPECT_EQ(before, buffer.texture);
    EXPECT_EQ(10u, buffer.count);
    ASSERT_TRUE(buffer.Resize(6)); // a fifth: a new texture
    EXPECT_EQ(6u, buffer.Capacity());

    GpuFloatBuffer copy;
    ASSERT_TRUE(copy.CopyFrom(buffer));
    EXPECT_EQ(buffer.count, copy.count);
    EXPECT_NE(buffer.texture, copy.texture);
    GpuFloatBuffer moved;
    copy.MoveTo(moved);
    EXPECT_FALSE(copy.IsValid());
    EXPECT_TRUE(moved.IsValid());

    GpuFloatBuffer empty;
    EXPECT_TRUE(moved.CopyFrom(empty));
    EXPECT_FALSE(moved.IsValid());
}

TEST(GpuFloatBuffer, ArrayDescriptorsNeedAValidBufferAndRoom)
{
    REQUIRE_GPU();
    GpuFloatBuffer buffer;
    ASSERT_TRUE(buffer.Init(8));
    GpuArrayDescriptor record;
    FillArrayDescriptor(buffer, record);
    EXPECT_EQ(8, record.columns);
    EXPECT_EQ(1, record.rows);
    EXPECT_FLOAT_EQ(0.125f, record.inverseCount);
    GpuConstants constants;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i * 8, AppendArrayDescriptor(constants, buffer));
    EXPECT_EQ(-1, AppendArrayDescriptor(constants, buffer)); // 512 bytes used
    GpuFloatBuffer empty;
    GpuConstants fresh;
    EXPECT_EQ(-1, AppendArrayDescriptor(fresh, empty));
}

} // namespace
