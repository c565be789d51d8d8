#pragma once
// LGraphics: the drawing context. A GDI paint context that, once GDI+ is attached, also draws through
// a GDI+ graphics object on its DC, with a text (fill) colour, a line colour, pen style and width, a
// GDI+ font, saved graphics states and stacks of saved clips and world transforms.
// Every GDI+ operation does nothing on a context without GDI+ graphics.
#include "graphics/GdipForward.h"
#include "graphics/LColor.h"
#include "graphics/LGdiObject.h"
#include "graphics/LPaintDC.h"
#include "graphics/LPenStyle.h"
#include "graphics/LTextFormat.h"

#include "foundation/memory/LArray.h"
#include "foundation/text/LFontDesc.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/geometry/LMatrix4.h"

#include <cstdint>

class LCachedBitmap;
class LFont;
class LGdipPath;
class LImage;

// A GDI+ region, owned by whoever made it.
class LGdipRegion {
public:
    Gdiplus::GpRegion* region = nullptr;
    int lastStatus = 0;

    // An infinite region.
    LGdipRegion();
    LGdipRegion(const LGdipRegion&) = delete;
    LGdipRegion& operator=(const LGdipRegion&) = delete;
    ~LGdipRegion();

    // The rectangle (left, top, right - left, bottom - top).
    void FromRect(const LRectF& edges);
    void FromRectValue(LRectF edges) { FromRect(edges); }
    // An infinite region intersected with the path: its inside under the path's fill mode.
    void FromPath(const LGdipPath& path);

private:
    void Replace(Gdiplus::GpRegion* other);
};

class LGraphics : public LPaintDC {
public:
    enum Quality : int {
        QualityNearest = 0,
        QualityBilinear = 1,
        QualityHighBilinear = 2,
        QualityBicubic = 3,
        QualityHighBicubic = 4
    };

    Gdiplus::GpGraphics* graphics = nullptr; // owned; null = GDI only
    int graphicsStatus = 0;                  // last failing GDI+ status of the drawing operations
    Gdiplus::GpFont* font = nullptr;         // owned; null until set
    LColor textColour{0, 255};               // also the fill colour of DrawStringInFillColour
    LColor lineColour{0, 255};
    LPenStyle penStyle;
    float penWidth = 1.0f;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;

    LGraphics();
    ~LGraphics() override;

    // GDI+ graphics over the context's DC (replacing any), then SetupGdip.
    void AttachGdip();
    void CreateGdip() { AttachGdip(); }
    // Font from the DC's current font, anti-aliasing, page unit pixel, fresh empty stacks. With a
    // fontSource DC the font is that DC's current font instead of the graphics' own DC's. The own DC's
    // font is noted here but made into a GDI+ font only when text needs it (TextFont): most contexts
    // set a font of their own or draw no text, and a GDI+ font costs a family look-up and font
    // selections, many of them under Wine.
    void SetupGdip(HDC fontSource = nullptr);
    // The font text is drawn and measured with: the font set, else the default SetupGdip noted, made
    // now; null without either.
    Gdiplus::GpFont* TextFont();
    // Deletes the GDI+ font and graphics and the stacks with everything still on them.
    void ReleaseGdip();
    bool HasGdip() const { return graphics != nullptr; }

    // State.
    void SetAntiAlias(bool on);
    // The GDI+ text rendering hint (0 system default .. 5 ClearType grid-fit).
    void SetTextRenderingHint(int hint);
    void SetClearTypeText(bool on);
    void SetClearType(bool on) { SetClearTypeText(on); }
    // Unit 1 points, 2 pixels, 3 millimetres, 4 world units; any other unit gives 8 points.
    void SetFont(const LFontDesc& desc);
    void SetFontFromHandle(HFONT handle);
    // Ascent of the context's GDI+ font in world units (its line height times the family's cell ascent
    // over its line spacing); 0 without a font.
    float GetFontAscent();
    void SetFontFromHandle(const LFont& holder);
    // Line colour (alpha 0 for PS_NULL), pen width and dash style from a GDI pen.
    void SetLinePen(HPEN pen);

