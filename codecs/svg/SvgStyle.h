#pragma once
// SvgStyle: the state an SVG element is read under: what it inherits from its ancestors plus its own
// attributes. One per element on the reader's style stack; Push copies the inherited members, Pop
// hands the stop list (and, in text, the text lists) back to the parent.
#include "foundation/geometry/LMatrix4.h"
#include "foundation/text/LString.h"
#include "graphics/LColor.h"
#include "graphics/LPaint.h"

#include <cstdint>

// A length with its percent flag; percentages are resolved after the element's attributes.
struct SvgLength {
    float value = 0;
    uint8_t percent = 0;
};

struct SvgFloatNode {
    SvgFloatNode* next;
    float value;
};

struct SvgStopRecord {
    SvgStopRecord* next;
    uint32_t colour; // COLORREF
    float offset;
    float opacity;
};

enum SvgMode : int32_t { kSvgModeDefinitions = 0, kSvgModeCollect = 1, kSvgModeDraw = 2 };
enum SvgServerKind : int32_t { kSvgServerNone = 0, kSvgServerLinear = 2, kSvgServerRadial = 3, kSvgServerPattern = 4 };

constexpr int kSvgMaxDashes = 100;

class SvgStyle {
public:
    SvgStyle* parent = nullptr;
    SvgLength width, height;
    float viewBox[4] = {0, 0, 0, 0}; // x, y, width, height
    uint8_t hasViewBox = 0;
    int32_t mode = kSvgModeDraw;
    int32_t gradientUnits = -1; // 0 user space, 1 bounding box, -1 unset
    LString id;
    LString reference;
    uint8_t localReference = 0;
    LString urlId;
    LString fillServerId, strokeServerId;
    uint8_t clipActive = 0, textInClip = 0;
    int32_t clipRule = 0;
    uint8_t fillOn = 1, fillByServer = 0, strokeOn = 0, strokeByServer = 0;
    LColor fillColour{0, 255};
    int32_t fillRule = 0;
    LColor strokeColour{0, 255};
    SvgLength strokeWidth{1.0f, 0};
    LMatrix4 transform;
    SvgLength x, y;
    float rotate = 0;
    int32_t lineJoin = 0;
    float miterLimit = 4.0f;
    int32_t lineCap = 0;
    int32_t dashStyle = 0;
    float dashes[2 * kSvgMaxDashes] = {}; // room for an odd list read twice
    int32_t dashCount = 0;
    SvgLength cx, cy, r, fx, fy, rx, ry, x1, y1, x2, y2;
    uint8_t inText = 0, afterTspan = 0, inTextPath = 0;
    int32_t textAnchor = 0;
    wchar_t fontFamily[260] = L"MS Shell Dlg 2";
    int32_t fontWeight = 400;
    float fontSize = 16.0f;
    uint8_t underline = 0, italic = 0, lineThrough = 0;
    float textX = 0, textY = 0, textOffset = 0;
    float textDx = 0, textDy = 0; // accumulated along a text path
    // Own lists hold the values given on this element; inherited lists the values the enclosing text
    // left unused. Each value is used once and removed.
    SvgFloatNode* ownX = nullptr;
    SvgFloatNode* ownY = nullptr;
    SvgFloatNode* ownDx = nullptr;
    SvgFloatNode* ownDy = nullptr;
    SvgFloatNode* ownRotate = nullptr;
    SvgFloatNode* inheritedX = nullptr;
    SvgFloatNode* inheritedY = nullptr;
    SvgFloatNode* inheritedDx = nullptr;
    SvgFloatNode* inheritedDy = nullptr;
    SvgFloatNode* inheritedRotate = nullptr;
    SvgStopRecord* stops = nullptr;
    // Fill, stroke, pattern fill and pattern stroke paints: made when first needed, rebuilt for every
    // element and never inherited.
    enum : int { PaintFill = 0, PaintStroke = 1, PaintPatternFill = 2, PaintPatternStroke = 3 };
    LPaint* paints[4] = {nullptr, nullptr, nullptr, nullptr}; // owned
    int32_t serverKind = kSvgServerNone;
    int32_t spreadMethod = 0;
    LMatrix4 gradientTransform;
    int32_t alignment = 0;
    uint8_t defer = 0, meet = 1;
    uint8_t embeddedPicture = 0;
    int32_t pictureFormat = -1;
    uint8_t mask = 0;
    float lastBox[4] = {0, 0, 0, 0}; // x, y, width, height

    // The defaults; with a parent, every inherited member copied from it.
    explicit SvgStyle(SvgStyle* parentStyle);
    SvgStyle(const SvgStyle&) = delete;
    SvgStyle& operator=(const SvgStyle&) = delete;
    // Hands the stop list, the text position and (in text) the unused text values back to the parent,
    // or frees them.
    ~SvgStyle();

    SvgFloatNode** TextLists() { return &ownX; } // the ten list heads in member order
    SvgFloatNode** OwnLists() { return &ownX; }  // x, y, dx, dy, rotate
    SvgFloatNode** InheritedLists() { return &inheritedX; }
    // Puts the unused own values in front of the inherited ones, which then hold everything left.
    void MoveOwnToInherited();
    // The paint, made empty on first use; null when it cannot be had.
    LPaint* Paint(int which);
    const LPaint* PaintIfMade(int which) const { return paints[which]; }
};
