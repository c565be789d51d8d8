#pragma once
// PdfExportTarget: the drawing target that saves a project as a one-page PDF. Shapes, lines, paths, images
// and text become vector content through PdfWriter; what PDF cannot say (group opacity, glows, brush-like
// strokes, shadows) is rendered into pictures by raster targets and placed on the page; erase strokes
// become a clip traced from their mask.
//
// The document is written to a temporary file beside nothing else; WriteFile finishes it and moves it onto
// the destination only when the document was written whole, so a failed save leaves the destination as
// it was. A target destroyed without WriteFile deletes its temporary file.
#include "targets/ShapeDrawTarget.h"

#include <cstdint>

class PdfWriter;
class RasterTarget;
class LGdipPath;
class LPaint;

class PdfExportTarget : public ShapeDrawTarget {
public:
    // The page is width x height pixels at dpi (points = pixels x 72 / dpi); the temporary file is made in
    // the folder tempFolder names (the destination's, for the atomic save), or in the temp folder when null.
    PdfExportTarget(int width, int height, int dpi, const wchar_t* tempFolder = nullptr);
    ~PdfExportTarget() override;

    // False when the writer could not be made.
    bool IsValid() const { return m_writer != nullptr; }
    PdfWriter* Writer() const { return m_writer; }
    const wchar_t* TemporaryPath() const { return m_tempPath; }

    bool WriteFile(const wchar_t* path) override;
    // The kilobytes written so far, rounded up.
    uint32_t EstimateSizeKB() override;
    bool DrawCachedElement(RenderCacheHandle*) override { return false; }
    DrawTarget* BeginOpacityGroup(uint8_t opacity) override;
    void EndOpacityGroup() override;
    DrawTarget* BeginRotateGroup(float angleDegrees, float centreX, float centreY) override;
    void EndRotateGroup() override;
    DrawTarget* BeginScaleGroup(float scaleX, float scaleY) override;
    void EndScaleGroup() override;
    DrawTarget* BeginTranslateGroup(float dx, float dy) override;
    void EndTranslateGroup() override;
    DrawTarget* SetClipRect(LRectF clip) override;
    void ClearClipRect() override;
    DrawTarget* BeginInnerGlow(GlowStyle glow) override;
    int EndInnerGlow(int* status, LTaskContext* task) override;
    DrawTarget* BeginOuterGlow(GlowStyle glow) override;
    int EndOuterGlow(int* status, LTaskContext* task) override;
    bool IsTextDocument() override { return false; }
    bool SupportsTransparency() override { return true; }
    bool IsElementTile() override { return false; }
    bool IsVectorOutput() override { return true; }
    bool WantsTracedImagesAsBitmaps() override { return false; }
    int DrawBackground(int* status, uint32_t pixel) override;
    int DrawEraseMask(int* status, LTaskContext*, EraseStroke*) override { return *status = kDrawDone; }

