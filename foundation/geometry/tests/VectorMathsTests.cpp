#include "foundation/geometry/VectorMaths.h"

#include <gtest/gtest.h>

TEST(VectorMaths, VertexAngleAndNormalising)
{
    EXPECT_NEAR(1.5707963, VertexAngle({1, 0}, {0, 0}, {0, 5}), 1e-6);
    EXPECT_NEAR(3.1415926, VertexAngle({-1, 0}, {0, 0}, {2, 0}), 1e-6);
    EXPECT_EQ(0.0, VertexAngle({0, 0}, {0, 0}, {1, 0}));
    float x = 3, y = 0, z = 4;
    EXPECT_TRUE(NormaliseVector3(x, y, z));
    EXPECT_FLOAT_EQ(0.6f, x);
    EXPECT_FLOAT_EQ(0.8f, z);
    float zero = 0;
    EXPECT_FALSE(NormaliseVector3(zero, zero, zero));
}
