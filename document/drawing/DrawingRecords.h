#pragma once
// Records and small routines that the drawing targets share with the elements, tools and exporters:
// the styled path of vector-cached elements, the stroke parameter block, pixel-art cells, line caps,
// brush tips, stacked-text line height and the mask outline tracer.
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"
#include "graphics/LColor.h"
#include "graphics/LGdipPath.h"
#include "graphics/LPenStyle.h"

#include <cstdint>

class LGraphics;
class LImage;

// The styled shape the raster store keeps for a vector-cached element. Owns every pointer.
struct StyledPath {
    LGdipPath outline;                // the shape, alternate fill
    PaintValue* fill = nullptr;       // null = not filled
    LPenStyle* penStyle = nullptr;    // caps, join and dash of the outline
    LGdipPath* fillOutline = nullptr; // the area filled; nothing is filled when null
    PaintValue stroke;
    LPointF* lineStart = nullptr; // end points when the shape is a line
    LPointF* lineEnd = nullptr;
    int32_t* startCap = nullptr; // cap kinds of a line (MakeLineCapPath)
    int32_t* endCap = nullptr;
    int32_t* openMarker = nullptr; // pointing to 0: a wide outline is stroked, never replaced by a fill
    float strokeWidth = 1.0f;
    float rotation = 0.0f; // degrees about the centre of the bounds
    float cornerRadius = 0.0f;
    LRectF bounds = {0, 0, 0, 0};

    StyledPath() = default;
    // Field by field, each owned pointer copied deeply.
    StyledPath(const StyledPath& other);
    StyledPath& operator=(const StyledPath& other);
    ~StyledPath();

private:
    void FreeOwned();
    void CopyFrom(const StyledPath& other);
};

// What a freehand element hands to the stroke operations.
struct StrokeRenderParams {
    FillRecord fill;
    LPenStyle penStyle;
    uint8_t softness = 0; // blur radius in pixels
    uint32_t seed = 0;    // the raster target seeds its generator with it before rendering

    StrokeRenderParams() { fill.Init(); }
};

// One pixel-art cell, chained through next.
struct PixelCell {
    int32_t x = 0;
    int32_t y = 0;
    PixelCell* next = nullptr;
    uint32_t colour = 0; // COLORREF
    uint8_t alpha = 255;

    PixelCell() = default;
    PixelCell(int32_t cellX, int32_t cellY, uint32_t cellColour, uint8_t cellAlpha)
            : x(cellX), y(cellY), colour(cellColour), alpha(cellAlpha)
    {}
};

// Cap kinds with figures of their own.
enum : int32_t { kLineCapArrow = 4, kLineCapCircle = 5, kLineCapSquare = 6, kLineCapDiamond = 7 };

// The cap figure at (x, y) of a line that continues towards (towardX, towardY), or null for kinds
// without a figure (callers then use the pen's own cap). Arrow, square and diamond turn with the
// line so the tip points away from it; the circle is never turned.
LGdipPath* MakeLineCapPath(int kind, float size, float x, float y, float towardX, float towardY);

// Adds the tip shape of the given size and type, centred on the origin, to the path; writes the tip's
// spacing factor (left as the caller set it for types that have none) and returns the colour with
// the tip's alpha. The speckled tips draw from the thread's shared generator (SharedRandom.h), which
// the caller seeds.
LColor BuildBrushTipPath(float& spacingFactor, uint32_t colour, LGdipPath& path, float size, int tipType);

// The slanted-nib parallelogram of tip types 1 and 2 around (x, y) with half-size q; other types draw
// nothing.
void FillNibStamp(LGraphics& graphics, float x, float y, float q, uint32_t colour, int tipType);

// Height of one line of stacked text ("test\n" measured typographically in the box with wrapping and
// clipping on). Status 0, or 2 when no graphics could be made for the measurement.
int MeasureLineHeight(float& height, const wchar_t* face, float size, bool bold, bool italic, bool underline,
                      int alignment, const LRectF& box);

// Closed figures along the pixel edges around the mask pixels whose red byte is 255, alternate fill.
// Pixels that touch only at a corner belong to separate figures; holes give figures of their own.
void TraceMaskOutline(LImage& mask, int32_t width, int32_t height, LGdipPath& path);
