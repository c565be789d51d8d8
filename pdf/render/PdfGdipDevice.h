// PdfGdipDevice: the output device that paints onto a drawing context through GDI+. The world
// transform always equals the CTM, so paths, clips and images are handed over in user space; fills use
// a paint (solid colour, gradient of a shading, or a tiling pattern's cell image) and strokes one pen.
// Not drawn: dash patterns, blend modes and overprint.
#pragma once

#include "graphics/GdipForward.h"
#include "graphics/LPaint.h"
#include "pdf/render/PdfCoverageBlend.h"
#include "pdf/render/PdfCoverageRaster.h"
#include "pdf/render/PdfOutputDevice.h"
#include "pdf/render/PdfPathClip.h"

#include <cstdint>
#include <memory>

class LGraphics;
class LImage;
class LImageGraphics;
struct PdfShading;
struct PdfDeviceText;

// Frees the device's text state (fonts, faces and the text clip), defined with the text drawing.
struct PdfDeviceTextDeleter {
    void operator()(PdfDeviceText* text) const;
};

class PdfGdipDevice : public PdfOutputDevice {
public:
    // The device draws on the context's GDI+ graphics; without them every operation does nothing.
    explicit PdfGdipDevice(LGraphics& context);
    ~PdfGdipDevice() override;

    // The image whose pixels the context draws on (a graphics made over the whole image). Glyphs of
    // embedded font programs filled in a solid colour are then blended into these pixels from coverage
    // masks kept for the device's life, where the clip is a rectangle and no soft mask is in force;
    // other text goes through GDI+ paths. The image must outlive the device.
    void SetPixelSurface(LImage& image);

    void Synchronise() override;
    bool SurfaceSize(int32_t& width, int32_t& height) const override;
    int DrawImage(LTaskContext& task, PdfImage& image) override;
    bool PaintPath(PdfPath* path, bool stroke, bool fill, bool nonZero) override;

    void FillColourChanged() override;
    void StrokeColourChanged() override;
    void FillSourceChanged() override;
    void StrokeSourceChanged() override;
    void FillShadingChanged() override;
    void LineWidthChanged() override;
    void LineJoinChanged() override;
    void LineCapChanged() override;
    void MiterLimitChanged() override;
    void StrokeAlphaChanged() override;
    void FillAlphaChanged() override;
    void CtmChanged() override;
    void ClipChanged(bool rebuild) override;

    // Text: glyph outlines of embedded font programs (FreeType) or installed faces through GDI+, Type3
    // glyphs through their procedures; clipping text collects its outlines until ET.
    void FontChanged() override;
    void BeginText() override;
    void EndText() override;
    bool DrawGlyphs(const PdfGlyphRecord* glyphs, size_t count) override;
    bool AcceptsType3Fonts() override { return true; }
    bool RunsType3Glyphs() override { return true; }

    // For checks: the fill paint (null: fills paint nothing), the stroke paint of the next stroke
    // only, the pen's ARGB colour and the last failing GDI+ status.
    const LPaint* FillPaint() const { return m_fillPaint.get(); }
    const LPaint* StrokePaint() const { return m_strokePaint.get(); }
    uint32_t PenArgb() const;
    int LastStatus() const { return m_status; }

private:
    // Painting through the soft mask in force: BeginMasked sends the painting to a transparent layer
    // (kMaskLayer), reports that the mask hides everything (kMaskHidden) or that there is no mask
    // (kMaskNone); EndMasked lays the layer onto the surface through the mask.
    enum MaskPainting { kMaskNone, kMaskLayer, kMaskHidden };
    MaskPainting BeginMasked();
    void EndMasked(MaskPainting painting);
    void Note(int status);
    void SetSolidFill(uint32_t colour, double alpha);
    // Fills the GDI+ path with the paint; paintToWorld maps paint space to the current user space. A
    // radial paint is drawn from its shading (radial: the shading it was made from, or null).
    void FillWithPaint(Gdiplus::GpPath* path, const LPaint& paint, const LMatrix4D& paintToWorld, PdfShading* radial);
    // A radial shading computed as a picture over the path's box (left, top, width, height in user
    // space); paintToWorld maps shading space to user space.
    void FillRadial(Gdiplus::GpPath* path, PdfShading& shading, const LMatrix4D& paintToWorld, const double box[4]);
    // The paint's matrix followed by the inverse CTM; false when the CTM cannot be inverted.
    bool PaintToWorld(const LPaint& paint, LMatrix4D& out) const;
    void SetWorldTransform(const LMatrix4D& matrix);
    void IntersectClip(const PdfClipRecord& record);
    // Strokes the path with the pen, which is narrower than one unit of user space.
    void StrokeThin(const PdfPath& path, bool nonZero);
    // The part of a path (user space of ctm) that can show on the surface when filled, or stroked with
    // the current pen, in out, when the path reaches far beyond it (see ClipFarPath); false when the
    // path is to be drawn as it is.
    bool NearPart(const PdfPath& path, const LMatrix4D& ctm, PdfFarPathUse use, PdfPath& out) const;
    // Draws one character at (x, y) of the string's text space; false when it could not be drawn.
    bool DrawOneGlyph(const PdfGlyphRecord& glyph);
    bool DrawGlyphsAsPaths(const PdfGlyphRecord* glyphs, size_t count);
    PdfDeviceText& Text();
    // Sets m_clipBox from the clip records: the pixels they keep when every one is a rectangle with
    // sides along the pixel axes (m_clipIsBox), else m_clipIsBox false.
    void UpdateClipBox();
    // Solid fills and strokes straight into the pixels with anti-aliased edges (Wine's GDI+ fills
    // without): possible where the clip is a box and the pixels are known. The soft-mask layer is
    // painted on while it is in use.
    bool CanRasterise(MaskPainting painting) const;
    PdfPixelSurface RasterTarget(MaskPainting painting, int32_t clip[4]) const;
    // False, nothing drawn, when the fill's box is too large for the scan converter.
    bool RasterFill(const PdfPath& path, bool nonZero, MaskPainting painting);
    // The path widened by the pen, filled in the pen's colour; false when GDI+ cannot widen it.
    bool RasterStroke(const PdfPath& path, MaskPainting painting);

    LGraphics* m_context;
    Gdiplus::GpGraphics* m_graphics;
    // The surface's drawing context while painting goes to the soft-mask layer.
    LGraphics* m_surface = nullptr;
    std::unique_ptr<LImage> m_layer;
    std::unique_ptr<LImageGraphics> m_layerGraphics;
    Gdiplus::GpPen* m_pen = nullptr;
    Gdiplus::GpSolidFill* m_solid = nullptr; // the brush of a solid fill paint
    std::unique_ptr<LPaint> m_fillPaint;
    std::unique_ptr<LPaint> m_strokePaint;
    // The radial shadings the fill and stroke paints were made from (both circles), or null.
    std::unique_ptr<PdfShading> m_fillRadial;
    std::unique_ptr<PdfShading> m_strokeRadial;
    int m_status = 0;
    std::unique_ptr<PdfDeviceText, PdfDeviceTextDeleter> m_text;
    PdfPixelSurface m_pixels;
    bool m_clipIsBox = true;
    int32_t m_clipBox[4] = {0, 0, 0, 0};
    PdfCoverageRaster m_raster;
};

// A GDI+ path of the PDF path (user space, every coordinate times scale), in the fill mode asked for;
// null when none can be made. With a curve tolerance above 0 (before scaling), curves become lines that
// stay within it of them.
Gdiplus::GpPath* MakeGdipPath(const PdfPath& path, bool nonZero, double scale = 1.0, double curveTolerance = 0);
