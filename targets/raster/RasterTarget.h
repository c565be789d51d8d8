#pragma once
// RasterTarget: the drawing target that renders into a 32-bit image with alpha (format 0) through
// GDI+. The canvas, the element render cache, image export, printing, thumbnails and the vector
// exporters' raster fallbacks all draw through one.
//
// Drawing state. The transform and clip are applied to the graphics as: when the rotation is not 0,
// translate by the rotation centre, rotate, translate back; then, when either scale is not 1, scale;
// then, when either offset is not 0, translate by the offset; then, when the clip rectangle has a
// non-zero width and height, intersect the clip with it. GDI+ prepends each step, so a point is
// offset first, then scaled, then rotated about the centre.
//
// Groups. Every group is a child RasterTarget of its own, composed back into its parent when the
// group ends. Only one child exists at a time: opening a group replaces (destroys) an open one. A
// blend layer's child stays after the layer ends, until the next child replaces it.
//
// Without graphics (allocation failed) every drawing operation writes status 2 and draws nothing.
#include "document/drawing/DrawTarget.h"
#include "document/drawing/PaintBrushes.h"

#include <cstdint>

class GradientStyle;
class LBrushHolder;
class LImageGraphics;

class RasterTarget : public DrawTarget {
public:
    // An image of width by height pixels (format 0) and the graphics over it, pixel offset mode half.
    RasterTarget(int width, int height);
    ~RasterTarget() override;

    // --- state, groups and layers ---
    // The image saved to the path, the format chosen by the extension.
    bool WriteFile(const wchar_t* path) override;
    // Bits per pixel x width x height >> 13; 0 for an empty image.
    uint32_t EstimateSizeKB() override;
    // Draws the element's ready cache entry (bitmap or styled path); false when not ready.
    bool DrawCachedElement(RenderCacheHandle* handle) override;
    DrawTarget* BeginOpacityGroup(uint8_t opacity) override;
    void EndOpacityGroup() override;
    DrawTarget* BeginRotateGroup(float angleDegrees, float centreX, float centreY) override;
    void EndRotateGroup() override;
    // A square child of side 2 x max(width, height), offset so the scaled content is centred in it.
    DrawTarget* BeginScaleGroup(float scaleX, float scaleY) override;
    void EndScaleGroup() override;
    DrawTarget* BeginTranslateGroup(float dx, float dy) override;
    void EndTranslateGroup() override;
    // A clip of zero width or height removes the clip.
    DrawTarget* SetClipRect(LRectF clip) override;
    void ClearClipRect() override;
    // Glow groups (RasterTargetGlows.cpp): a child that the closer turns into the content with its
    // inner glow (the glow colour blurred in from outside the content) or outer glow (the content
    // over its silhouette in the glow colour, blurred), then composes back.
    DrawTarget* BeginInnerGlow(GlowStyle glow) override;
    int EndInnerGlow(int* status, LTaskContext* task) override;
    DrawTarget* BeginOuterGlow(GlowStyle glow) override;
    int EndOuterGlow(int* status, LTaskContext* task) override;
    // A child of the bounds' size, combined with the backdrop's crop by the blend mode when it ends.
    DrawTarget* BeginBlendLayer(int blendMode, LImage* backdrop, LRectF bounds) override;
    void EndBlendLayer(LTaskContext* task) override;
    // Queues the element for background rendering into its cache entry.
    void CacheElementImage(Element* element, RenderCacheHandle* handle) override;
    void ApplyTransform() override;
    bool IsTextDocument() override { return false; }
    bool SupportsTransparency() override { return true; }
    bool IsElementTile() override { return m_elementTile != 0; }
    bool IsVectorOutput() override { return false; }
    bool WantsTracedImagesAsBitmaps() override { return false; }
    int DrawBackground(int* status, uint32_t pixel) override;
    int DrawEraseMask(int* status, LTaskContext* task, EraseStroke* list) override;
    LImage* GetImage() override { return &m_drawImage; }

