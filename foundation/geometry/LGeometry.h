#pragma once
// Float point and rectangle values of the drawing and layout code. Plain values without ownership.

struct LPointF {
    float x;
    float y;

    // Exact comparison of both coordinates.
    bool Equals(const LPointF& other) const;
    bool Differs(const LPointF& other) const;
};

// Euclidean distance between two points.
float PointDistance(const LPointF& a, const LPointF& b);

// A rectangle of four float edges. Width is right - left, height bottom - top.
// "Valid" means width >= 0 and height >= 0; "empty" means width <= 0 or height <= 0,
// so a valid rectangle of zero width is both.
struct LRectF {
    float left;
    float top;
    float right;
    float bottom;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }

    void SetFromPosAndSize(float x, float y, float width, float height);
    bool IsValid() const;
    bool IsEmpty() const;
    bool Equals(const LRectF& other) const;
    bool Differs(const LRectF& other) const;

    // Grows other to cover this rectangle too. Nothing happens when this rectangle is invalid or
    // empty; an invalid or empty other becomes a copy of this one.
    void UnionInto(LRectF& other) const;

    void MoveTo(float x, float y);
    void Offset(float dx, float dy);

    // True when the rectangles overlap or touch.
    bool Intersects(const LRectF& other) const;
    // Edges included.
    bool ContainsPoint(float x, float y) const;
    // True when this rectangle lies within other; edges may coincide.
    bool IsInside(const LRectF& other) const;

    // Pushes out the edges that the given rectangle or point goes beyond.
    void IncludeRect(float l, float t, float r, float b);
    void IncludePoint(float x, float y);
    // Moves every edge outward by d.
    void Inflate(float d);
};
