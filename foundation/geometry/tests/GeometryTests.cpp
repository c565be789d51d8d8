#include "foundation/geometry/LGeometry.h"
#include "foundation/geometry/LRectHelpers.h"

#include <gtest/gtest.h>

namespace {

LRectF Rect(float l, float t, float r, float b)
{
    return LRectF{l, t, r, b};
}

void ExpectRect(const LRectF& r, float l, float t, float rr, float b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

} // namespace

TEST(RectF, ValidAndEmpty)
{
    struct Case {
        LRectF r;
        bool valid;
        bool empty;
    } cases[] = {
            {Rect(0, 0, 1, 1), true, false}, {Rect(0, 0, 0, 1), true, true},  // zero width: valid and empty
            {Rect(0, 0, 1, 0), true, true},  {Rect(1, 0, 0, 1), false, true}, // negative width
            {Rect(0, 1, 1, 0), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.IsValid(), c.valid);
        EXPECT_EQ(c.r.IsEmpty(), c.empty);
    }
}

TEST(RectF, UnionInto)
{
    // From an empty or invalid rectangle: the other is left as it is.
    LRectF other = Rect(5, 5, 6, 6);
    Rect(0, 0, 0, 3).UnionInto(other);
    Rect(3, 0, 1, 3).UnionInto(other);
    ExpectRect(other, 5, 5, 6, 6);

    // Into an empty or invalid other: a copy of this one.
    LRectF emptyOther = Rect(100, 100, 100, 200);
    Rect(1, 2, 3, 4).UnionInto(emptyOther);
    ExpectRect(emptyOther, 1, 2, 3, 4);
    LRectF invalidOther = Rect(10, 10, -10, -10);
    Rect(1, 2, 3, 4).UnionInto(invalidOther);
    ExpectRect(invalidOther, 1, 2, 3, 4);

    // Both usable: the smallest cover.
    LRectF grow = Rect(0, 0, 2, 2);
    Rect(1, -1, 4, 1).UnionInto(grow);
    ExpectRect(grow, 0, -1, 4, 2);
}

TEST(RectF, PositionAndSize)
{
    LRectF r;
    r.SetFromPosAndSize(1, 2, 3, 4);
    ExpectRect(r, 1, 2, 4, 6);
    r.MoveTo(10, 20);
    ExpectRect(r, 10, 20, 13, 24);
    r.Offset(-1, 2);
    ExpectRect(r, 9, 22, 12, 26);
    r.Inflate(1);
    ExpectRect(r, 8, 21, 13, 27);
    r.IncludePoint(0, 30);
    ExpectRect(r, 0, 21, 13, 30);
    r.IncludeRect(5, 5, 6, 6);
    ExpectRect(r, 0, 5, 13, 30);
    EXPECT_TRUE(r.Equals(Rect(0, 5, 13, 30)));
    EXPECT_TRUE(r.Differs(Rect(0, 5, 13, 30.5f)));
    EXPECT_TRUE((LPointF{1, 2}).Equals(LPointF{1, 2}));
    EXPECT_TRUE((LPointF{1, 2}).Differs(LPointF{1, 2.0001f}));
}

TEST(RectF, Tests)
{
    const LRectF unit = Rect(0, 0, 1, 1);
    struct Case {
        LRectF other;
        bool intersects;
        bool inside;
    } cases[] = {
            {Rect(1, 1, 2, 2), true, false},                                       // touching corners
            {Rect(1.01f, 0, 2, 1), false, false},  {Rect(0, 0, 1, 1), true, true}, // same edges
            {Rect(-1, -1, 2, 2), true, true},      {Rect(0.5f, 0.5f, 0.6f, 0.6f), true, false},
            {Rect(0, -2, 1, -0.5f), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.Intersects(c.other), c.intersects);
        EXPECT_EQ(c.other.Intersects(unit), c.intersects);
        EXPECT_EQ(unit.IsInside(c.other), c.inside);
    }
    EXPECT_TRUE(unit.ContainsPoint(1, 1));
    EXPECT_TRUE(unit.ContainsPoint(0, 0));
    EXPECT_FALSE(unit.ContainsPoint(1.001f, 0.5f));
}

TEST(RectInt, Helpers)
{
    const RECT r{0, 0, 10, 5};
    EXPECT_TRUE(PointInRectInclusive(10, 5, r));
    EXPECT_FALSE(PointInRectExclusive(10, 4, r));
    EXPECT_FALSE(PointInRectExclusive(9, 5, r));
    EXPECT_TRUE(PointInRectExclusive(0, 0, r));
    EXPECT_FALSE(PointInRectInclusive(-1, 0, r));

    EXPECT_FALSE(IsRectEmptyInt(r));
    EXPECT_TRUE(IsRectEmptyInt(RECT{3, 0, 3, 5}));
    EXPECT_TRUE(IsRectEmptyInt(RECT{0, 6, 10, 5}));

    EXPECT_FALSE(RectsDiffer(r, RECT{0, 0, 10, 5}));
    EXPECT_TRUE(RectsDiffer(r, RECT{0, 0, 10, 6}));

    // No emptiness test: an empty rectangle still stretches the union.
    RECT out;
    UnionRectInt(r, RECT{20, 20, 20, 20}, out);
    EXPECT_FALSE(RectsDiffer(out, RECT{0, 0, 20, 20}));
    RECT a{0, 0, 1, 1};
    UnionRectInt(a, RECT{-1, 2, 0, 3}, a);
    EXPECT_FALSE(RectsDiffer(a, RECT{-1, 0, 1, 3}));

    LRectD moved;
    OffsetRectD(moved, LRectD{1, 2, 3, 4}, 0.5, -2);
    EXPECT_EQ(moved.x0, 1.5);
    EXPECT_EQ(moved.y0, 0.0);
    EXPECT_EQ(moved.x1, 3.5);
    EXPECT_EQ(moved.y1, 2.0);
}
