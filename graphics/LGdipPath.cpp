#include "graphics/LGdipPath.h"

#include "graphics/GdipFlat.h"
#include "graphics/GdipMatrix.h"
#include "graphics/LPathPoints.h"
#include "graphics/PathFlattening.h"
#include "graphics/LPenStyle.h"
#include "graphics/LTextFormat.h"

#include "foundation/memory/LMemory.h"

#include <cmath>

namespace {

constexpr float kFlatness = 0.25f;

// An opaque black pen of the width in world units, the style applied when given.
GpPen* CreateMeasuringPen(float width, const LPenStyle* style)
{
    GpPen* pen = nullptr;
    if (GdipCreatePen1(0xFF000000u, width, UnitWorld, &pen) != Ok)
        return nullptr;
    if (style)
        style->ApplyToPen(pen);
    return pen;
}

LRectF BoundsOf(GpPath* path)
{
    GpRectF rect(0, 0, 0, 0);
    if (GdipGetPathWorldBounds(path, &rect, nullptr, nullptr) != Ok)
        return LRectF{0, 0, 0, 0};
    return LRectF{rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height};
}

} // namespace

LGdipPath::LGdipPath()
{
    Note(GdipCreatePath(FillModeAlternate, &path));
}

LGdipPath::LGdipPath(const LGdipPath& other)
{
    InitCopy(other);
}

LGdipPath& LGdipPath::operator=(const LGdipPath& other)
{
    Assign(other);
    return *this;
}

LGdipPath::~LGdipPath()
{
    if (path)
        GdipDeletePath(path);
}

void LGdipPath::Note(int status)
{
    if (status != Ok)
        lastStatus = status;
}

void LGdipPath::InitCopy(const LGdipPath& other)
{
    path = nullptr;
    lastStatus = 0;
    if (other.path)
        Note(GdipClonePath(other.path, &path));
}

void LGdipPath::Assign(const LGdipPath& other)
{
    if (&other == this)
        return;
    if (path)
        GdipDeletePath(path);
    path = nullptr;
    if (other.path)
        Note(GdipClonePath(other.path, &path));
}

GpPath* LGdipPath::CloneNative() const
{
    GpPath* clone = nullptr;
    if (!path || GdipClonePath(path, &clone) != Ok)
        return nullptr;
    return clone;
}

void LGdipPath::Reset()
{
    if (path)
        Note(GdipResetPath(path));
}

void LGdipPath::SetWinding(bool on)
{
    if (path)
        Note(GdipSetPathFillMode(path, on ? FillModeWinding : FillModeAlternate));
}

bool LGdipPath::IsWinding() const
{
    GpFillMode mode = FillModeAlternate;
    return path && GdipGetPathFillMode(path, &mode) == Ok && mode == FillModeWinding;
}

int LGdipPath::PointCount() const
{
    INT count = 0;
    if (!path || GdipGetPointCount(path, &count) != Ok)
        return 0;
    return count;
}

bool LGdipPath::GetLastPoint(LPointF& point) const
{
    if (PointCount() <= 0)
        return false;
    GpPointF last(0, 0);
    if (GdipGetPathLastPoint(path, &last) != Ok)
        return false;
    point = LPointF{last.X, last.Y};
    return true;
}

void LGdipPath::CloseFigure()
{
    if (path)
        Note(GdipClosePathFigure(path));
}

void LGdipPath::StartFigure()
{
    if (path)
        Note(GdipStartPathFigure(path));
}

void LGdipPath::AddLine(float x1, float y1, float x2, float y2)
{
    if (path)
        Note(GdipAddPathLine(path, x1, y1, x2, y2));
}

void LGdipPath::AddLines(const LPointF* points, int count)
{
    if (!path || !points || count <= 0)
        return;
    // LPointF and GDI+ PointF are both two floats.
    static_assert(sizeof(LPointF) == sizeof(GpPointF), "point layouts match");
    Note(GdipAddPathLine2(path, reinterpret_cast<const GpPointF*>(points), count));
}

void LGdipPath::LineTo(LPointF point)
{
    LPointF last;
    if (GetLastPoint(last))
        AddLine(last.x, last.y, point.x, point.y);
}

