#pragma once
// The SVG reader's display list: a flat list of drawing items in document order, each with its own
// resolved style, transform and clip, held by an SvgReadState. Items are heap objects freed through
// their virtual destructor (DeleteObjectChain over SvgItem::next).
#include "foundation/geometry/LMatrix4.h"
#include "foundation/text/LFontDesc.h"
#include "graphics/LGdipPath.h"
#include "graphics/LPaint.h"

#include <cstdint>

enum SvgItemKind : int32_t {
    kSvgCircle = 0,
    kSvgEllipse = 1,
    kSvgLine = 2,
    kSvgPolygon = 3,
    kSvgPolyline = 4,
    kSvgRectangle = 5,
    kSvgPath = 6,
    kSvgImage = 7,
    kSvgText = 8,
    kSvgTextRun = -1,
};

// A coordinate of an item; the flag byte is always 0.
struct SvgCoord {
    float value = 0;
    uint8_t flag = 0;
};

class SvgItem {
public:
    SvgItem* next = nullptr;
    LGdipPath clipPath; // empty when not clipped
    int32_t clipRule = 0;
    float boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0; // in the item's own coordinates
    float reserved[2] = {0, 0};
    float margins[4] = {-0.1f, -0.1f, 1.2f, 1.2f};
    int32_t kind;
    wchar_t id[260] = {};
    LMatrix4 transform;
    uint8_t visible = 1;
    uint8_t enabled = 1;

    explicit SvgItem(int32_t itemKind) : kind(itemKind) { transform.SetIdentity(); }
    SvgItem(const SvgItem&) = delete;
    SvgItem& operator=(const SvgItem&) = delete;
    virtual ~SvgItem() = default;
    void SetBox(float left, float top, float right, float bottom)
    {
        boxLeft = left;
        boxTop = top;
        boxRight = right;
        boxBottom = bottom;
    }
};

class SvgShapeItem : public SvgItem {
public:
    LPaint strokePaint; // solid black until the style's stroke is copied in
    float strokeWidth = 1.0f;
    uint8_t strokeFlag = 0;
    int32_t lineJoin = 0; // 0 miter, 1 bevel, 2 round
    float miterLimit = 4.0f;
    int32_t lineCap = 0;        // 0 flat, 1 square, 2 round
    int32_t dashStyle = 0;      // 0 solid, 5 custom
    float* dashArray = nullptr; // owned
    int32_t dashCount = 0;
    float strokeOpacity = 1.0f;
    LPaint fillPaint; // none until the style's fill is copied in
    int32_t spreadMethod = 0;
    int32_t fillRule = 0;
    int32_t gradientUnits = -1;
    float fillOpacity = 1.0f;

    explicit SvgShapeItem(int32_t itemKind) : SvgItem(itemKind) { strokePaint.kind = LPaint::KindSolid; }
    ~SvgShapeItem() override { delete[] dashArray; }
    // Replaces the dash array by a copy of count values; false (no dashes) when it cannot be had.
    bool SetDashes(const float* values, int32_t count);
};

class SvgCircleItem : public SvgShapeItem {
public:
    SvgCoord cx, cy, r;
    SvgCircleItem() : SvgShapeItem(kSvgCircle) {}
};

class SvgEllipseItem : public SvgShapeItem {
public:
    SvgCoord cx, cy, rx, ry;
    SvgEllipseItem() : SvgShapeItem(kSvgEllipse) {}
};

class SvgLineItem : public SvgShapeItem {
public:
    SvgCoord x1, y1, x2, y2;
    SvgLineItem() : SvgShapeItem(kSvgLine) {}
};

class SvgRectItem : public SvgShapeItem {
public:
    SvgCoord x, y, width, height, rx, ry;
    SvgRectItem() : SvgShapeItem(kSvgRectangle) {}
};

struct SvgPoint {
    float x;
    float y;
    SvgPoint* next;
};

// Polygon (kind 3) or polyline (kind 4).
class SvgPointsItem : public SvgShapeItem {
public:
    SvgPoint* points = nullptr; // owned, in order
    explicit SvgPointsItem(int32_t itemKind) : SvgShapeItem(itemKind) {}
    ~SvgPointsItem() override;
    uint32_t CountPoints() const;
};

enum SvgSegmentKind : int32_t {
    kSvgSegmentMove = 0,
    kSvgSegmentLine = 2,
    kSvgSegmentCubic = 4,
    kSvgSegmentQuadratic = 6,
    kSvgSegmentArc = 12,
    kSvgSegmentClose = 14,
};

struct SvgPathSegment {
    SvgPathSegment* next;
    int32_t kind;
    float* values; // owned, count floats
    int32_t count;
};

// A path of absolute segments.
class SvgPathItem : public SvgShapeItem {
public:
    SvgPathSegment* head = nullptr;
    SvgPathSegment* tail = nullptr;
    SvgPathItem() : SvgShapeItem(kSvgPath) {}
    ~SvgPathItem() override;
    // Appends a segment with a copy of the values; false when it cannot be had.
    bool AddSegment(int32_t segmentKind, const float* values, int32_t count);
    uint32_t CountSegments() const;
};

// One run of text: its characters, the baseline start and its rotation in degrees.
class SvgTextRun : public SvgShapeItem {
public:
    wchar_t text[260] = {};
    float x = 0, y = 0;
    float rotation = 0;
    SvgTextRun() : SvgShapeItem(kSvgTextRun) {}
};

class SvgTextItem : public SvgShapeItem {
public:
    LFontDesc font;
    int32_t anchor = 0; // always 0: the reader places runs itself
    SvgItem* runHead = nullptr;
    SvgItem* runTail = nullptr;
    SvgTextItem() : SvgShapeItem(kSvgText) {}
    ~SvgTextItem() override;
};

class SvgImageItem : public SvgItem {
public:
    uint8_t* png = nullptr; // owned PNG bytes
    uint32_t pngSize = 0;
    SvgCoord x, y, width, height;
    SvgImageItem() : SvgItem(kSvgImage) {}
    ~SvgImageItem() override { delete[] png; }
};

// What a load produces: the document size, view box, unit scales and the display list.
class SvgReadState {
public:
    float width = 0, height = 0;
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    float millimetresPerUnitX = 1.0f, millimetresPerUnitY = 1.0f;
    int32_t bitsPerPixel = 0;
    SvgItem* head = nullptr;
    SvgItem* tail = nullptr;
    LMatrix4 transform;

    SvgReadState() { transform.SetIdentity(); }
    SvgReadState(const SvgReadState&) = delete;
    SvgReadState& operator=(const SvgReadState&) = delete;
    ~SvgReadState() { Clear(); }
    void Append(SvgItem* item);
    uint32_t CountItems() const;
    void Clear();
};
