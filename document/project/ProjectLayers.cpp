// Project operations on layers and on the canvas as a whole, each recorded as one undo step.
#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/LayerActions.h"
#include "document/project/Project.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/text/TextHelpers.h"

#include <new>

namespace {

bool HoldsVisibleBlended(const Layer* layer)
{
    return layer->CountVisibleBlended() + layer->CountVisibleSketches() > 0;
}

} // namespace

int32_t Project::IndexOfLayer(const Layer* layer) const
{
    int32_t index = 0;
    for (const Layer* item = layers; item; item = item->next, ++index) {
        if (item == layer)
            return index;
    }
    return -1;
}

bool Project::UnlinkLayer(Layer* layer)
{
    for (Layer** link = &layers; *link; link = &(*link)->next) {
        if (*link == layer) {
            *link = layer->next;
            layer->next = nullptr;
            return true;
        }
    }
    return false;
}

void Project::AddLayer(Layer* layer, bool recordUndo, UndoActionGroup* undo, bool atFront)
{
    if (!layer)
        return;
    if (atFront) {
        layer->next = layers;
        layers = layer;
    } else {
        AppendLayer(layer);
    }
    InvalidateComposite();
    if (!recordUndo)
        return;
    const int32_t position = atFront ? 0 : static_cast<int32_t>(CountLayers()) - 1;
    UndoAction* action = new (std::nothrow) LayerCreationAction(layer, this, position);
    if (undo)
        undo->Add(action);
    else
        history.Record(action, true, false);
}

void Project::InsertLayerAt(Layer* layer, int32_t position)
{
    if (!layer)
        return;
    Layer** link = &layers;
    for (int32_t index = 0; position >= 0 && *link && index < position; ++index)
        link = &(*link)->next;
    if (position < 0 || !*link) {
        AppendLayer(layer);
    } else {
        layer->next = *link;
        *link = layer;
    }
    InvalidateComposite();
}

Layer* Project::RemoveLayer(Layer* layer, bool record)
{
    const int32_t position = IndexOfLayer(layer);
    if (position < 0 || CountLayers() < 2)
        return nullptr;
    UnlinkLayer(layer);
    if (record)
        history.Record(new (std::nothrow) LayerDeletionAction(layer, this, position), true, false);
    InvalidateComposite();
    return layer;
}

Layer* Project::DuplicateLayer(Layer* layer)
{
    if (IndexOfLayer(layer) < 0)
        return nullptr;
    Layer* copy = Layer::Duplicate(*layer, &history, true);
    if (!copy)
        return nullptr;
    AppendLayer(copy);
    history.Record(new (std::nothrow) LayerDuplicationAction(copy, this), true, false);
    InvalidateComposite();
    return copy;
}

Layer* Project::InsertLayerCopyAbove(const Layer* source, Layer* reference)
{
    const int32_t position = IndexOfLayer(reference);
    if (!source || position < 0)
        return nullptr;
    Layer* copy = Layer::Duplicate(*source, &history, false);
    if (!copy)
        return nullptr;
    copy->next = reference->next;
    reference->next = copy;
    history.Record(new (std::nothrow) LayerCreationAction(copy, this, position + 1), true, false);
    InvalidateComposite();
    return copy;
}

Layer* Project::MakeLayerCopy(const Layer* layer)
{
    if (IndexOfLayer(layer) < 0)
        return nullptr;
    return Layer::Duplicate(*layer, &history, true);
}

void Project::CopyLayersInto(Project& target) const
{
    for (Layer* layer = layers; layer; layer = layer->next) {
        // The element being edited stays out of the copy.
        Element* edited = editTool ? FindToolElement(layer, editTool) : nullptr;
        Element* predecessor = nullptr;
        if (edited)
            layer->RemoveElement(edited, &predecessor);
        Layer* copy = nullptr;
        if (layer->elements)
            copy = Layer::Duplicate(*layer, &target.history, false);
        else if (!layer->next && !target.layers)
            copy = new (std::nothrow) Layer(layer->name);
        target.AppendLayer(copy);
        if (edited)
            layer->InsertElementAfter(edited, predecessor);
    }
    target.InvalidateComposite();
}

