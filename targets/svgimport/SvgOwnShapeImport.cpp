// Shapes of the program's own SVG: rectangles, ellipses (erase dots inside masks), triangles and
// polygons, lines and images, with their outlines, fills, rotation and effects.
#include "targets/svgimport/SvgOwnElements.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/records/PaintValue.h"
#include "elements/EllipseElement.h"
#include "elements/LineElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "elements/images/ImageElement.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/memory/LMemory.h"
#include "imaging/LImage.h"
#include "targets/svgimport/SvgImportEffects.h"
#include "targets/svgimport/SvgImportPaints.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgImportState.h"
#include "targets/svgimport/SvgImportValues.h"
#include "targets/svgimport/SvgOwnShared.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

namespace {

// The blurred copies the export writes to draw shadows and glows carry a filter but no effect.
bool IsEffectCopy(const LXmlNode& element)
{
    return element.GetAttribute(L"filter", nullptr) && !HasEffectAttributes(element);
}

// Outline, width, fill and transform of the box shapes.
struct ShapeStyle {
    PaintValue stroke;
    float strokeWidth = 0.0f;
    OwnedSvgPaint fill;
    LPointF translation{0, 0};
    float rotation = 0.0f;
};

void ReadShapeStyle(const SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group, ShapeStyle& style)
{
    LColor colour{0, 0};
    bool hasStroke = ParseRgbColour(element, L"qib:colorstroke", colour) || ParseRgbColour(element, L"stroke", colour);
    OwnedSvgPaint gradient;
    if (!hasStroke) {
        gradient.reset(ReadStrokeGradientPaint(&request, element, group));
        hasStroke = gradient != nullptr;
    }
    if (colour.alpha == 0 && !gradient)
        colour.alpha = GetAttrAlpha(element, L"stroke-opacity", 1.0f);
    style.stroke = hasStroke && gradient ? *gradient : PaintValue::FromColour(colour);
    int32_t width = 0;
    GetAttrInt(element, L"stroke-width", width);
    style.strokeWidth = static_cast<float>(width);
    style.fill.reset(ReadFillPaint(request, element, group));
    LPointF scale{1, 1};
    ReadTransform(element, style.translation, scale, style.rotation);
}

// Stroke, width and fill into a box shape's record.
template <typename Record>
void ApplyShapeStyle(Record& record, const ShapeStyle& style)
{
    record.stroke = style.stroke;
    record.strokeWidth = style.strokeWidth;
    record.SetFillPaint(style.fill.get());
}

// Four decimals "left,top,right,bottom" of "qib:bounds".
bool ReadBounds(const LXmlNode& element, LRectF& bounds)
{
    LArray<float> values;
    if (!GetAttrFloatList(element, L"qib:bounds", values, L",") || values.count < 4)
        return false;
    bounds = LRectF{values[0], values[1], values[2], values[3]};
    return true;
}

LRectF Moved(const LRectF& box, LPointF by)
{
    return LRectF{box.left + by.x, box.top + by.y, box.right + by.x, box.bottom + by.y};
}

// "points": pairs "x,y" read as integers, separated by blanks.
std::vector<LPointF> ReadPoints(const LXmlNode& element)
{
    std::vector<LPointF> points;
    const wchar_t* value = element.GetAttribute(L"points", nullptr);
    if (!value)
        return points;
    const wchar_t* walk = value;
    while (*walk) {
        while (*walk == L' ')
            ++walk;
        if (!*walk)
            break;
        const wchar_t* end = walk;
        while (*end && *end != L' ')
            ++end;
        const wchar_t* comma = walk;
        while (comma < end && *comma != L',')
            ++comma;
        if (comma < end) {
            const long x = std::wcstol(walk, nullptr, 10);
            const long y = std::wcstol(comma + 1, nullptr, 10);
            points.push_back(LPointF{static_cast<float>(x), static_cast<float>(y)});
        }
        walk = end;
    }
    return points;
}

// The interior angle at b, in degrees, between the sides to a and to c.
double AngleAt(LPointF a, LPointF b, LPointF c)
{
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    const double bc = std::hypot(c.x - b.x, c.y - b.y);
    const double ac = std::hypot(c.x - a.x, c.y - a.y);
    if (ab == 0.0 || bc == 0.0)
        return 0.0;
    double cosine = (bc * bc + ab * ab - ac * ac) / (2.0 * bc * ab);
    cosine = cosine < -1.0 ? -1.0 : (cosine > 1.0 ? 1.0 : cosine);
    return std::acos(cosine) * 180.0 / 3.14159265358979323846;
}

// The point whose angle lies within a degree of a right angle (the closest one); -1 when none does.
int RightAngleCorner(const std::vector<LPointF>& p)
{
    const double angles[3] = {AngleAt(p[2], p[0], p[1]), AngleAt(p[0], p[1], p[2]), AngleAt(p[1], p[2], p[0])};
    int found = -1;
    double nearest = 1.0;
    for (int i = 0; i < 3; ++i) {
        const double off = std::fabs(angles[i] - 90.0);
        if (off <= nearest) {
            nearest = off;
            found = i;
        }
    }
    return found;
}

// The triangle kind by where its right angle sits in the points' box: left or right, top or bottom.
int32_t TriangleCorner(const std::vector<LPointF>& p, int right)
{
    float left = p[0].x, top = p[0].y, rightEdge = p[0].x, bottom = p[0].y;
    for (const LPointF& point : p) {
        left = std::fmin(left, point.x);
        top = std::fmin(top, point.y);
        rightEdge = std::fmax(rightEdge, point.x);
        bottom = std::fmax(bottom, point.y);
    }
    const bool onLeft = p[right].x < (left + rightEdge) / 2;
    const bool onBottom = p[right].y > (top + bottom) / 2;
    if (onBottom)
        return onLeft ? kTriangleBottomLeft : kTriangleBottomRight;
    return onLeft ? kTriangleTopLeft : kTriangleTopRight;
}

} // namespace

