#pragma once
// SvgExportTarget: the drawing target that turns a project's drawing into an SVG 1.1 document of the
// program's own dialect. Standard SVG carries what any viewer shows; attributes of the "qib"
// namespace carry what the editor needs to rebuild its elements when it reads the file back.
//
// The document is built in memory as an LXmlNode tree and written only by WriteFile. Elements go to
// the current container: the open text box, else the open erasable group, else the layer group,
// else the root. Definitions (gradients, patterns, filters, masks, symbols) are numbered from one
// document counter; every effect group hands its content a block of 1024 numbers.
//
// Images are embedded as base64 PNG data or, by the save's choice, saved as numbered PNG files beside
// the SVG. WriteFile replaces every file all or nothing: a failure leaves the old files as they were.
#include "foundation/markup/LXmlNode.h"
#include "foundation/text/LByteString.h"
#include "targets/ShapeDrawTarget.h"

#include <cstdint>

struct BezierSegment;
class LString;

// The namespace of the program's own attributes; the reader recognises its files by it.
extern const wchar_t kSvgQibNamespace[];

class SvgExportTarget : public ShapeDrawTarget {
public:
    // An empty document of the canvas size.
    SvgExportTarget(int width, int height);
    ~SvgExportTarget() override;

    // The save's two choices, set before anything is drawn.
    void SetEmbedImages(bool embed) { m_embedImages = embed; }
    void SetTracedImagesAsBitmaps(bool asBitmaps) { m_tracedImagesAsBitmaps = asBitmaps; }

    // --- document, containers and groups (SvgExportTarget.cpp, SvgExportGroups.cpp, SvgExportMasks.cpp) ---
    void BeginLayerGroup(const wchar_t* layerName) override;
    // The images beside the file first, then the SVG; false, with every old file as it was, when one
    // cannot be written whole.
    bool WriteFile(const wchar_t* path) override;
    // The serialised document (kept for WriteFile) plus the raw size of the images beside the file.
    uint32_t EstimateSizeKB() override;
    DrawTarget* BeginOpacityGroup(uint8_t opacity) override;
    void EndOpacityGroup() override;
    DrawTarget* BeginRotateGroup(float angleDegrees, float centreX, float centreY) override;
    void EndRotateGroup() override;
    DrawTarget* BeginScaleGroup(float scaleX, float scaleY) override;
    void EndScaleGroup() override;
    DrawTarget* BeginTranslateGroup(float dx, float dy) override;
    void EndTranslateGroup() override;
    DrawTarget* BeginInnerGlow(GlowStyle glow) override;
    int EndInnerGlow(int* status, LTaskContext* task) override;
    DrawTarget* BeginOuterGlow(GlowStyle glow) override;
    int EndOuterGlow(int* status, LTaskContext* task) override;
    bool IsTextDocument() override { return true; }
    bool SupportsTransparency() override { return true; }
    bool IsElementTile() override { return false; }
    bool IsVectorOutput() override { return true; }
    bool WantsTracedImagesAsBitmaps() override { return m_tracedImagesAsBitmaps; }
    void SetNodeAttribute(const wchar_t* name, const wchar_t* value, const wchar_t* tag, const wchar_t* attribute,
                          int back) override;
    int DrawBackground(int* status, uint32_t pixel) override;
    int DrawEraseMask(int* status, LTaskContext* task, EraseStroke* list) override;
    void BeginTextBox(LRectF box, LRectF clip, int alignX, int alignY) override;
    void EndTextBox() override;
    void BeginErasableGroup() override;
    void EndErasableGroup() override;
    void FlushTracedPaths() override;

    // --- shapes, lines, paths, images and text (SvgExportShapes.cpp, SvgExportLines.cpp, SvgExportText.cpp) ---
    int FillPixelCells(int* status, PixelCell* cells) override;
    int DrawLine(int* status, LTaskContext* task, float width, PaintValue* paint, int startCap, int endCap,
                 int dashStyle, float x1, float y1, float x2, float y2) override;
    int FillPath(int* status, LTaskContext* task, LGdipPath* path, LColor strokeColour, float strokeWidth,
                 PaintValue* fill, float* bevelSize) override;
    int CastPathShadow(int* status, LTaskContext* task, LGdipPath* path, float strokeWidth, bool filled,
                       ShadowStyle* shadow, LRectF* bounds, LRectF* softnessBox) override;
    int DrawImage(int* status, LTaskContext* task, LImage* image, int x, int y, int width, int height) override;
    int DrawText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                 bool underline, const wchar_t* face, int alignment, FillRecord* record) override;
    int CastTextShadow(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                       bool underline, const wchar_t* face, int alignment, LRectF box, ShadowStyle* shadow) override;
    int BevelText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                  bool underline, const wchar_t* face, int alignment, LRectF box, float* bevelSize) override;
    void AttachSourceImage(LImage* image, int x, int y, int width, int height, int detail) override;

    // --- freehand and custom-brush strokes (SvgExportStrokes.cpp) ---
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

