#pragma once
// DrawTarget: the abstract surface every element draws itself onto. Targets turn the requests into
// their own output (raster pixels, SVG, EPS or PDF).
//
// Status convention: operations that can fail take a pointer to a status as their first argument,
// fill it and return it: 0 drawn (or nothing to draw), 1 cancelled by the task context's stop check,
// 2 not drawn (no surface, unusable input, or not supported; the element then takes its fallback).
//
// Groups nest like brackets: an opener returns the target the group's content is drawn into, and the
// caller later calls the matching closer on the target it opened the group on, never on the returned
// one; closers come in reverse order of openers. DrawGroupScope (DrawGroupScope.h) pairs them by
// construction.
#include "document/drawing/DrawingRecords.h"
#include "document/render/RenderCacheHandle.h"
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"
#include "imaging/LImage.h"
#include "graphics/LColor.h"
#include "graphics/LPenStyle.h"

// windows.h names DrawText as a macro; including it here makes the operation's name expand the same
// way in every file that declares, overrides or calls it.
#include <windows.h>

#include <cstdint>

class Element;
class LGdipPath;
class LGraphics;
class LTaskContext;
struct CustomBrushStyle;
struct EraseStroke;
struct PathPoint;
struct PressureSamples;
struct TracedPathRecord;

// One line of stacked text; a null text counts as empty.
struct TextLineNode {
    TextLineNode* next = nullptr;
    const wchar_t* text = nullptr;
};

// The status of a drawing call, as the convention above gives it.
enum DrawResult : int { kDrawDone = 0, kDrawCancelled = 1, kDrawNotDrawn = 2 };

class DrawTarget {
public:
    DrawTarget() = default;
    DrawTarget(const DrawTarget&) = delete;
    DrawTarget& operator=(const DrawTarget&) = delete;