bool ImportSvgRect(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group)
{
    if (IsEffectCopy(element))
        return true;
    LRectF bounds{};
    if (!ReadBounds(element, bounds)) {
        int32_t width = 0, height = 0, x = 0, y = 0;
        if (!GetAttrInt(element, L"width", width) || !GetAttrInt(element, L"height", height) ||
            !GetAttrInt(element, L"x", x) || !GetAttrInt(element, L"y", y))
            return false;
        bounds = LRectF{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + width,
                        static_cast<float>(y) + height};
    }
    ShapeStyle style;
    ReadShapeStyle(request, element, group, style);
    RectangleProperties record;
    record.SetRotation(style.rotation);
    const LRectF box = Moved(bounds, style.translation);
    record.SetBounds(box.left, box.top, box.right, box.bottom);
    GetAttrFloat(element, L"rx", record.cornerRadius);
    ApplyShapeStyle(record, style);
    ReadShapeEffects(element, record);
    return AddConvertedElement(request, group, element, new (std::nothrow) RectangleElement(record));
}

bool ImportSvgEllipse(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group)
{
    if (IsEffectCopy(element))
        return true;
    int32_t cx = 0, cy = 0, rx = 0, ry = 0;
    if (!GetAttrInt(element, L"cx", cx) || !GetAttrInt(element, L"cy", cy) || !GetAttrInt(element, L"rx", rx) ||
        !GetAttrInt(element, L"ry", ry))
        return false;
    if (IsInsideMask(request)) {
        auto* dot = new (std::nothrow) EditablePath(CanvasWidth(request), CanvasHeight(request));
        PathPoint* anchor = PathPoint::NewAt(LPointF{static_cast<float>(cx), static_cast<float>(cy)});
        if (dot && anchor)
            dot->AddPoint(anchor, false, false);
        else
            LFree(anchor);
        return AddEraseStrokeFromPath(request, element, dot, 2.0f * static_cast<float>(rx));
    }
    ShapeStyle style;
    ReadShapeStyle(request, element, group, style);
    EllipseProperties record;
    record.SetRotation(style.rotation);
    const LRectF box = Moved(LRectF{static_cast<float>(cx - rx), static_cast<float>(cy - ry),
                                    static_cast<float>(cx + rx), static_cast<float>(cy + ry)},
                             style.translation);
    record.SetBounds(box.left, box.top, box.right, box.bottom);
    ApplyShapeStyle(record, style);
    ReadShapeEffects(element, record);
    return AddConvertedElement(request, group, element, new (std::nothrow) EllipseElement(record));
}

