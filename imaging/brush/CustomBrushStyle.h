// What the GPU compositor needs of the stroke elements' custom (stamp) brush and of the document's
// paints. The elements and the document model fill these in; the compositor only reads them.
#pragma once

#include <windows.h>

#include <cstdint>

#include "imaging/LImage.h"

namespace Gdiplus {
class GpBrush;
class GpPath;
} // namespace Gdiplus

// A fill or stroke paint as the brush tip reads it: colour and alpha, whether it holds anything to
// paint (colour, gradient or image), and a GDI+ brush for a box (solid, gradient or image brush; the
// caller deletes it with GdipDeleteBrush, null when none can be made).
class BrushPaintSource {
public:
    virtual ~BrushPaintSource() = default;
    virtual COLORREF GetColour() const = 0;
    virtual uint8_t GetAlpha() const = 0;
    virtual bool HasContent() const = 0;
    virtual Gdiplus::GpBrush* CreateBrush(float left, float top, float width, float height) const = 0;
};

// A solid paint a style owns: colour (red in the low byte) and alpha.
class StylePaint : public BrushPaintSource {
public:
    StylePaint() = default;
    StylePaint(COLORREF colour, uint8_t alpha) : m_colour(colour), m_alpha(alpha) {}
    COLORREF GetColour() const override { return m_colour; }
    uint8_t GetAlpha() const override { return m_alpha; }
    bool HasContent() const override { return true; }
    Gdiplus::GpBrush* CreateBrush(float left, float top, float width, float height) const override;
    bool operator==(const StylePaint& other) const { return m_colour == other.m_colour && m_alpha == other.m_alpha; }

private:
    COLORREF m_colour = 0;
    uint8_t m_alpha = 128;
};

// A stamp picture shared by copies of a style. The count changes only through interlocked operations,
// as copies of a style travel to render threads; the last release frees the picture.
struct SharedStampImage {
    LImage image;
    volatile LONG references = 1;
};
SharedStampImage* NewSharedStampImage(); // count 1; null when memory runs out
void RetainSharedStampImage(SharedStampImage* stamp);
void ReleaseSharedStampImage(SharedStampImage*& stamp); // null afterwards; null does nothing

// The settings and stamp of a custom brush: the record of one brush in the brush list and of every
// custom-brush stroke. A style holds either a raster stamp (source and tinted pictures) or a vector
// outline (source and drawn paths). The drawing targets read the public fields; stampImage,
// outlinePath, fillPaint and secondPaint are views that the style points at what it owns (the tinted
// stamp, the drawn outline, the stamp paint and the second paint); a caller may point them elsewhere.
struct CustomBrushStyle {
    CustomBrushStyle* next = nullptr; // link when the style is a node of a brush list
    float size = 50.0f;               // stamp radius in canvas units
    float angle = 0.0f;               // rotation, degrees
    float spacing = 0.5f;             // dab spacing factor when above 0
    int32_t count = 1;                // stamps at each point
    int32_t countFade = 0;            // the count decays by count / fade per dab, not below 1
    int32_t scatterDivisor = 0;       // the scatter decays by scatter / divisor x size x 2 per dab, not below 0
    float scatter = 0.0f;             // jitter scatter, a fraction of the size
    float angleJitter = 0.0f;         // degrees
    float countJitter = 0.0f;         // 0 to 1
    float sizeJitter = 0.0f;
    float outlineWidth = 1.0f;
    float hardness = 1.0f;  // 1 hard edge; below 1 the stroke is blurred by size x (1 - hardness)
    float roundness = 1.0f; // vertical scale of the stamp
    int32_t seed = -1;      // seed of the jitter; -1 until a stroke gives one
    bool useImageColours = false;
    bool flipVertically = false;
    bool flipHorizontally = false;
    Gdiplus::GpPath* outlinePath = nullptr; // view
    LImage* stampImage = nullptr;           // view
    const BrushPaintSource* fillPaint = nullptr;
    const BrushPaintSource* secondPaint = nullptr;
    bool scatterX = false;
    bool scatterY = false;
    bool sizeByPressure = false;
    bool countJitterByPressure = false;
    bool sizeJitterByPressure = false;
    bool spacingByPressure = false;
    bool countByPressure = false;
    bool scatterByPressure = false;
    bool angleByPressure = false;

    // The defaults above with the built-in stamp (shared by every default style).
    CustomBrushStyle();
    CustomBrushStyle(const CustomBrushStyle& other);
    CustomBrushStyle& operator=(const CustomBrushStyle& other);
    ~CustomBrushStyle();

    // A copy of the picture in pixel format 0 becomes the source stamp; the tinted stamp is rebuilt and
    // the outlines deleted. False, with the style unchanged, when the copy cannot be made.
    bool SetStampImage(LImage& picture);
    // Releases the stamp pictures and keeps a copy of the path as source outline. False, with the
    // style unchanged, when the path cannot be copied.
    bool SetOutlinePath(Gdiplus::GpPath* path);
    void SetUseColorFlag(bool useImageColours);
    void SetFlip(bool vertical, bool horizontal);
    void SetSize(float radius);
    void SetRoundness(float value);
    void SetStampPaint(const StylePaint& paint);
    void SetStrokePaint(const StylePaint& paint);
    StylePaint GetStampPaint() const { return m_stampPaint; }
    StylePaint GetSecondPaint() const { return m_secondPaint; }

    bool HasStamp() const { return m_sourceStamp && m_sourceStamp->image.IsValid(); }
    bool HasOutline() const { return m_sourceOutline != nullptr; }
    // The stamp picture as loaded (null for an outline style) and the source outline.
    LImage* GetSourceStamp() const { return HasStamp() ? &m_sourceStamp->image : nullptr; }
    Gdiplus::GpPath* GetSourceOutline() const { return m_sourceOutline; }
    LImage* GetTintedStamp() const { return m_tintedStamp ? &m_tintedStamp->image : nullptr; }

    // The outline from the source outline: flipped, squeezed by the roundness and scaled so that its
    // longer side is twice the size.
    void RebuildOutline();
    // The stamp as drawn: a copy of the source with use image colours, else the stamp paint's colour
    // with each pixel's alpha scaled by the paint's alpha (pixels of alpha 0 transparent black).
    void BuildTintedStamp();

private:
    void CopySettingsFrom(const CustomBrushStyle& other);
    void ReleaseStamps();
    void DeleteOutlines();
    void PointViews(const CustomBrushStyle* from);

    SharedStampImage* m_sourceStamp = nullptr;
    SharedStampImage* m_tintedStamp = nullptr;
    Gdiplus::GpPath* m_sourceOutline = nullptr;
    Gdiplus::GpPath* m_outline = nullptr;
    StylePaint m_stampPaint{0, 128};
    StylePaint m_secondPaint{0, 128};
};

// Frees every style of a list linked through next, head first; the head ends null.
void FreeBrushStampList(CustomBrushStyle*& head);