    int FillPixelCells(int* status, PixelCell* cells) override;
    int DrawLine(int* status, LTaskContext* task, float width, PaintValue* paint, int startCap, int endCap,
                 int dashStyle, float x1, float y1, float x2, float y2) override;
    bool DrawTracedPath(LGdipPath* path, LColor colour) override;
    int FillPath(int* status, LTaskContext* task, LGdipPath* path, LColor strokeColour, float strokeWidth,
                 PaintValue* fill, float* bevelSize) override;
    int CastPathShadow(int* status, LTaskContext* task, LGdipPath* path, float strokeWidth, bool filled,
                       ShadowStyle* shadow, LRectF* bounds, LRectF* softnessBox) override;
    int DrawFreehandStroke(int* status, LTaskContext* task, int tipType, PathPoint* points, StrokeRenderParams* params,
                           PressureSamples* pressure) override;
    int FillFreehandShape(int* status, LTaskContext* task, PathPoint* points, float strokeWidth, PaintValue* stroke,
                          PaintValue* fill, LRectF bounds, LPenStyle penStyle) override;
    int CastFreehandShadow(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style, PathPoint* points,
                           float strokeWidth, bool filled, LPenStyle penStyle, ShadowStyle* shadow, LRectF* bounds,
                           PressureSamples* pressure) override;
    int BevelFreehandStroke(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style, PathPoint* points,
                            float strokeWidth, PaintValue stroke, float* bevelSize, LRectF* bounds,
                            PressureSamples* pressure) override;
    int BevelFreehandFill(int* status, LTaskContext* task, int tipType, PathPoint* points, float strokeWidth,
                          PaintValue stroke, PaintValue* fill, LRectF* bounds, float* bevelSize,
                          PressureSamples* pressure) override;
    int DrawCustomBrushStroke(int* status, LTaskContext* task, LGraphics* graphics, CustomBrushStyle* style,
                              PathPoint* points, LRectF* bounds, PressureSamples* pressure) override;
    int DrawImage(int* status, LTaskContext* task, LImage* image, int x, int y, int width, int height) override;
    int DrawText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                 bool underline, const wchar_t* face, int alignment, FillRecord* record) override;
    int CastTextShadow(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                       bool underline, const wchar_t* face, int alignment, LRectF box, ShadowStyle* shadow) override;
    int BevelText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                  bool underline, const wchar_t* face, int alignment, LRectF box, float* bevelSize) override;
    void BeginEraseClip(EraseStroke* list) override;
    void EndEraseClip(EraseStroke* list) override;

protected:
    // The closed shapes: outlines and fills as vector content (PdfExportShapes.cpp), shadows and bevels
    // as pictures computed around the shape (PdfExportEffects.cpp).
    int StrokeShape(int* status, LTaskContext* task, const DrawnShape& shape) override;
    int FillShape(int* status, LTaskContext* task, const DrawnShape& shape) override;
    int CastShapeShadow(int* status, LTaskContext* task, const DrawnShape& shape) override;
    int BevelShape(int* status, LTaskContext* task, const DrawnShape& shape) override;

private:
    // The paint of a PaintValue: its pattern, its gradient over the box, else its colour.
    void MakePaint(const PaintValue& value, const LRectF& box, LPaint& paint) const;
    // Fills the figure, keeping the fill out of a translucent stroke band of strokeWidth.
    void FillOutsideStroke(const LGdipPath& figure, const LPaint& fill, float strokeWidth, const PaintValue& stroke);
    // A new page-size raster target cleared to the pixel (bytes blue, green, red, alpha); null on failure.
    RasterTarget* NewPageTarget(uint32_t clearPixel) const;
    // Places the raster target's picture over the whole page.
    void PlacePageImage(RasterTarget& raster);
    // Ends a glow group.
    int EndGlow(int* status, LTaskContext* task, bool outer);
    // The shadow of a silhouette drawn by draw into an image around the box, blurred and placed. The
    // blur radius is blurPixels, or when that is negative the shadow's softness for the box.
    template <typename DrawSilhouette>
    int CastShadow(int* status, LTaskContext* task, const LRectF& box, float strokeWidth, ShadowStyle* shadow,
                   int32_t blurPixels, DrawSilhouette draw);
    // The bevel of a black silhouette drawn by draw into an image around the box, placed over the shape.
    template <typename DrawSilhouette>
    int BevelSilhouette(int* status, LTaskContext* task, const LRectF& box, float strokeWidth, const float* bevelSize,
                        DrawSilhouette draw);
    // The bevel of a path: each figure bevelled as a pen fill on a page-size raster target, then placed.
    int BevelPathFigures(int* status, LTaskContext* task, const LGdipPath& path, LColor strokeColour, float strokeWidth,
                         PaintValue* fill, float* bevelSize);

    int m_width;
    int m_height;
    int m_dpi;
    wchar_t m_tempPath[260] = {};
    RasterTarget* m_effect = nullptr;
    PdfWriter* m_writer = nullptr;
    bool m_moved = false;
};

// The shape's figure laid into the box: the polygon's corners (the box unused), the ellipse filling the
// box, or the rectangle with the corner radius, closed.
void AddShapeFigure(LGdipPath& path, const DrawnShape& shape, const LRectF& box, float cornerRadius);

// Installs the maker the PDF save creates its target with.
void InstallPdfExportTargets();