    // Fills.
    void FillRect(float x, float y, float width, float height, const LBrushHolder& brush);
    void FillRectI(int x, int y, int width, int height, const LBrushHolder& brush);
    void FillRectF(const LRectF& edges, const LBrushHolder& brush);
    void FillRectLTRB(float left, float top, float right, float bottom, const LBrushHolder& brush);
    void FillBounds(const LBrushHolder& brush);
    void FillRectColour(uint32_t colorref, float x, float y, float width, float height);
    void FillRectColourI(uint32_t colorref, int x, int y, int width, int height);
    void FillEllipse(float x, float y, float width, float height, const LBrushHolder& brush);
    void FillEllipseEdges(int left, int top, int right, int bottom, const LBrushHolder& brush);
    void FillCircle(float cx, float cy, float radius, const LBrushHolder& brush);
    void FillEllipseEdgesColour(uint32_t colorref, float left, float top, float right, float bottom);
    void FillPath(const LGdipPath& path, const LBrushHolder& brush);
    void FillPathColour(uint32_t colorref, const LGdipPath& path);
    void FillPathColour(const LGdipPath& path, uint32_t colorref) { FillPathColour(colorref, path); }
    void FillPolygonI(const POINT* points, int count, const LBrushHolder& brush);
    void FillPolygonColour(uint32_t colorref, const LPointF* points, int count);
    void FillTriangleColour(uint32_t colorref, const LPointF* threePoints);
    void FillRoundedRect(uint32_t colorref, float x, float y, float width, float height, float radius);
    void FillRoundedRectColour(uint32_t colorref, float x, float y, float width, float height, float radius)
    {
        FillRoundedRect(colorref, x, y, width, height, radius);
    }
    void Clear(uint32_t colorref);
    void ClearToColor(const LColor& colour);
    void FillGradientV(uint32_t top, uint32_t bottomColour, float x, float width, float bottom);
    void FillGradientH(uint32_t left, uint32_t right, float x, float y, float width, float height);
    void FillGradientRectV(const LColor& top, const LColor& bottom, float width, float height);
    void FillGradientRectH(const LColor& left, const LColor& right, float width, float height);
    // White ground with 0xDFDFDF squares, the top-left one grey.
    void FillCheckerboard(int x, int y, int width, int height, int squareSize);
    void FillCheckerPattern(int x, int y, int width, int height, int cell, uint32_t ground, uint32_t square);
    // A soft 5-pixel shadow below and to the right of the rectangle.
    void DrawShadow(uint32_t colorref, int x, int y, int width, int height);
    void DrawDropShadow(uint32_t colorref, int x, int y, int width, int height)
    {
        DrawShadow(colorref, x, y, width, height);
    }
    // 5 x 5 corner; corner 1 mirrored left-right, 2 top-bottom, 3 both.
    void DrawShadowCorner(uint32_t colorref, int corner, int x, int y);

    // Lines and outlines: a pen from the brush and width, the style applied when given.
    void DrawLine(const LBrushHolder& brush, float x1, float y1, float x2, float y2, float width,
                  const LPenStyle* style = nullptr);
    void DrawLineBetween(LPointF a, LPointF b, const LBrushHolder& brush, float width,
                         const LPenStyle* style = nullptr);
    void DrawLineColour(uint32_t colorref, float x1, float y1, float x2, float y2, float width);
    // In the context's line colour, pen width and pen style.
    void StrokeLine(float x1, float y1, float x2, float y2);
    void StrokePenLine(int x1, int y1, int x2, int y2);
    void DrawRect(const LBrushHolder& brush, float x, float y, float width, float height, float penWidthValue,
                  const LPenStyle* style);
    void DrawRectOutline(const LBrushHolder& brush, float x, float y, float width, float height, float penWidthValue);
    void DrawRectOutlineStyled(const LRectF& edges, const LBrushHolder& brush, float width, const LPenStyle* style);
    void DrawRectThin(const LBrushHolder& brush, float x, float y, float width, float height);
    void DrawRectColour(uint32_t colorref, float x, float y, float width, float height, float penWidthValue);
    void DrawEllipse(const LBrushHolder& brush, float x, float y, float width, float height, float penWidthValue);
    void DrawCircle(const LBrushHolder& brush, float cx, float cy, float radius, float penWidthValue);
    void DrawEllipseEdgesColour(uint32_t colorref, float left, float top, float right, float bottom,
                                float penWidthValue);
    void StrokePath(const LBrushHolder& brush, const LGdipPath& path, float width, const LPenStyle* style = nullptr);
    void StrokePath(const LGdipPath& path, const LBrushHolder& brush, float width, const LPenStyle* style = nullptr)
    {
        StrokePath(brush, path, width, style);
    }
    void StrokePathColour(uint32_t colorref, const LGdipPath& path, float width, const LPenStyle* style = nullptr);
    void StrokePolygonColour(uint32_t colorref, const LPointF* points, int count, float width);

