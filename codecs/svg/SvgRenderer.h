#pragma once
// SvgRenderer: draws the display list of an SvgReadState with GDI+ into any LGraphics (an image's
// pixels, a window's context), mapping the document's user space to the target size, then drawing the
// items in list order, each under its own transform, clip, fill and stroke. Lives on the caller's stack.
#include "foundation/geometry/LMatrix4.h"
#include "imaging/LImage.h"

#include <cstdint>

class LBrushHolder;
class LGdipPath;
class LGraphics;
class LImageGraphics;
class LPenStyle;
class LTaskContext;
class SvgItem;
class SvgReadState;
class SvgShapeItem;
class SvgTextItem;
class SvgImageItem;

// The 150,000,000-pixel limit of rendered documents.
constexpr double kSvgMaxRenderPixels = 150000000.0;

class SvgRenderer {
public:
    const SvgReadState* document = nullptr;
    LBrushHolder* fillBrush = nullptr;   // owned, null between items
    LBrushHolder* strokeBrush = nullptr; // owned, null between items
    float scaleX = 1.0f, scaleY = 1.0f;  // user units to target pixels
    float originX = 0, originY = 0;      // the view box's x and y
    LMatrix4 savedTransform;
    LGraphics* target = nullptr;
    LImage measuringImage;                      // 1 x 1, made on the first text item
    LImageGraphics* measuringContext = nullptr; // owned, over the measuring image

    SvgRenderer();
    SvgRenderer(const SvgRenderer&) = delete;
    SvgRenderer& operator=(const SvgRenderer&) = delete;
    ~SvgRenderer() { Release(); }

    // Scales from the view box to width x height pixels at the resolution (dots per inch); a size of
    // 0 keeps the scales at 1.
    void Init(const SvgReadState* svg, LGraphics* graphics, int32_t width, int32_t height, double resolution);
    // 0 done, 1 stopped between items (what was drawn stays).
    int Render(LTaskContext* task);
    void PushItemTransform(const SvgItem& item);
    void PopItemTransform();
    // Frees the measuring context and image and the brushes still held.
    void Release();

private:
    void DrawItem(const SvgItem& item);
    void DrawShape(const LGdipPath& path, const SvgShapeItem& item, bool rectangle);
    void DrawTextItem(const SvgTextItem& item);
    void DrawImage(const SvgImageItem& item);
    // Narrows the clip to the item's clip path under its transform; false (nothing pushed) without one.
    bool SetItemClip(const SvgItem& item);
    void EndItemClip();
    void DeleteBrushes();
};

// Pen style of an item's stroke: caps, join, miter limit and its dashes in pen widths.
void MakeSvgPenStyle(const SvgShapeItem& item, LPenStyle& style);

struct SvgRenderRequest {
    int32_t width = 0;  // 0 or less: the document's width at the resolution
    int32_t height = 0; // the same for the height
    double resolution = 96.0;
};

// The image size a document renders to for a request: its view box at the requested size, limited
// to 150,000,000 pixels. False when the document has no size to render.
bool ComputeSvgRenderSize(const SvgReadState& svg, const SvgRenderRequest& request, int32_t& requestWidth,
                          int32_t& requestHeight, int32_t& imageWidth, int32_t& imageHeight);
// Allocates the image (32-bit with alpha, or 24-bit when the document's depth is not 32) filled with
// white of alpha 0 and renders the document into it: 0 done, 1 stopped, 2 failed (no size, no memory).
int RenderSvgToImage(LImage& image, LTaskContext* task, const SvgReadState& svg, const SvgRenderRequest& request);
// Renders into a context at the request's size without a way to stop.
void RenderSvgToGraphics(const SvgRenderRequest& request, LGraphics& graphics, const SvgReadState& svg);
