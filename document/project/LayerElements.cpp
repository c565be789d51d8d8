// Layer operations on single elements: copies, names, visibility and cached renders.
#include "document/bases/Element.h"
#include "document/bases/ElementGroup.h"
#include "document/project/ElementTransferAction.h"
#include "document/project/Layer.h"
#include "foundation/text/TextHelpers.h"

#include <new>

namespace {

// Renders a stroke kind asks for while its cache is not ready, by type id.
int StrokeRenderRequests(ElementTypeId typeId)
{
    switch (typeId) {
    case ElementTypeId::CustomBrush:
        return 7;
    case ElementTypeId::PencilStroke:
        return 6;
    case ElementTypeId::PenStroke:
        return 5;
    case ElementTypeId::MarkerStroke:
        return 4;
    case ElementTypeId::BrushStroke:
        return 3;
    case ElementTypeId::CrayonStroke:
        return 2;
    case ElementTypeId::SprayPaintStroke:
        return 1;
    default:
        return 0;
    }
}

} // namespace

Layer* Layer::Duplicate(const Layer& source, UndoList* undoList, bool copyName)
{
    Layer* copy = new (std::nothrow) Layer(source.name);
    if (!copy)
        return nullptr;
    if (copyName) {
        uint32_t length = CopyToBufferW(copy->name, source.name, kLayerNameSize);
        CopyToBufferW(copy->name + length, L" - Copy", kLayerNameSize - length);
    }
    copy->locked = source.locked;
    copy->visible = source.visible;
    copy->opacity = source.opacity;
    for (const Element* element = source.elements; element; element = element->next) {
        Element* clone = element->Clone();
        if (!clone)
            continue;
        clone->SetUndoList(undoList);
        clone->group = element->group;
        copy->AppendElement(clone);
    }
    return copy;
}

bool Layer::RenameElement(Element* element, const wchar_t* newName, UndoActionGroup* undo)
{
    if (!element || !newName || !newName[0])
        return false;
    if (undo) {
        undo->Add(new (std::nothrow) BasePropertiesAction(element, element->group, element->visible, element->name,
                                                          element->group, element->visible, newName));
    }
    element->SetName(newName);
    element->customName = true;
    return true;
}

bool Layer::ToggleElementVisibility(Element* element, UndoActionGroup* undo)
{
    if (!element || IndexOf(element) < 0)
        return false;
    auto flip = [&](Element* item, ElementGroup* groupAfter) {
        if (undo) {
            undo->Add(new (std::nothrow) BasePropertiesAction(item, item->group, item->visible, item->name, groupAfter,
                                                              !item->visible, item->name));
        }
        item->visible = !item->visible;
        item->group = groupAfter;
        item->cacheHandle.Invalidate();
    };
    if (element->IsInMergedGroup()) {
        ElementGroup* group = element->group;
        for (Element* item = elements; item; item = item->next) {
            if (item->group == group)
                flip(item, group);
        }
    } else {
        flip(element, nullptr);
    }
    cacheHandle.Invalidate();
    return true;
}

void Layer::InvalidateBlendedAbove(const Element* element)
{
    if (CountVisibleBlended() + CountVisibleSketches() == 0)
        return;
    Element* item = elements;
    if (element) {
        while (item && item != element)
            item = item->next;
        if (item)
            item = item->next;
    }
    for (; item; item = item->next) {
        if (item->visible && (item->GetBlendMode() != 0 || item->GetTypeId() == ElementTypeId::SketchImage))
            item->cacheHandle.Invalidate();
    }
    cacheHandle.Invalidate();
}

void Layer::RequestStrokeRenders()
{
    for (Element* element = elements; element; element = element->next) {
        if (element->cacheHandle.IsReady())
            continue;
        for (int i = StrokeRenderRequests(element->GetTypeId()); i > 0; --i)
            element->RequestCacheRender();
    }
}

bool Layer::MoveElement(Element* element, int32_t positionFromFront, UndoActionGroup* undo)
{
    const int32_t oldIndex = IndexOf(element);
    if (oldIndex < 0)
        return false;
    const int32_t count = static_cast<int32_t>(CountElements());
    int32_t targetIndex = count - positionFromFront - 1;
    if (targetIndex < 0)
        targetIndex = 0;
    Element* oldPredecessor = nullptr;
    RemoveElement(element, &oldPredecessor);
    Element* newPredecessor = nullptr;
    Element* item = elements;
    for (int32_t i = 0; i < targetIndex && item; ++i) {
        newPredecessor = item;
        item = item->next;
    }
    InsertElementAfter(element, newPredecessor);
    if (undo)
        undo->Add(new (std::nothrow) ElementTransferAction(element, oldPredecessor, newPredecessor, this, this));
    const int32_t newIndex = IndexOf(element);
    int32_t index = 0;
    for (Element* other = elements; other; other = other->next, ++index) {
        if (index >= (oldIndex < newIndex ? oldIndex : newIndex) && other->GetBlendMode() != 0)
            other->cacheHandle.Invalidate();
    }
    return true;
}

bool Layer::GatherGroup(const ElementGroup* group, UndoActionGroup* undo)
{
    bool moved = false;
    for (;;) {
        int32_t backmost = -1;
        int32_t frontmost = -1;
        int32_t index = 0;
        for (Element* item = elements; item; item = item->next, ++index) {
            if (item->group != group)
                continue;
            if (backmost < 0)
                backmost = index;
            frontmost = index;
        }
        if (backmost < 0)
            return moved;
        Element* intruder = nullptr;
        index = 0;
        for (Element* item = elements; item; item = item->next, ++index) {
            if (index > backmost && index < frontmost && item->group != group) {
                intruder = item;
                break;
            }
        }
        if (!intruder)
            return moved;
        const int32_t count = static_cast<int32_t>(CountElements());
        MoveElement(intruder, count - backmost - 1, undo);
        moved = true;
    }
}

bool Layer::FitBackground(UndoActionGroup* undo, const LRectF& newCanvas, const LRectF& oldCanvas)
{
    for (Element* element = elements; element; element = element->next) {
        if (!element->IsCanvasBackground())
            continue;
        element->FitToCanvas(undo, newCanvas.left, newCanvas.top, newCanvas.right, newCanvas.bottom, oldCanvas.left,
                             oldCanvas.top, oldCanvas.right, oldCanvas.bottom);
        element->cacheHandle.Invalidate();
        cacheHandle.Invalidate();
        return true;
    }
    return false;
}

void Layer::CropElements(bool skipBackground, UndoActionGroup* undo, const LRectF& crop)
{
    for (Element* element = elements; element; element = element->next) {
        if (skipBackground && element->IsCanvasBackground())
            continue;
        element->MoveBy(crop.left, crop.top, crop.right, crop.bottom, undo);
        element->cacheHandle.Invalidate();
    }
    cacheHandle.Invalidate();
}