    // --- shapes, lines, paths, text and images (RasterTargetShapes.cpp) ---
    int StrokePolygon(int* status, LTaskContext* task, FillRecord* record, LPointF* points, uint32_t count) override;
    int FillPolygon(int* status, LTaskContext* task, FillRecord* record, LPointF* points, uint32_t count) override;
    int StrokeEllipse(int* status, LTaskContext* task, FillRecord* record) override;
    int FillEllipse(int* status, LTaskContext* task, FillRecord* record) override;
    int StrokeRect(int* status, LTaskContext* task, RectRecord* record) override;
    int FillRect(int* status, LTaskContext* task, RectRecord* record) override;
    int FillPixelCells(int* status, PixelCell* cells) override;
    int DrawLine(int* status, LTaskContext* task, float width, PaintValue* paint, int startCap, int endCap,
                 int dashStyle, float x1, float y1, float x2, float y2) override;
    bool DrawTracedPath(LGdipPath* path, LColor colour) override;
    int FillPath(int* status, LTaskContext* task, LGdipPath* path, LColor strokeColour, float strokeWidth,
                 PaintValue* fill, float* bevelSize) override;
    int DrawImage(int* status, LTaskContext* task, LImage* image, int x, int y, int width, int height) override;
    int DrawText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                 bool underline, const wchar_t* face, int alignment, FillRecord* record) override;

    // --- drop shadows (RasterTargetShadows.cpp), bevels (RasterTargetBevels.cpp) and freehand strokes
    //     (RasterFreehandStrokes.cpp, RasterCustomBrushStroke.cpp) ---
    int CastPolygonShadow(int* status, LTaskContext* task, LPointF* points, uint32_t count, LRectF* bounds,
                          float strokeWidth, bool filled, ShadowStyle* shadow) override;
    int BevelPolygon(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, LPointF* points,
                     uint32_t count, LRectF* bounds, float* bevelSize) override;
    int BevelFilledPolygon(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, PaintValue* fill,
                           LPointF* points, uint32_t count, LRectF* bounds, float* bevelSize) override;
    int CastEllipseShadow(int* status, LTaskContext* task, LRectF* bounds, float strokeWidth, bool filled,
                          ShadowStyle* shadow) override;
    int BevelEllipse(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, LRectF* bounds,
                     float* bevelSize) override;
    int BevelFilledEllipse(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, PaintValue* fill,
                           LRectF* bounds, float* bevelSize) override;
    int CastRectShadow(int* status, LTaskContext* task, RectRecord* record) override;
    int BevelRect(int* status, LTaskContext* task, RectRecord* record) override;
    int BevelFilledRect(int* status, LTaskContext* task, RectRecord* record) override;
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
    // bounds are the path's bounds at the stroke's width: ink stays within them grown by twice the
    // stamp radius (the element's bounds without its effect margin).
    int DrawCustomBrushStroke(int* status, LTaskContext* task, LGraphics* graphics, CustomBrushStyle* style,
                              PathPoint* points, LRectF* bounds, PressureSamples* pressure) override;
    int CastTextShadow(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                       bool underline, const wchar_t* face, int alignment, LRectF box, ShadowStyle* shadow) override;
    int BevelText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                  bool underline, const wchar_t* face, int alignment, LRectF box, float* bevelSize) override;

    // --- shared methods ---
    // Draws the child's image onto this target at its opacity and destroys the child; with
    // resetChild the child's own transform is re-applied first. Nothing without a child.
    void ComposeChild(bool resetChild);
    // The last target of the child chain (the target itself without a child), and the target whose
    // child is that last one (the target itself when its child has no child).
    static RasterTarget* DeepestChild(RasterTarget* target);
    static RasterTarget* ParentOfDeepestChild(RasterTarget* target);
    // Draws a styled path as a cached element is drawn: turned about its bounds' centre, filled, then
    // outlined (a line with its caps; an outline wider than the shape as one filled shape). False
    // without graphics.
    bool DrawStyledPath(const StyledPath& shape);

    // --- state, read by other targets, the maker and tests ---
    LImageGraphics* GetGraphics() const { return m_graphics; }
    RasterTarget* GetChild() const { return m_child; }
    uint8_t GetOpacity() const { return m_opacity; }
    void SetElementTile(bool on) { m_elementTile = on ? 1 : 0; }
    float GetRotation() const { return m_rotation; }
    LPointF GetRotationCentre() const { return {m_rotationCentreX, m_rotationCentreY}; }
    LPointF GetScale() const { return {m_scaleX, m_scaleY}; }
    LPointF GetOffset() const { return {m_offsetX, m_offsetY}; }
    // Draws at the scale, moved by the offset (drawing units, applied before the scale), as a scale
    // group's child does but into this target's own image: a view of part of a larger page.
    void SetViewTransform(float scale, float offsetX, float offsetY);
    const LRectF& GetClipRect() const { return m_clip; }
    const LRectF& GetLayerBounds() const { return m_layerBounds; }
    int32_t GetBlendMode() const { return m_blendMode; }