    // Destroys the base image with the target.
    virtual ~DrawTarget() = default;
    // The next layer's output goes into a new top-level group named after the layer.
    virtual void BeginLayerGroup(const wchar_t* layerName);
    // Writes the finished output to a file.
    virtual bool WriteFile(const wchar_t* path);
    // Estimated size of the output in kilobytes.
    virtual uint32_t EstimateSizeKB() = 0;
    // Draws an element from its ready cache entry; false when not ready or not possible here.
    virtual bool DrawCachedElement(RenderCacheHandle* handle);
    // Groups composed at an opacity, rotated about a centre, scaled about the origin, moved.
    virtual DrawTarget* BeginOpacityGroup(uint8_t opacity) = 0;
    virtual void EndOpacityGroup() = 0;
    virtual DrawTarget* BeginRotateGroup(float angleDegrees, float centreX, float centreY) = 0;
    virtual void EndRotateGroup() = 0;
    virtual DrawTarget* BeginScaleGroup(float scaleX, float scaleY) = 0;
    virtual void EndScaleGroup() = 0;
    virtual DrawTarget* BeginTranslateGroup(float dx, float dy) = 0;
    virtual void EndTranslateGroup() = 0;
    // Clipping of what follows; the base keeps no clip and returns itself.
    virtual DrawTarget* SetClipRect(LRectF clip);
    virtual void ClearClipRect();
    // Groups whose content receives an inner or outer glow, composed by the closer.
    virtual DrawTarget* BeginInnerGlow(GlowStyle glow) = 0;
    virtual int EndInnerGlow(int* status, LTaskContext* task) = 0;
    virtual DrawTarget* BeginOuterGlow(GlowStyle glow) = 0;
    virtual int EndOuterGlow(int* status, LTaskContext* task) = 0;
    // An offscreen layer combined with the backdrop by a blend mode; null when not supported.
    virtual DrawTarget* BeginBlendLayer(int blendMode, LImage* backdrop, LRectF bounds);
    virtual void EndBlendLayer(LTaskContext* task);
    // Asks the render cache to render the element into its entry in the background.
    virtual void CacheElementImage(Element* element, RenderCacheHandle* handle);
    // Re-applies the target's transform and clip to its drawing surface.
    virtual void ApplyTransform();
    // Capability queries.
    virtual bool IsTextDocument() = 0;
    virtual bool SupportsTransparency() = 0;
    virtual bool IsElementTile() = 0;
    virtual bool IsVectorOutput() = 0;
    virtual bool WantsTracedImagesAsBitmaps() = 0;
    // Attaches an attribute to the last matching output node (SVG metadata).
    virtual void SetNodeAttribute(const wchar_t* name, const wchar_t* value, const wchar_t* tag,
                                  const wchar_t* attribute, int back);
    // Fills the whole target with one pixel value (bytes blue, green, red, alpha).
    virtual int DrawBackground(int* status, uint32_t pixel) = 0;
    // Applies the element's erase strokes to what was drawn.
    virtual int DrawEraseMask(int* status, LTaskContext* task, EraseStroke* list) = 0;
    // Polygons.
    virtual int StrokePolygon(int* status, LTaskContext* task, FillRecord* record, LPointF* points, uint32_t count) = 0;
    virtual int FillPolygon(int* status, LTaskContext* task, FillRecord* record, LPointF* points, uint32_t count) = 0;
    virtual int CastPolygonShadow(int* status, LTaskContext* task, LPointF* points, uint32_t count, LRectF* bounds,
                                  float strokeWidth, bool filled, ShadowStyle* shadow) = 0;
    virtual int BevelPolygon(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, LPointF* points,
                             uint32_t count, LRectF* bounds, float* bevelSize) = 0;
    virtual int BevelFilledPolygon(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke,
                                   PaintValue* fill, LPointF* points, uint32_t count, LRectF* bounds,
                                   float* bevelSize) = 0;
    // Triangles, drawn by the polygon operations with the three corners.
    virtual int StrokeTriangle(int* status, LTaskContext* task, float x1, float y1, float x2, float y2, float x3,
                               float y3, FillRecord* record);
    virtual int FillTriangle(int* status, LTaskContext* task, float x1, float y1, float x2, float y2, float x3,
                             float y3, FillRecord* record);
    virtual int CastTriangleShadow(int* status, LTaskContext* task, float x1, float y1, float x2, float y2, float x3,
                                   float y3, LRectF* bounds, float strokeWidth, bool filled, ShadowStyle* shadow);
    virtual int BevelTriangle(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, float x1,
                              float y1, float x2, float y2, float x3, float y3, LRectF* bounds, float* bevelSize);
    virtual int BevelFilledTriangle(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke,
                                    PaintValue* fill, float x1, float y1, float x2, float y2, float x3, float y3,
                                    LRectF* bounds, float* bevelSize);
    // The ellipse that fills the bounds.
    virtual int StrokeEllipse(int* status, LTaskContext* task, FillRecord* record) = 0;
    virtual int FillEllipse(int* status, LTaskContext* task, FillRecord* record) = 0;
    virtual int CastEllipseShadow(int* status, LTaskContext* task, LRectF* bounds, float strokeWidth, bool filled,
                                  ShadowStyle* shadow) = 0;
    virtual int BevelEllipse(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, LRectF* bounds,
                             float* bevelSize) = 0;
    virtual int BevelFilledEllipse(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke,
                                   PaintValue* fill, LRectF* bounds, float* bevelSize) = 0;
    // Rectangles, rounded when the corner radius is above 0.
    virtual int StrokeRect(int* status, LTaskContext* task, RectRecord* record) = 0;
    virtual int FillRect(int* status, LTaskContext* task, RectRecord* record) = 0;
    virtual int CastRectShadow(int* status, LTaskContext* task, RectRecord* record) = 0;
    virtual int BevelRect(int* status, LTaskContext* task, RectRecord* record) = 0;
    virtual int BevelFilledRect(int* status, LTaskContext* task, RectRecord* record) = 0;
    // Pixel-art cells, each a unit square in its colour.
    virtual int FillPixelCells(int* status, PixelCell* cells) = 0;
    // A straight line with caps and dash style.
    virtual int DrawLine(int* status, LTaskContext* task, float width, PaintValue* paint, int startCap, int endCap,
                         int dashStyle, float x1, float y1, float x2, float y2) = 0;
    // Traced images.
    virtual bool WriteTracedPath(TracedPathRecord* record, uint8_t* colour);
    virtual bool DrawTracedPath(LGdipPath* path, LColor colour);
    // Paths; the base reports status 2.
    virtual int FillPath(int* status, LTaskContext* task, LGdipPath* path, LColor strokeColour, float strokeWidth,
                         PaintValue* fill, float* bevelSize);
    virtual int CastPathShadow(int* status, LTaskContext* task, LGdipPath* path, float strokeWidth, bool filled,
                               ShadowStyle* shadow, LRectF* bounds, LRectF* softnessBox);
    // Freehand strokes, pen fills and custom brushes.
    virtual int DrawFreehandStroke(int* status, LTaskContext* task, int tipType, PathPoint* points,
                                   StrokeRenderParams* params, PressureSamples* pressure) = 0;
    virtual int FillFreehandShape(int* status, LTaskContext* task, PathPoint* points, float strokeWidth,
                                  PaintValue* stroke, PaintValue* fill, LRectF bounds, LPenStyle penStyle) = 0;
    virtual int CastFreehandShadow(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style,
                                   PathPoint* points, float strokeWidth, bool filled, LPenStyle penStyle,
                                   ShadowStyle* shadow, LRectF* bounds, PressureSamples* pressure) = 0;
    virtual int BevelFreehandStroke(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style,
                                    PathPoint* points, float strokeWidth, PaintValue stroke, float* bevelSize,
                                    LRectF* bounds, PressureSamples* pressure) = 0;
    // Bounds come before the bevel size here, the other way round from BevelFreehandStroke.
    virtual int BevelFreehandFill(int* status, LTaskContext* task, int tipType, PathPoint* points, float strokeWidth,
                                  PaintValue stroke, PaintValue* fill, LRectF* bounds, float* bevelSize,
                                  PressureSamples* pressure) = 0;
    virtual int DrawCustomBrushStroke(int* status, LTaskContext* task, LGraphics* graphics, CustomBrushStyle* style,
                                      PathPoint* points, LRectF* bounds, PressureSamples* pressure) = 0;
    // An image stretched into the rectangle.
    virtual int DrawImage(int* status, LTaskContext* task, LImage* image, int x, int y, int width, int height) = 0;
    // Stacked lines of text, laid out one under another by the base, each line drawn by the one-text
    // operation of the same kind (DrawText, CastTextShadow, BevelText).
    virtual int DrawTextLines(int* status, LTaskContext* task, TextLineNode* lines, int fontSize, bool bold,
                              bool italic, bool underline, const wchar_t* face, int alignment, float lineSpacing,
                              LColor colour, LRectF box);
    virtual int CastTextLinesShadow(int* status, LTaskContext* task, TextLineNode* lines, int fontSize, bool bold,
                                    bool italic, bool underline, const wchar_t* face, int alignment, float lineSpacing,
                                    LRectF box, ShadowStyle* shadow);
    virtual int BevelTextLines(int* status, LTaskContext* task, TextLineNode* lines, int fontSize, bool bold,
                               bool italic, bool underline, const wchar_t* face, int alignment, float lineSpacing,
                               LRectF box, float* bevelSize);
    // One text in a box.
    virtual int DrawText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                         bool underline, const wchar_t* face, int alignment, FillRecord* record) = 0;
    virtual int CastTextShadow(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold,
                               bool italic, bool underline, const wchar_t* face, int alignment, LRectF box,
                               ShadowStyle* shadow) = 0;
    virtual int BevelText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                          bool underline, const wchar_t* face, int alignment, LRectF box, float* bevelSize) = 0;
    // The target's pixel image; the base answers its own image.
    virtual LImage* GetImage();
    // Clip away what erase strokes remove, for targets that cannot erase pixels.
    virtual void BeginEraseClip(EraseStroke* list);
    virtual void EndEraseClip(EraseStroke* list);
    // The layout box of a rich text.
    virtual void BeginTextBox(LRectF box, LRectF clip, int alignX, int alignY);
    virtual void EndTextBox();
    // A group around an element that carries erase strokes.
    virtual void BeginErasableGroup();
    virtual void EndErasableGroup();
    // Turns the traced paths written by WriteTracedPath into output nodes.
    virtual void FlushTracedPaths();
    // Keeps the hidden source bitmap of a traced image beside its traces.
    virtual void AttachSourceImage(LImage* image, int x, int y, int width, int height, int detail);

protected:
    LImage m_image; // empty unless a target uses it

private:
    // The layout shared by the stacked-text operations: drawLine draws one line into a box.
    template <typename DrawOne>
    int LayOutLines(int* status, LTaskContext* task, TextLineNode* lines, int fontSize, bool bold, bool italic,
                    bool underline, const wchar_t* face, int alignment, float lineSpacing, LRectF box,
                    DrawOne drawLine);
};

// Destroys a target made with new; null is ignored.
void DestroyDrawTarget(DrawTarget* target);