    // Text with the context's GDI+ font.
    void DrawText(const wchar_t* text, float x, float y);
    void DrawTextInRect(const wchar_t* text, int x, int y, int width, int height);
    void DrawTextAligned(int horizontal, int vertical, const wchar_t* text, float x, float y, float width,
                         float height);
    void DrawString(const LRectF& edges, const wchar_t* text, const LTextFormat& format, const LBrushHolder& brush);
    void DrawStringTypographic(const LRectF& edges, const wchar_t* text, const LTextFormat& format,
                               const LBrushHolder& brush);
    void DrawStringTypographicText(const LRectF& edges, const wchar_t* text, const LTextFormat& format);
    void DrawStringInFillColour(const wchar_t* text, const LRectF& edges, const LTextFormat& format);
    // The first characters characters (a surrogate pair counts once, a NUL ends the count) at the point.
    void DrawStringAtPoint(LPointF origin, const wchar_t* text, int characters, const LBrushHolder& brush);
    void DrawStringAt(LPointF origin, const wchar_t* text, int characters, const LBrushHolder& brush)
    {
        DrawStringAtPoint(origin, text, characters, brush);
    }
    // The text as a path at the rounded-up point: stroked with the outline brush, then filled.
    void DrawStringAsPath(const wchar_t* text, LPointF origin, const LTextFormat& format, const LBrushHolder* outline,
                          const LBrushHolder* fill, float outlineWidth);
    void DrawStringOutlined(LPointF origin, const wchar_t* text, const LTextFormat& format, const LBrushHolder* fill,
                            const LBrushHolder* outline, float outlineWidth)
    {
        DrawStringAsPath(text, origin, format, outline, fill, outlineWidth);
    }
    // Width and height of the measured box; nothing written without GDI+ graphics.
    void MeasureString(const LRectF& layout, const LTextFormat& format, float* width, float* height,
                       const wchar_t* text);
    void MeasureStringTypographic(const LRectF& layout, const LTextFormat& format, float* width, float* height,
                                  const wchar_t* text);
    void MeasureStringPrefix(const LRectF& layout, const LTextFormat& format, float* width, float* height,
                             const wchar_t* text, int characters);
    void MeasureStringTypographicN(const LRectF& layout, const LTextFormat& format, float* width, float* height,
                                   const wchar_t* text, int characters)
    {
        MeasureStringPrefix(layout, format, width, height, text, characters);
    }
    int MeasureTextWidth(const wchar_t* text);
    int MeasureTextHeight(const wchar_t* text, float width);

    // Images. An LImage is drawn through a GDI+ bitmap over its own pixels (formats 0 to 4; any other
    // format draws nothing).
    void DrawImage(const LImage& image, float x, float y, float width, float height, float opacity, int quality);
    // At the image's own size, opacity 1.
    void DrawImageAt(const LImage& image, float x, float y, int quality);
    void DrawImageAtPoint(const LImage& image, int x, int y, int quality);
    void DrawImageStretched(const LImage& image, int x, int y, int width, int height, int quality);
    // The holder's GDI+ cached bitmap at whole-pixel coordinates.
    void DrawCachedBitmap(const LCachedBitmap& holder, int x, int y);
    void DrawBitmap(HBITMAP bitmap, float width, float height);
    void DrawBitmapHandle(HBITMAP bitmap, float width, float height) { DrawBitmap(bitmap, width, height); }
    // The whole image into the destination: interpolation by quality, tile-flip wrap, alpha scaled by
    // the opacity unless it is 1 within one float epsilon.
    void DrawGdipImage(int quality, Gdiplus::GpImage* image, float x, float y, float width, float height,
                       float opacity);

