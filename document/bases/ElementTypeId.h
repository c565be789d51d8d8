#pragma once
// The identities of the element kinds: the numeric type id that tools and the editor compare
// (Element::GetTypeId) and the type key that names a kind in project files and in the element
// factory (Element::GetTypeKey). Both are stored in users' files or compared by callers, so no value
// ever changes. Kinds built on another kind may share an id or a key, as noted.
#include <cstdint>

enum class ElementTypeId : int32_t {
    None = 0, // the Element base: no kind
    Line = 1,
    Rectangle = 2, // the rectangle and the rounded rectangle
    Ellipse = 3,
    Circle = 4,
    Polygon = 5,
    Triangle = 6,
    Star = 7,
    Bubble = 8,
    BrushStroke = 9,
    CrayonStroke = 10,
    Image = 11,
    MarkerStroke = 12,
    CurvedText = 13,
    PencilStroke = 14,
    PenStroke = 15,
    RichText = 16,
    SimplePath = 17, // the filled path and the vectorization path
    SprayPaintStroke = 18,
    Text = 19,
    Polyline = 27,
    Frame = 28,
    Watermark = 29,
    CustomBrush = 30,
    PixelArtBrush = 31,
    SketchImage = 32,
    EffectsImage = 34,
};

// Type keys, lower case as stored.
inline constexpr const wchar_t* kLineTypeKey = L"line";
inline constexpr const wchar_t* kRectangleTypeKey = L"rectangle";
inline constexpr const wchar_t* kRoundedRectangleTypeKey = L"rounded rectangle";
inline constexpr const wchar_t* kEllipseTypeKey = L"ellipse";
inline constexpr const wchar_t* kCircleTypeKey = L"circle";
inline constexpr const wchar_t* kPolygonTypeKey = L"polygon";
inline constexpr const wchar_t* kTriangleTypeKey = L"triangle";
inline constexpr const wchar_t* kStarTypeKey = L"star";
inline constexpr const wchar_t* kBubbleTypeKey = L"bubble";
inline constexpr const wchar_t* kBrushStrokeTypeKey = L"brush";
inline constexpr const wchar_t* kCrayonStrokeTypeKey = L"crayon";
inline constexpr const wchar_t* kImageTypeKey = L"image";
inline constexpr const wchar_t* kMarkerStrokeTypeKey = L"marker";
inline constexpr const wchar_t* kCurvedTextTypeKey = L"pathtext";
inline constexpr const wchar_t* kPencilStrokeTypeKey = L"pencil";
inline constexpr const wchar_t* kPenStrokeTypeKey = L"pen";
inline constexpr const wchar_t* kRichTextTypeKey = L"richtext";
inline constexpr const wchar_t* kSimplePathTypeKey = L"simplepath";
inline constexpr const wchar_t* kSprayPaintStrokeTypeKey = L"spray";
inline constexpr const wchar_t* kTextTypeKey = L"text";
inline constexpr const wchar_t* kPolylineTypeKey = L"polyline";
inline constexpr const wchar_t* kFrameTypeKey = L"frame";
inline constexpr const wchar_t* kWatermarkTypeKey = L"watermark";
inline constexpr const wchar_t* kCustomBrushTypeKey = L"custombrush";
inline constexpr const wchar_t* kPixelArtBrushTypeKey = L"pixelbrush";
inline constexpr const wchar_t* kSketchImageTypeKey = L"sketchimage";
inline constexpr const wchar_t* kEffectsImageTypeKey = L"colorizebrush";