bool ImportSvgPolygon(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group)
{
    if (IsEffectCopy(element))
        return true;
    LRectF bounds{};
    if (!ReadBounds(element, bounds))
        return false;
    const std::vector<LPointF> points = ReadPoints(element);
    if (points.size() < 3)
        return false;
    ShapeStyle style;
    ReadShapeStyle(request, element, group, style);
    const LRectF box = Moved(bounds, style.translation);
    const int right = points.size() == 3 ? RightAngleCorner(points) : -1;
    if (right >= 0) {
        TriangleProperties record;
        record.SetBounds(box.left, box.top, box.right, box.bottom);
        record.corner = TriangleCorner(points, right);
        ApplyShapeStyle(record, style);
        record.SetRotation(style.rotation);
        ReadShapeEffects(element, record);
        return AddConvertedElement(request, group, element, new (std::nothrow) TriangleElement(record));
    }
    PolygonProperties record;
    record.SetBounds(box.left, box.top, box.right, box.bottom);
    record.SetSideCount(static_cast<int32_t>(points.size() > 1000 ? 1000 : points.size()));
    ApplyShapeStyle(record, style);
    record.SetRotation(style.rotation);
    ReadShapeEffects(element, record);
    return AddConvertedElement(request, group, element, new (std::nothrow) PolygonElement(record));
}

bool ImportSvgLine(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!GetAttrFloat(element, L"x1", x1) || !GetAttrFloat(element, L"y1", y1) || !GetAttrFloat(element, L"x2", x2) ||
        !GetAttrFloat(element, L"y2", y2))
        return false;
    LColor colour{0, 255};
    ParseRgbColour(element, L"stroke", colour);
    colour.alpha = GetAttrAlpha(element, L"stroke-opacity", 1.0f);
    LineProperties record;
    record.stroke = PaintValue::FromColour(colour);
    int32_t width = 1;
    GetAttrInt(element, L"stroke-width", width);
    record.strokeWidth = static_cast<float>(width);
    GetAttrInt(element, L"qib:dashstyle", record.dashStyle);
    GetAttrInt(element, L"qib:startcap", record.startCap);
    GetAttrInt(element, L"qib:endcap", record.endCap);
    record.SetStartPoint(LPointF{x1, y1});
    record.SetEndPoint(LPointF{x2, y2});
    return AddConvertedElement(request, group, element, new (std::nothrow) LineElement(record));
}

bool ImportSvgImage(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group)
{
    int32_t width = 0, height = 0, x = 0, y = 0;
    if (!GetAttrInt(element, L"width", width, L"px") || !GetAttrInt(element, L"height", height, L"px") ||
        !GetAttrInt(element, L"x", x) || !GetAttrInt(element, L"y", y))
        return false;
    LPointF translation{0, 0}, scale{1, 1};
    float rotation = 0.0f;
    ReadTransform(element, translation, scale, rotation);
    LImage picture;
    if (!LoadImageHref(element, request, picture))
        return false;
    ImageProperties record;
    record.picture.TakeFrom(picture);
    record.imageSupplied = 1; // drawn as it is, not through the sketch effect
    const float left = static_cast<float>(x) + translation.x;
    const float top = static_cast<float>(y) + translation.y;
    record.SetRect(LRectF{left, top, left + static_cast<float>(width), top + static_cast<float>(height)});
    record.rotation = rotation;
    int32_t detail = -1;
    if (GetAttrInt(element, L"qib:imgvectordetail", detail)) {
        record.vectorised = 1;
        record.vectorDetail = detail;
        record.pathFit = record.GetRect();
    }
    return AddConvertedElement(request, group, element, new (std::nothrow) ImageElement(record));
}
