#include "foundation/geometry/LMatrix4.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const double kPi = 3.14159265358979323846;

template <typename M, typename T>
void ExpectMaps(const M& matrix, T x, T y, T expectX, T expectY)
{
    matrix.TransformPoint(x, y);
    EXPECT_NEAR(x, expectX, 1e-5) << "x";
    EXPECT_NEAR(y, expectY, 1e-5) << "y";
}

} // namespace

TEST(Matrix4, LocalTranslateThenScale)
{
    // Translate is applied in the local frame, so a later PreScale scales the point before the
    // translation and Scale scales the translation too.
    LMatrix4 pre;
    pre.SetIdentity();
    pre.Translate(10, 0);
    pre.PreScale(2, 2);
    ExpectMaps(pre, 1.0f, 0.0f, 12.0f, 0.0f);

    LMatrix4 post;
    post.SetIdentity();
    post.Translate(10, 0);
    post.Scale(2, 2);
    ExpectMaps(post, 1.0f, 0.0f, 22.0f, 0.0f);

    // The translation sits in the fourth row.
    EXPECT_EQ(post.m[12], 20.0f);
    EXPECT_EQ(post.m[13], 0.0f);
}

TEST(Matrix4, RotateIsLocal)
{
    LMatrix4 m;
    m.SetIdentity();
    m.Translate(5, 0);
    m.Rotate(static_cast<float>(kPi / 2));
    // The rotation acts before the translation: (1, 0) turns to (0, 1), then moves by (5, 0).
    ExpectMaps(m, 1.0f, 0.0f, 5.0f, 1.0f);
    ExpectMaps(m, 0.0f, 1.0f, 4.0f, 0.0f);
}

TEST(Matrix4, MultiplyAppliesLeftFirst)
{
    LMatrix4D scale;
    scale.SetIdentity();
    scale.Scale(3, 3);
    LMatrix4D move;
    move.SetIdentity();
    move.Translate(1, 2);

    LMatrix4D a = scale;
    a.Multiply(move); // scale, then move
    ExpectMaps(a, 1.0, 1.0, 4.0, 5.0);

    LMatrix4D b = move;
    b.Multiply(scale); // move, then scale
    ExpectMaps(b, 1.0, 1.0, 6.0, 9.0);

    double out[16];
    MultiplyMatrix4x4D(scale.m, move.m, out);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], a.m[i]) << i;

    // A full 4x4 product, checked against a hand-computed entry.
    float p[16], q[16], r[16];
    for (int i = 0; i < 16; ++i) {
        p[i] = float(i + 1);
        q[i] = float(16 - i);
    }
    MultiplyMatrix4x4F(p, q, r);
    // Row 2 (5, 6, 7, 8) by column 3 (14, 10, 6, 2).
    EXPECT_EQ(r[1 * 4 + 2], 5 * 14 + 6 * 10 + 7 * 6 + 8 * 2);
    float copy[16];
    CopyMatrix4x4F(copy, r);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(copy[i], r[i]);
}

TEST(Matrix4, ScaleFactorsAndBounds)
{
    LMatrix4D m;
    m.SetIdentity();
    m.Rotate(kPi / 6);
    m.PreScale(2, 3); // scale of the local frame on top of a rotation
    double sx, sy;
    m.GetScale(sx, sy);
    EXPECT_NEAR(sx, 2.0, 1e-12);
    EXPECT_NEAR(sy, 3.0, 1e-12);

    // A quarter turn with a mirror: the transformed box must come back ordered.
    LMatrix4D turn;
    turn.SetIdentity();
    turn.Rotate(kPi / 2);
    turn.Scale(-1, 1);
    double x0 = 1, y0 = 2, x1 = 4, y1 = 3;
    turn.TransformRectBounds(x0, y0, x1, y1);
    EXPECT_NEAR(x0, 2.0, 1e-12);
    EXPECT_NEAR(y0, 1.0, 1e-12);
    EXPECT_NEAR(x1, 3.0, 1e-12);
    EXPECT_NEAR(y1, 4.0, 1e-12);
    EXPECT_LE(x0, x1);
    EXPECT_LE(y0, y1);
}

TEST(Matrix4, RotateQuadCornersTouchesOnlyXY)
{
    float corners[16] = {1, 0, 7, 8, 0, 1, 7, 8, -1, 0, 7, 8, 2, 2, 7, 8};
    RotateQuadCorners(corners, static_cast<float>(kPi / 2));
    const float expected[8] = {0, 1, -1, 0, 0, -1, -2, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i * 4], expected[i * 2], 1e-6);
        EXPECT_NEAR(corners[i * 4 + 1], expected[i * 2 + 1], 1e-6);
        EXPECT_EQ(corners[i * 4 + 2], 7.0f);
        EXPECT_EQ(corners[i * 4 + 3], 8.0f);
    }
}
