// Project questions about its elements: the background rectangle and its fill, pictures the vector
// writers must embed, and the clean-up of empty text elements.
#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/records/PaintValue.h"

namespace {

template <typename Test>
bool AnyVisibleElement(const Layer* layers, Test test)
{
    for (const Layer* layer = layers; layer; layer = layer->next) {
        for (const Element* element = layer->elements; element; element = element->next) {
            if (element->visible && test(element))
                return true;
        }
    }
    return false;
}

// The first layer holding the tool's element whose element has a fill, with a copy of that fill.
Layer* FindFilledToolLayer(Layer* layers, const Tool* tool, PaintValue** fill)
{
    if (!tool)
        return nullptr;
    for (Layer* layer = layers; layer; layer = layer->next) {
        const Element* element = Project::FindToolElement(layer, tool);
        if (!element)
            continue;
        if (PaintValue* paint = element->CopyBackgroundFill()) {
            if (fill)
                *fill = paint;
            else
                DeletePaintValue(paint);
            return layer;
        }
    }
    return nullptr;
}

} // namespace

void Project::SelectBackground()
{
    if (editTool)
        return;
    for (Layer* layer = layers; layer && !editTool; layer = layer->next)
        editTool = layer->CreateBackgroundTool();
}

bool Project::HasEmbeddableImages() const
{
    return AnyVisibleElement(layers, [](const Element* element) { return element->HoldsRasterPicture(); });
}

bool Project::HasVectorizedImage() const
{
    return AnyVisibleElement(layers, [](const Element* element) { return element->IsVectorizedImage(); });
}

PaintValue* Project::GetBackgroundFill() const
{
    PaintValue* fill = nullptr;
    FindFilledToolLayer(layers, editTool, &fill);
    return fill;
}

Layer* Project::FindBackgroundLayer() const
{
    return FindFilledToolLayer(layers, editTool, nullptr);
}

bool Project::DeleteEmptyTextElements(const Layer* layer, UndoActionGroup*& group)
{
    bool any = false;
    bool elsewhere = false;
    for (Layer* item = layers; item; item = item->next) {
        if (!item->DeleteEmptyTextElements(group))
            continue;
        any = true;
        elsewhere = elsewhere || item != layer;
    }
    if (any) {
        history.RequestRecoveryCopy();
        InvalidateComposite();
    }
    return elsewhere;
}
