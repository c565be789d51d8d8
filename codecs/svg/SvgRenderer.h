#pragma once
// SvgRenderer: draws the display list of an SvgReadState with GDI+ into any LGraphics, mapping the
// document's user space onto the target size, item by item with its own transform, clip, fill and
// stroke. Text items are not drawn yet.
#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgPathFigures.h"
#include "foundation/geometry/LMatrix4.h"

class LBrushHolder;
class LGdipPath;
class LGraphics;
class LTaskContext;

class SvgRenderer {
public:
    const SvgReadState* document = nullptr;
    LBrushHolder* fillBrush = nullptr;   // owned, between items null
    LBrushHolder* strokeBrush = nullptr; // owned, between items null
    float scaleX = 1.0f, scaleY = 1.0f;
    float originX = 0, originY = 0;
    LMatrix4 savedTransform;
    LGraphics* target = nullptr;

    SvgRenderer() { savedTransform.SetIdentity(); }
    SvgRenderer(const SvgRenderer&) = delete;
    SvgRenderer& operator=(const SvgRenderer&) = delete;
    ~SvgRenderer() { Release(); }

    // Maps the document onto width x height target pixels at the resolution (dots per inch).
    void Init(const SvgReadState* state, LGraphics* graphics, int width, int height, int resolution);
    // 0 drawn, 1 stopped by the task after an item.
    int Render(LTaskContext* task);
    void Release();

private:
    void PushItemTransform(const SvgItem& item);
    void PopItemTransform();
    bool SetItemClip(const SvgItem& item);
    void DrawShape(LGdipPath& path, const SvgShapeItem& item, bool rectangle);
    void DrawImageItem(const SvgImageItem& item);
};