void LGdipPath::AddBezier(LPointF p0, LPointF p1, LPointF p2, LPointF p3)
{
    if (path)
        Note(GdipAddPathBezier(path, p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y));
}

void LGdipPath::BezierTo(LPointF control1, LPointF control2, LPointF end)
{
    LPointF last;
    if (GetLastPoint(last))
        AddBezier(last, control1, control2, end);
}

void LGdipPath::AddQuadratic(LPointF start, LPointF control, LPointF end)
{
    LPointF c1, c2;
    QuadraticAsCubic(start, control, end, c1, c2);
    AddBezier(start, c1, c2, end);
}

void LGdipPath::QuadTo(LPointF control, LPointF end)
{
    LPointF last;
    if (GetLastPoint(last))
        AddQuadratic(last, control, end);
}

void LGdipPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    if (path)
        Note(GdipAddPathArc(path, x, y, width, height, startAngle, sweepAngle));
}

void LGdipPath::AddEllipticArc(float x, float y, float width, float height, float startAngle, float sweepAngle,
                               float rotation)
{
    if (!path)
        return;
    LPointF points[kEllipticArcMaxPoints];
    const int count = EllipticArcPoints(x, y, width, height, startAngle, sweepAngle, rotation, points);
    if (count > 0)
        Note(GdipAddPathBeziers(path, reinterpret_cast<const GpPointF*>(points), count));
}

void LGdipPath::AddCircle(float cx, float cy, float r)
{
    if (path)
        Note(GdipAddPathEllipse(path, cx - r, cy - r, 2.0f * r, 2.0f * r));
}

void LGdipPath::AddEllipse(float cx, float cy, float rx, float ry)
{
    if (path)
        Note(GdipAddPathEllipse(path, cx - rx, cy - ry, 2.0f * rx, 2.0f * ry));
}

void LGdipPath::AddRectangle(float x, float y, float width, float height)
{
    if (path)
        Note(GdipAddPathRectangle(path, x, y, width, height));
}

void LGdipPath::AddRoundedRect(float x, float y, float w, float h, float r)
{
    if (!path)
        return;
    const float boxW = 2.0f * ((x + r) - x);
    const float boxH = 2.0f * ((y + r) - y);
    AddLine(x + r, y, x + w - r, y);
    AddArc(x + w - boxW, y, boxW, boxH, -90.0f, 90.0f);
    AddLine(x + w, y + r, x + w, y + h - r);
    AddArc(x + w - boxW, y + h - boxH, boxW, boxH, 0.0f, 90.0f);
    AddLine(x + w - r, y + h, x + r, y + h);
    AddArc(x, y + h - boxH, boxW, boxH, 90.0f, 90.0f);
    AddLine(x, y + h - r, x, y + r);
    AddArc(x, y, boxW, boxH, 180.0f, 90.0f);
}

void LGdipPath::AddPath(const LGdipPath& other, bool connect)
{
    if (path && other.path)
        Note(GdipAddPathPath(path, other.path, connect ? TRUE : FALSE));
}

void LGdipPath::AddString(const LTextFormat& format, const wchar_t* text, int length, const LFontDesc& font,
                          LPointF origin)
{
    if (!path || !text)
        return;
    GpFontFamily* family = nullptr;
    GpStatus status = GdipCreateFontFamilyFromName(font.faceName, nullptr, &family);
    if (status != Ok) {
        Note(status);
        return;
    }
    GpStringFormat* stringFormat = CreatePlainStringFormat(format, true);
    const RectF layout(origin.x, origin.y, 0.0f, 0.0f);
    Note(GdipAddPathString(path, text, length, family, static_cast<INT>(font.style & 7), font.size, &layout,
                           stringFormat));
    if (stringFormat)
        GdipDeleteStringFormat(stringFormat);
    GdipDeleteFontFamily(family);
}

void LGdipPath::AddString(const wchar_t* text, const LFontDesc& font, LPointF origin, const LTextFormat& format)
{
    AddString(format, text, -1, font, origin);
}

void LGdipPath::AddChar(const wchar_t* text, const LFontDesc& font, LPointF origin, const LTextFormat& format)
{
    AddString(format, text, 1, font, origin);
}

