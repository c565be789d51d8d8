// FilledPathElement::DrawVector: the path filled with the record's paint, inside the erase clip, in a
// blend layer when the element has a blend mode and a backdrop.
#include "document/drawing/DrawGroupScope.h"
#include "elements/paths/FilledPathElement.h"

int FilledPathElement::DrawVector(int* status, LTaskContext* task, DrawTarget* target)
{
    int local = kDrawDone;
    int* result = status ? status : &local;
    *result = kDrawDone;
    if (!target)
        return *result = kDrawNotDrawn;
    FilledPathProperties record = GetProperties();
    LRectF bounds{};
    GetBounds(bounds);

    // Declared in the order they close, so a failure never leaves the target in an open group.
    DrawGroupScope blendLayer;
    DrawGroupScope erasable;
    DrawGroupScope eraseClip;
    DrawTarget* drawOn = target;
    LImage& backdrop = GetImage();
    if (record.blendMode != 0 && backdrop.IsValid()) {
        if (DrawTarget* layer = blendLayer.BeginBlendLayer(target, record.blendMode, &backdrop, bounds, task))
            drawOn = layer;
    }
    const bool markup = target->IsTextDocument() && target->SupportsTransparency();
    if (markup && record.head)
        erasable.BeginErasable(target);
    eraseClip.BeginEraseClip(target, record.head);

    // An element tile holds the element's own bitmap: the path moves to the tile's origin.
    if (target->IsElementTile() && IsDrawnFromBitmap() && record.path.HasPoints())
        record.path.Translate(-bounds.left, -bounds.top);
    const int drawn = drawOn->FillPath(result, task, &record.path, LColor{0xFFFFFF, 0}, 0.0f, &record.fill, nullptr);
    if (drawn != kDrawDone)
        return *result = drawn;
    eraseClip.End();
    // The program's own SVG reader rebuilds a filled path from this mark.
    if (markup)
        target->SetNodeAttribute(L"qib:stamp", L"simplepath", L"path", nullptr, 1);
    erasable.End();
    blendLayer.End(nullptr, task);
    return *result = kDrawDone;
}
