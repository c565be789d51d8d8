#include "targets/raster/RasterTarget.h"

#include <gtest/gtest.h>

TEST(RasterTarget, MadeWithImageOfRequestedSize)
{
    RasterTarget target(100, 50);
    ASSERT_TRUE(target.GetImage()->IsValid());
    EXPECT_EQ(100, target.GetImage()->format.width);
    EXPECT_EQ(50, target.GetImage()->format.height);
}