void LGdipPath::Transform(const LMatrix4& matrix)
{
    // The identity (the usual case of imported shapes) leaves every point as it is: no GDI+ matrix.
    const float* m = matrix.m;
    if (!path || (m[0] == 1.0f && m[1] == 0.0f && m[4] == 0.0f && m[5] == 1.0f && m[12] == 0.0f && m[13] == 0.0f))
        return;
    WithGdipMatrix(matrix, [&](GpMatrix* native) { Note(GdipTransformPath(path, native)); });
}

void LGdipPath::Translate(float dx, float dy)
{
    LMatrix4 matrix;
    matrix.SetIdentity();
    matrix.m[12] = dx;
    matrix.m[13] = dy;
    Transform(matrix);
}

void LGdipPath::Scale(float sx, float sy)
{
    LMatrix4 matrix;
    matrix.SetIdentity();
    matrix.m[0] = sx;
    matrix.m[5] = sy;
    Transform(matrix);
}

void LGdipPath::Rotate(float degrees)
{
    const float a = degrees * 0.017453292f;
    LMatrix4 matrix;
    matrix.SetIdentity();
    matrix.m[0] = std::cos(a);
    matrix.m[1] = std::sin(a);
    matrix.m[4] = -std::sin(a);
    matrix.m[5] = std::cos(a);
    Transform(matrix);
}

void LGdipPath::GetBoundsRect(LRectF& bounds) const
{
    bounds = path ? BoundsOf(path) : LRectF{0, 0, 0, 0};
}

void LGdipPath::GetFlatBounds(LRectF& bounds) const
{
    bounds = LRectF{0, 0, 0, 0};
    LPathPoints flat;
    if (!FlattenGdipPath(path, kFlatness, flat) || flat.Count() == 0)
        return;
    bounds = LRectF{flat.points[0].x, flat.points[0].y, flat.points[0].x, flat.points[0].y};
    for (uint32_t i = 1; i < flat.points.count; ++i) {
        const LPointF& p = flat.points[i];
        bounds.left = p.x < bounds.left ? p.x : bounds.left;
        bounds.top = p.y < bounds.top ? p.y : bounds.top;
        bounds.right = p.x > bounds.right ? p.x : bounds.right;
        bounds.bottom = p.y > bounds.bottom ? p.y : bounds.bottom;
    }
}

LRectF LGdipPath::GetFlatBounds() const
{
    LRectF bounds;
    GetFlatBounds(bounds);
    return bounds;
}

void LGdipPath::GetStrokeBounds(const LPenStyle* style, float penWidth, LRectF& bounds) const
{
    bounds = LRectF{0, 0, 0, 0};
    if (PointCount() <= 0)
        return;
    GpPath* clone = CloneNative();
    GpPen* pen = clone ? CreateMeasuringPen(penWidth, style) : nullptr;
    // Flattened here first: GDI+ widening flattens the curves itself, and Wine's flattening may not end.
    if (pen && FlattenGdipPathInPlace(clone, kFlatness) && GdipWidenPath(clone, pen, nullptr, kFlatness) == Ok)
        bounds = BoundsOf(clone);
    if (pen)
        GdipDeletePen(pen);
    if (clone)
        GdipDeletePath(clone);
}

LRectF LGdipPath::GetStrokeBounds(float penWidth, const LPenStyle* style) const
{
    LRectF bounds;
    GetStrokeBounds(style, penWidth, bounds);
    return bounds;
}

void LGdipPath::Widen(const LPenStyle* style, float penWidth)
{
    if (!path)
        return;
    GpPen* pen = CreateMeasuringPen(penWidth, style);
    if (!pen)
        return;
    if (FlattenGdipPathInPlace(path, kFlatness))
        Note(GdipWidenPath(path, pen, nullptr, kFlatness));
    else
        Note(OutOfMemory);
    GdipDeletePen(pen);
}

void LGdipPath::Reverse()
{
    if (path)
        Note(GdipReversePath(path));
}

int LGdipPath::GetFlatPoints(LArray<LPointF>& points) const
{
    LPathPoints flat;
    if (!FlattenGdipPath(path, kFlatness, flat) || flat.Count() == 0)
        return 0;
    if (!points.SetFrom(flat.points.items, flat.points.count))
        return 0;
    return flat.Count();
}