    // Transforms.
    void GetTransform(LMatrix4& matrix);
    void SetTransform(const LMatrix4& matrix);
    void MultiplyTransform(const LMatrix4& matrix);
    void TranslateTransform(float dx, float dy);
    void ScaleTransform(float sx, float sy);
    void RotateTransform(float degrees);
    void Translate(float dx, float dy) { TranslateTransform(dx, dy); }
    void Scale(float sx, float sy) { ScaleTransform(sx, sy); }
    void ResetTransform();
    void PushTransform();
    void PopTransform();

    // Clips and saved states.
    void PushClip();
    void PopClip();
    void SaveState();
    void RestoreState();
    void SetClipRegion(const LGdipRegion& region);
    void IntersectClipRegion(const LGdipRegion& region);
    void ExcludeClipRegion(const LGdipRegion& region);
    void IntersectClipPath(const LGdipPath& path);
    void ExcludeClipPath(const LGdipPath& path);
    void ResetClip();

    uint32_t SavedStateCount() const { return m_savedStates.count; }
    uint32_t SavedClipCount() const;
    uint32_t SavedTransformCount() const;

protected:
    struct StackNode {
        StackNode* next;
        void* object; // GpRegion* or GpMatrix*
    };
    struct SavedStacks {
        StackNode* clips;
        StackNode* transforms;
    };

    // Where TextFont makes the default font from when none is set.
    enum DefaultFontSource : uint8_t {
        kNoDefaultFont,
        kDefaultFromLogFont,    // m_defaultLogFont, the own DC's font when SetupGdip ran
        kDefaultFromGraphicsDc, // the current font of the DC the graphics hands out
        kDefaultFromMemoryDc    // the default font of a new memory DC, as an image graphics' DC has
    };

    SavedStacks* m_stacks = nullptr; // null until SetupGdip
    LArray<uint32_t> m_savedStates;  // GDI+ graphics states, room for 10 at first
    DefaultFontSource m_defaultFontSource = kNoDefaultFont;
    LOGFONTW m_defaultLogFont{};

    void Note(int status);
    void FreeStacks();
    void ReplaceFont(Gdiplus::GpFont* newFont);
    void FillWithBrush(Gdiplus::GpBrush* brush, float x, float y, float width, float height);
    void StrokeWithBrush(Gdiplus::GpBrush* brush, const LGdipPath* path, float x1, float y1, float x2, float y2,
                         float width, const LPenStyle* style);
    void CombineClip(const LGdipRegion& region, int mode);
    void CombineClipPath(const LGdipPath& path, int mode);
    void DrawTextWith(const wchar_t* text, int length, const LRectF& edges, Gdiplus::GpStringFormat* format,
                      Gdiplus::GpBrush* brush);
    void MeasureWith(const wchar_t* text, int length, const LRectF& layout, Gdiplus::GpStringFormat* format,
                     float* width, float* height);
};

// Double-buffered drawing context: draws into a bitmap of the parent's size and Flush copies the
// paint rectangle back to the parent.
class LBufferedGraphics : public LGraphics {
public:
    LPaintDC* parent = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ replacedObject = nullptr;

    explicit LBufferedGraphics(LPaintDC& parentContext);
    ~LBufferedGraphics() override;

    int GetSize(int& width, int& height) const override { return parent->GetSize(width, height); }
    void Flush();

private:
    void Release();
};

struct LTextRenderOptions {
    uint8_t antiAlias;
    uint8_t clearType;
};

// A drawing context over the screen DC that measures text in one font.
class LTextMeasurer : public LGraphics {
public:
    HDC screenDc = nullptr;
    LTextFormat format = LTextFormat::Zeroed();

    explicit LTextMeasurer(const LFontDesc& desc);
    LTextMeasurer(const LFontDesc& desc, const LTextRenderOptions& options);
    ~LTextMeasurer() override;

    // Size of the first units UTF-16 units; 0 units: width 0 and the height of "A".
    void MeasureRange(float* width, float* height, const wchar_t* text, int units);
    float GetTextWidth(const wchar_t* text, int units);

private:
    void Init(const LFontDesc& desc, bool antiAlias, bool clearType);
};

// Units of the first characters characters of text (a surrogate pair is one character; a NUL ends).
int UnitsOfCharacters(const wchar_t* text, int characters);