bool Project::MergeLayerInto(Layer* upper, Layer* lower)
{
    if (!upper || IndexOfLayer(lower) < 0 || lower->next != upper)
        return false;
    UnlinkLayer(upper);
    while (Element* element = upper->elements) {
        upper->RemoveElement(element, nullptr);
        lower->AppendElement(element);
        element->cacheHandle.Invalidate();
    }
    upper->cacheHandle.Invalidate();
    lower->cacheHandle.Invalidate();
    lower->visible = true;
    InvalidateComposite();
    return true;
}

Layer* Project::MergeLayers(Layer* upper, Layer* lower, bool record)
{
    if (!upper || IndexOfLayer(lower) < 0 || lower->next != upper)
        return nullptr;
    // The action lists the upper layer's elements before they move.
    MergeLayersAction* action = record ? new (std::nothrow) MergeLayersAction(this, upper, lower) : nullptr;
    MergeLayerInto(upper, lower);
    if (action)
        history.Record(action, false, false);
    else
        delete upper; // nothing can bring it back
    history.RequestRecoveryCopy();
    return lower;
}

void Project::MoveLayer(Layer* layer, int32_t position)
{
    const int32_t oldPosition = IndexOfLayer(layer);
    if (oldPosition < 0)
        return;
    UnlinkLayer(layer);
    InsertLayerAt(layer, position < 0 ? static_cast<int32_t>(CountLayers()) : position);
    int32_t index = 0;
    for (Layer* item = layers; item; item = item->next, ++index) {
        if (index >= oldPosition && HoldsVisibleBlended(item))
            item->InvalidateBlendedAbove(nullptr);
    }
}

void Project::RenameLayer(Layer* layer, const wchar_t* newName, bool record)
{
    if (IndexOfLayer(layer) < 0)
        return;
    if (record)
        history.Record(new (std::nothrow) LayerRenameAction(layer->name, newName, layer), true, false);
    CopyToBufferW(layer->name, newName, kLayerNameSize);
}

void Project::SetLayerOpacity(Layer* layer, uint8_t opacity)
{
    if (IndexOfLayer(layer) < 0)
        return;
    const uint8_t old = layer->opacity;
    layer->SetOpacity(opacity);
    history.Record(new (std::nothrow) LayerOpacityAction(old, opacity, layer), true, false);
    InvalidateComposite();
}

void Project::SetLayerLock(Layer* layer, bool locked)
{
    if (IndexOfLayer(layer) < 0)
        return;
    layer->locked = locked;
    history.Record(new (std::nothrow) LayerLockAction(locked, layer), true, false);
}

void Project::SetLayerVisibility(Layer* layer, bool visible)
{
    if (IndexOfLayer(layer) < 0)
        return;
    layer->visible = visible;
    InvalidateComposite();
    for (Layer* item = layer->next; item; item = item->next) {
        if (HoldsVisibleBlended(item))
            item->InvalidateBlendedAbove(nullptr);
    }
}

void Project::SetCacheWhenPlain(bool flag, Layer* layer)
{
    if (IndexOfLayer(layer) < 0)
        return;
    bool changed = false;
    for (Element* element = layer->elements; element; element = element->next) {
        if (element->IsPlain() && element->cacheWhenPlain != flag) {
            element->cacheWhenPlain = flag;
            element->cacheHandle.Invalidate();
            changed = true;
        }
    }
    if (changed)
        layer->cacheHandle.Invalidate();
}

bool Project::InvalidateBlended(const Layer* exceptLayer)
{
    bool invalidated = false;
    for (Layer* layer = layers; layer; layer = layer->next) {
        if (layer != exceptLayer && HoldsVisibleBlended(layer)) {
            layer->InvalidateBlendedAbove(nullptr);
            invalidated = true;
        }
    }
    return invalidated;
}

void Project::Crop(float left, float top, float right, float bottom, bool fitBackground, bool record)
{
    ChangeCanvasArea(LRectF{left, top, right, bottom}, fitBackground, record ? L"Crop" : nullptr);
}

void Project::ResizeCanvas(const LRectF& area, bool record)
{
    ChangeCanvasArea(area, true, record ? L"Resize" : nullptr);
}

