#pragma once
// LGdipPath: the toolkit's GDI+ path, with figure building from the last point, quadratic curves,
// arcs of rotated ellipses, rounded rectangles, transforms, bounds and hit tests.
// LGdipPathIterator walks a path's points one segment at a time.
#include "graphics/GdipForward.h"

#include "foundation/memory/LArray.h"
#include "foundation/text/LFontDesc.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/geometry/LMatrix4.h"

#include <cstdint>

class LPenStyle;
struct LTextFormat;

class LGdipPath {
public:
    Gdiplus::GpPath* path = nullptr; // owned
    int lastStatus = 0;              // status of the last failing GDI+ call, 0 when none failed

    // Empty, fill mode Alternate.
    LGdipPath();
    LGdipPath(const LGdipPath& other);
    LGdipPath& operator=(const LGdipPath& other);
    virtual ~LGdipPath();

    void InitCopy(const LGdipPath& other);
    void Assign(const LGdipPath& other);
    // Empties the path (fill mode Alternate).
    void Reset();

    void SetWinding(bool on);
    bool IsWinding() const;
    int PointCount() const;
    bool HasPoints() const { return PointCount() > 0; }
    // False on a path without points.
    bool GetLastPoint(LPointF& point) const;
    void CloseFigure();
    void StartFigure();

    void AddLine(float x1, float y1, float x2, float y2);
    void AddLineBetween(LPointF a, LPointF b) { AddLine(a.x, a.y, b.x, b.y); }
    void AddLines(const LPointF* points, int count);
    // From the last point; nothing on a path without points.
    void LineTo(LPointF point);
    void AddBezier(LPointF p0, LPointF p1, LPointF p2, LPointF p3);
    void BezierTo(LPointF control1, LPointF control2, LPointF end);
    // The quadratic as one cubic: controls (P0 + 2C) / 3 and (P2 + 2C) / 3.
    void AddQuadratic(LPointF start, LPointF control, LPointF end);
    void QuadTo(LPointF control, LPointF end);
    void QuadraticTo(LPointF control, LPointF end) { QuadTo(control, end); }
    // GDI+ arc of the ellipse in the box, degrees.
    void AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    // Arc of the ellipse in the box rotated about its centre, as cubic segments of at most 45 degrees.
    void AddEllipticArc(float x, float y, float width, float height, float startAngle, float sweepAngle,
                        float rotation);
    void AddEllipticalArc(float x, float y, float width, float height, float startAngle, float sweepAngle,
                          float rotation)
    {
        AddEllipticArc(x, y, width, height, startAngle, sweepAngle, rotation);
    }
    void AddCircle(float cx, float cy, float r);
    void AddEllipse(float cx, float cy, float rx, float ry);
    void AddRectangle(float x, float y, float width, float height);
    // Four lines and four corner arcs, clockwise from the top edge; the figure stays open.
    void AddRoundedRect(float x, float y, float width, float height, float radius);
    void AddPath(const LGdipPath& other, bool connect);
    // The text's outline: the font family of the description's face, its style bits and its size as
    // the em size, laid out at the origin with a plain string format made from the text format.
    void AddString(const wchar_t* text, const LFontDesc& font, LPointF origin, const LTextFormat& format);
    void AddString(const LTextFormat& format, const wchar_t* text, int length, const LFontDesc& font, LPointF origin);
    void AddChar(const wchar_t* text, const LFontDesc& font, LPointF origin, const LTextFormat& format);

    // By the affine part of the matrix (m0, m1, m4, m5, m12, m13).
    void Transform(const LMatrix4& matrix);
    void Translate(float dx, float dy);
    void Scale(float sx, float sy);
    void Rotate(float degrees);

    // World bounds without a pen, as edges.
    void GetBoundsRect(LRectF& bounds) const;
    // Bounds of a flattened copy.
    void GetFlatBounds(LRectF& bounds) const;
    LRectF GetFlatBounds() const;
    // Bounds of a copy widened by an opaque black pen of that width (style applied when given);
    // all zeros for a path without points.
    void GetStrokeBounds(const LPenStyle* style, float penWidth, LRectF& bounds) const;
    LRectF GetStrokeBounds(float penWidth, const LPenStyle* style) const;
    // Replaces the path by the outline of its stroke.
    void Widen(const LPenStyle* style, float penWidth);
    void Widen(float penWidth, const LPenStyle* style) { Widen(style, penWidth); }
    // Reverses the order of the points, so figures run the other way.
    void Reverse();
    // Points of a flattened copy; the count (the array is untouched when there are none).
    int GetFlatPoints(LArray<LPointF>& points) const;

    // Inside the filled area under the path's fill mode.
    bool ContainsPoint(float x, float y) const;
    // On the stroke of an opaque black pen of that width (flat caps, joins at least round).
    bool IsOnOutline(float x, float y, float penWidth) const;
    bool HitTestOutline(float x, float y, float penWidth) const { return IsOnOutline(x, y, penWidth); }

private:
    void Note(int status);
    Gdiplus::GpPath* CloneNative() const;
};

class LGdipPathIterator {
public:
    enum : uint8_t { TypeStart = 0, TypeLine = 1, TypeBezier = 3, TypeMask = 7, CloseBit = 0x80 };

    uint8_t* types = nullptr;  // owned
    LPointF* points = nullptr; // owned
    int count = 0;
    int position = 0;
    bool closePending = false;

    // Copies the path's points and types; empty for no path or no points.
    explicit LGdipPathIterator(const LGdipPath* path);
    LGdipPathIterator(const LGdipPathIterator&) = delete;
    LGdipPathIterator& operator=(const LGdipPathIterator&) = delete;
    ~LGdipPathIterator();

    bool AtEnd() const { return position >= count; }
    // One step per segment, and an extra close step after the last segment of a closed figure.
    void Next();
    // 128 for a pending close; 1 line, 3 Bezier, 0 figure start.
    int GetSegmentType() const;
    // 0 for a pending close; 1 for a figure start or line point; 3 for a Bezier point.
    int GetDrawKind() const;
    // The step's points: the point at the position (and the two after it for a Bezier step).
    const LPointF* CurrentPoints() const { return points + position; }
};