private:
    // A new child of the given size with the state of a group, cleared to transparent black, set as
    // this target's only child (replacing an open one); null when it cannot be made.
    RasterTarget* OpenChild(int width, int height);
    void DestroyChild();
    // Composes a closed glow group's child back (RasterTargetGlows.cpp); progress 1 on the task.
    void ComposeGlowChild(LTaskContext* task);
    // Applies the drawing state to freshly made graphics (pixel offset half, transform, clip);
    // false when the graphics has no GDI+ graphics.
    bool ApplyDrawingState();
    // The whole-pixel device rectangle that plain-colour rectangles may be written into directly:
    // the image, or its part inside a whole-pixel clip rectangle. False when the state needs GDI+
    // (rotation, scaling, a clip of fractional edges, smoothing other than anti-aliasing, no graphics).
    bool DirectDrawClip(int& left, int& top, int& right, int& bottom) const;
    // Lays the colour over the pixels of the outer rectangle (less the inner one when given), both in
    // drawing coordinates, each pixel at the share of its area covered, without GDI+
    // (RasterDirectFills.cpp). False, with nothing drawn, when the state needs GDI+.
    bool FillRectDirect(const LRectF& outer, const LRectF* inner, LColor colour);
    // Fills the rectangle (drawing coordinates) with a linear gradient of two stops over the paint box
    // as GDI+ draws it (RasterDirectGradients.cpp): the pixels whose square's corner lies within the
    // rectangle's bounds rounded half up, each the gradient's colour at its corner, mirrored past the
    // ends, laid over the pixel. False, with nothing drawn, for other gradients or a state that needs GDI+.
    bool FillGradientRectDirect(const LRectF& rect, const LRectF& paintBox, const GradientStyle& gradient);
    // Lays the colour over the pixels GDI+ fills for the path (drawing coordinates) here, without GDI+'s
    // drawing (RasterDirectRegions.cpp): the region GDI makes of the path's points moved by the offset and
    // rounded to whole device units, under the fill mode. False, with nothing drawn, when the state needs
    // GDI+.
    bool FillPathRegionDirect(LGdipPath& path, bool winding, LColor colour);
    // The same for the outline a solid pen of the width and style (caps, joins) draws along the figure;
    // false, with nothing drawn, for dashed pens and pens narrower than 2, which GDI+ draws otherwise.
    bool StrokeRegionDirect(const LGdipPath& figure, float width, const LPenStyle* style, LColor colour);
    // The outline of the ellipse in the box as StrokeEllipse draws it, for a plain-colour stroke; false,
    // with nothing drawn, when GDI+ must draw it.
    bool StrokeEllipseDirect(const LRectF& box, float width, const PaintValue& stroke);
    // Draws the image at (0, 0) at its own size and the opacity: pixel for pixel (nearest sampling)
    // when the drawing state only moves by whole pixels, else resampled.
    void DrawImageAtOrigin(const LImage& image, float opacity);
    // The same at (x, y) in drawing coordinates.
    void DrawImageAt(const LImage& image, float x, float y, float opacity);

    uint8_t m_opacity = 255; // opacity of this target when composed into its parent
    LImage m_drawImage;      // the drawing image, format 0
    LImageGraphics* m_graphics = nullptr;
    RasterTarget* m_child = nullptr; // the open group or layer, owned
    uint8_t m_elementTile = 1;
    float m_rotation = 0.0f; // degrees about the rotation centre
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_rotationCentreX = 0.0f;
    float m_rotationCentreY = 0.0f;
    uint32_t m_glowColour = 0; // COLORREF of the glow group this target is
    uint8_t m_glowAlpha = 255;
    float m_glowSize = 0.0f;             // above 0 when this target is a glow group
    LRectF m_clip = {0, 0, 0, 0};        // empty: no clip
    LRectF m_layerBounds = {0, 0, 0, 0}; // of a blend layer in its parent
    int32_t m_blendMode = 0;
    LImage* m_backdrop = nullptr; // not owned: what a blend layer is combined with
    LImage m_blendCrop;           // EndBlendLayer's backdrop crop and result, kept for the next layer
    LImage m_blendResized;        // EndBlendLayer's layer at the bounds' size when it differs
};

// Appends the closed unit square (x, y) .. (x + 1, y + 1) to the path as connected lines.
void AddUnitSquare(LGdipPath& path, int x, int y);

// Draws the styled shape (fill, then outline or line with its caps, turned by its rotation) into the
// graphics under its transform; false without a GDI+ graphics.
bool DrawStyledPathOn(LGraphics& graphics, const StyledPath& shape);

// Renders a text with GDI into a new 32-bit image: white stays transparent, other pixels take the
// colour with the grey level as coverage. Alignment 0 left, 1 centre, 2 right. Status 0, else 2.
int RenderTextToImage(int fontSize, LImage& output, const wchar_t* text, bool bold, bool italic, bool underline,
                      const wchar_t* face, int alignment, int width, int height, uint32_t colour, uint8_t alpha);
// Every pixel whose alpha is above 0 takes the colour's red, green and blue, keeping its alpha.
void TintOpaquePixels(LImage& image, uint32_t colour);
// Every pixel whose alpha is 0 becomes transparent white (colour bytes 255, alpha 0).
void WhitenTransparentPixels(LImage& image);

// Installs the raster target's maker in the document layer (document/bases/RasterTargetMaker.h);
// program start.
void InstallRasterTargets();