void Project::ChangeCanvasArea(const LRectF& crop, bool fitBackground, const wchar_t* stepName)
{
    const LRectF old{0, 0, static_cast<float>(width), static_cast<float>(height)};
    UndoActionGroup* group = nullptr;
    if (stepName) {
        group = new (std::nothrow) UndoActionGroup(stepName);
        if (group)
            group->Add(new (std::nothrow) CropAction(this, crop, old));
    }
    if (fitBackground) {
        for (Layer* layer = layers; layer; layer = layer->next) {
            if (layer->FitBackground(group, crop, old))
                break;
        }
    }
    width = static_cast<int32_t>(RoundFloat(crop.right - crop.left));
    height = static_cast<int32_t>(RoundFloat(crop.bottom - crop.top));
    for (Layer* layer = layers; layer; layer = layer->next)
        layer->CropElements(fitBackground, group, crop);
    if (group)
        history.Record(group, true, false);
    InvalidateComposite();
}

void Project::Resize(int32_t newWidth, int32_t newHeight, int32_t newResolution, bool record)
{
    if (record) {
        history.Record(new (std::nothrow)
                               ResizeAction(width, height, resolution, newWidth, newHeight, newResolution, this),
                       false, false);
    }
    const float sx = static_cast<float>(static_cast<double>(static_cast<uint32_t>(newWidth)) /
                                        static_cast<double>(static_cast<uint32_t>(width)));
    const float sy = static_cast<float>(static_cast<double>(static_cast<uint32_t>(newHeight)) /
                                        static_cast<double>(static_cast<uint32_t>(height)));
    for (Layer* layer = layers; layer; layer = layer->next) {
        for (Element* element = layer->elements; element; element = element->next) {
            element->ScaleBy(sx, sy, false);
            element->cacheHandle.Invalidate();
        }
        layer->cacheHandle.Invalidate();
    }
    width = newWidth;
    height = newHeight;
    resolution = newResolution;
    history.RequestRecoveryCopy();
    InvalidateComposite();
}

uint32_t Project::GetBackgroundColorRef() const
{
    const uint32_t red = (background >> 16) & 0xFFu;
    const uint32_t green = (background >> 8) & 0xFFu;
    const uint32_t blue = background & 0xFFu;
    return red | (green << 8) | (blue << 16);
}

void Project::SetBackgroundColor(uint32_t colour, uint8_t alpha, bool record, UndoActionGroup* undo)
{
    if (record) {
        UndoAction* action = new (std::nothrow) BackgroundColorAction(
                this, GetBackgroundColorRef(), static_cast<uint8_t>(background >> 24), colour, alpha);
        if (undo)
            undo->Add(action);
        else
            history.Record(action, false, false);
    }
    for (Layer* layer = layers; layer; layer = layer->next) {
        for (Element* element = layer->elements; element; element = element->next)
            element->UpdateEraseStrokes(colour, alpha);
        layer->cacheHandle.Invalidate();
    }
    const uint32_t red = colour & 0xFFu;
    const uint32_t green = (colour >> 8) & 0xFFu;
    const uint32_t blue = (colour >> 16) & 0xFFu;
    background = (static_cast<uint32_t>(alpha) << 24) | (red << 16) | (green << 8) | blue;
    history.RequestRecoveryCopy();
    InvalidateComposite();
    InvalidateBlended(nullptr);
}

bool Project::EraseContent(HWND parent, const EraseStroke& stroke, Layer* layer, UndoActionGroup* group)
{
    if (IndexOfLayer(layer) < 0) {
        InvalidateComposite();
        return true;
    }
    EraseStroke* copy = EraseStroke::NewCopy(stroke);
    if (!copy)
        return false;
    copy->colour = GetBackgroundColorRef();
    copy->alpha = 255;
    if (!group) {
        UndoActionGroup* own = new (std::nothrow) UndoActionGroup(L"Erase content");
        if (!own || !layer->AddEraseStroke(parent, *copy, own)) {
            delete own;
            delete copy;
            return false;
        }
        history.Record(own, true, false);
    } else {
        if (!layer->AddEraseStroke(parent, *copy, group)) {
            delete copy;
            return false;
        }
        if (history.IndexOf(group) == history.GetCount())
            history.Record(group, true, false);
    }
    delete copy;
    InvalidateComposite();
    return true;
}

bool Project::HasVisibleElement() const
{
    for (const Layer* layer = layers; layer; layer = layer->next) {
        for (const Element* element = layer->elements; element; element = element->next) {
            if (element->visible)
                return true;
        }
    }
    return false;
}

Element* Project::GetLayerElements(const Layer* layer) const
{
    return IndexOfLayer(layer) < 0 ? nullptr : layer->elements;
}