protected:
    // --- the closed shapes' verbs (SvgExportShapes.cpp) ---
    int StrokeShape(int* status, LTaskContext* task, const DrawnShape& shape) override;
    int FillShape(int* status, LTaskContext* task, const DrawnShape& shape) override;
    int CastShapeShadow(int* status, LTaskContext* task, const DrawnShape& shape) override;
    int BevelShape(int* status, LTaskContext* task, const DrawnShape& shape) override;

public:
    // --- read by the save and by tests ---
    const LXmlNode& GetRoot() const { return m_root; }
    // The whole file text: the header and the root element, root start and end tags always written.
    void Serialise(LByteString& out) const;
    uint32_t GetIdCounter() const { return m_idCounter; }
    uint32_t GetShadowCounter() const { return m_shadowCounter; }
    uint32_t GetImageCounter() const { return m_imageCounter; }
    // The target of the effect group open on this target, or null.
    SvgExportTarget* GetChild() const { return m_child; }

private:
    // One image saved as a PNG file beside the SVG. The entry owns its copy of the picture; source is
    // only the identity of the pattern image it was made from (never read through).
    struct ImageFileEntry {
        ImageFileEntry* next = nullptr;
        LImage image;
        const LImage* source = nullptr; // set for pattern fills, which share one file per picture
        wchar_t name[260] = {};
    };

    // --- tree building (SvgExportTarget.cpp) ---
    LXmlNode* NewElement(const wchar_t* name);
    // Links node as the last child of parent in constant time for runs of appends to one parent.
    void AppendTo(LXmlNode* parent, LXmlNode* node);
    // The text box, else the erasable group, else the layer group, else the root.
    LXmlNode* CurrentContainer();
    void AppendToContainer(LXmlNode* node) { AppendTo(CurrentContainer(), node); }
    // Appends a definition (null is passed over) and advances the document counter past its number.
    void AppendDefinition(LXmlNode* definition);
    // Forgets the append cache and the kept serialisation: the tree changed in a way AppendTo did not see.
    void TreeChanged();
    // "xlink:href" of an image: the base64 PNG data URI, or the name of a file beside the SVG (a new
    // entry, or for a pattern source the entry already made for the same picture). False when the
    // picture cannot be encoded or copied.
    bool SetImageReference(LXmlNode* node, LImage& image, bool embed, const LImage* patternSource);
    bool SetEmbeddedPng(LXmlNode* node, LImage& image);
    ImageFileEntry* NewImageFile(LImage& image, const LImage* patternSource);

    // --- groups (SvgExportGroups.cpp) ---
    SvgExportTarget* OpenChild();
    // Moves the child's top-level nodes into the current container, applying the group's opacity or
    // transform ("opacity" / prefix of "transform"), then takes its traced text and image files.
    enum class GroupKind { Opacity, Rotate, Scale, Translate };
    void CloseChild(GroupKind kind);
    void TakeChildTracedAndImages(const char* wrapperFormat, bool haveWrapper);
    int EndGlow(int* status, bool outer);
    void WriteGlowSymbolCopies(const LXmlNode& symbol, uint32_t& k);
    void RecolourSymbolCopy(LXmlNode& copy, bool black);
    void AppendImageFilter(bool black);

    // --- shared writers of shapes (SvgExportShapes.cpp, SvgExportPaints.cpp) ---
    // "stroke" (and "stroke-opacity") of a paint; a gradient makes "strokeGrad%d", returned for the
    // caller to append after the shape (idCounter then advances).
    LXmlNode* SetStrokePaint(LXmlNode* node, const PaintValue& stroke);
    // "fill" of a paint: pattern at (x, y), gradient, or colour; the definition is returned for the
    // caller to append after the shape. ok false when a pattern cannot be stored.
    LXmlNode* SetFillPaint(LXmlNode* node, const PaintValue& fill, float x, float y, bool& ok);
    void WriteGradient(LXmlNode* element, const GradientStyle& gradient);
    LXmlNode* MakeImagePattern(LImage& image, float x, float y);
    uint32_t MakeFillPathMask(const LXmlNode& shape, float strokeWidth, const LPenStyle& pen);
    LXmlNode* MakeShadowFilter(const ShadowStyle& shadow, const LRectF& bounds, uint32_t blur, float alphaFactor);
    LXmlNode* MakeBevelFilter(float bevelSize);
    void WriteEffectAttributes(const FillRecord& record, LXmlNode* node);
    void DrawLineCap(int kind, float width, LColor colour, LPointF p, LPointF q);
    int CastShadow(int* status, LTaskContext* task, ShadowStyle* shadow, const LRectF& bounds, uint32_t blur,
                   float alphaFactor);
    // The shape's geometry on a new element: polygon points, ellipse or rectangle of the bounds.
    enum class ShapeKind { Polygon, Ellipse, Rect };
    static ShapeKind KindOf(const DrawnShape& shape);
    LXmlNode* NewShape(ShapeKind kind, const LRectF& bounds, const LPointF* points, uint32_t count, float radius);
    int StrokeShape(int* status, ShapeKind kind, FillRecord* record, const LPointF* points, uint32_t count,
                    float radius);
    int FillShape(int* status, ShapeKind kind, FillRecord* record, const LPointF* points, uint32_t count, float radius);
    int BevelShape(int* status, LTaskContext* task, ShapeKind kind, float strokeWidth, PaintValue* stroke,
                   PaintValue* fill, const LPointF* points, uint32_t count, const LRectF& bounds, float radius,
                   float* bevelSize);
    // A "text" element with its "tspan" (no fill); null when no GDI context can measure the font.
    LXmlNode* NewTextElement(const wchar_t* content, int fontSize, bool bold, bool italic, bool underline,
                             const wchar_t* face, int alignment, const LRectF& box);

    // --- strokes (SvgExportStrokes.cpp) ---
    LXmlNode* BuildPlainStroke(const BezierSegment* segments, int type, uint8_t opacity,
                               const StrokeRenderParams& params);
    LXmlNode* BuildStampStroke(const BezierSegment* segments, int type, uint8_t opacity,
                               const StrokeRenderParams& params, bool textured);

    LXmlNode m_root;
    bool m_embedImages = false;
    bool m_tracedImagesAsBitmaps = false;
    bool m_imageFiltersWritten = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_imageCounter = 0;
    uint32_t m_idCounter = 0;
    uint32_t m_lastPaintNumber = 0;
    uint32_t m_lastFilterNumber = 0;
    uint32_t m_pixelArtCounter = 0;
    uint32_t m_shadowCounter = 0;
    // Text shadows cast and not yet given their source line: the next line drawn is the first one's.
    uint32_t m_nextTextShadowSource = 0;
    uint32_t m_textShadowsWaiting = 0;
    ImageFileEntry* m_imageFiles = nullptr; // newest first
    SvgExportTarget* m_child = nullptr;
    uint8_t m_groupOpacity = 255;
    float m_rotation[3] = {0, 0, 0}; // angle in degrees, centre x, centre y
    float m_scale[2] = {1.0f, 1.0f};
    float m_translation[2] = {0, 0};
    LColor m_glowColour = {0, 255};
    float m_glowSize = 0;
    LColor m_backgroundColour = {0xFFFFFF, 255};
    LByteString m_pendingTraced;
    LXmlNode* m_layerGroup = nullptr;
    LXmlNode* m_erasableGroup = nullptr;
    LXmlNode* m_textBoxGroup = nullptr;

    // Not part of the document: the append cache and the serialisation EstimateSizeKB made.
    LXmlNode* m_tailParent = nullptr;
    LXmlNode* m_tail = nullptr;
    uint32_t m_appendedNodes = 0; // sizes the serialisation's first block
    mutable LByteString m_serialised;
    mutable bool m_serialisedValid = false;
};

// Installs the SVG target's maker in the document layer (document/drawing/SvgTargetMaker.h); program start.
void InstallSvgExportTargets();
