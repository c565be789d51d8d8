// Project operations on elements and groups, each recorded as one undo step.
#include "document/bases/Element.h"
#include "document/bases/ElementGroup.h"
#include "document/bases/Tool.h"
#include "document/project/ElementActions.h"
#include "document/project/ElementTransferAction.h"
#include "document/project/Layer.h"
#include "document/project/LayerActions.h"
#include "document/project/Project.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/drawing/DrawGroupScope.h"
#include "document/drawing/DrawTarget.h"
#include "document/records/EffectSettings.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/PixelFormat.h"

#include "document/bases/ElementMultiSelectTool.h"
#include <algorithm>
#include <cmath>
#include <cwchar>

#include <new>

namespace {

// An element's creation goes into the caller's undo group, which is recorded in the history the first time
// it is used, or is recorded as a step of its own.
void RecordInGroupOrHistory(UndoHistory& history, UndoActionGroup* undo, UndoAction* action)
{
    if (undo) {
        if (history.IndexOf(undo) == history.GetCount())
            history.Record(undo, false, false);
        undo->Add(action);
    } else {
        history.Record(action, false, false);
    }
}

// The element at that index from the back, or null.
Element* ElementAt(Layer* layer, int32_t index)
{
    if (index < 0)
        return nullptr;
    Element* element = layer->elements;
    for (int32_t i = 0; element && i < index; ++i)
        element = element->next;
    return element;
}

bool ContainsGroup(const ElementGroup* list, const ElementGroup* group)
{
    for (; list; list = list->next) {
        if (list == group)
            return true;
    }
    return false;
}

} // namespace

Tool* Project::AddElement(Element* element, Layer* layer, bool createTool, bool record, UndoActionGroup* undo)
{
    if (!element || IndexOfLayer(layer) < 0)
        return nullptr;
    element->SetUndoList(&history);
    Element* predecessor = layer->GetLastElement();
    if (record) {
        UndoAction* action = new (std::nothrow) ElementCreationAction(element, layer, predecessor);
        RecordInGroupOrHistory(history, undo, action);
    }
    InvalidateComposite();
    layer->AppendElement(element);
    Tool* tool = createTool ? element->CreateEditTool() : nullptr;
    history.RequestRecoveryCopy();
    return tool;
}

ElementMultiSelectTool* Project::AddElements(Element* chain, Layer* layer)
{
    if (!chain || IndexOfLayer(layer) < 0)
        return nullptr;
    UndoActionGroup* group = new (std::nothrow) UndoActionGroup(L"Add New Elements");
    ElementMultiSelectTool* multi = nullptr;
    Element* predecessor = layer->GetLastElement();
    while (Element* element = chain) {
        chain = element->next;
        element->next = nullptr;
        element->SetUndoList(&history);
        if (group)
            group->Add(new (std::nothrow) ElementCreationAction(element, layer, predecessor));
        layer->AppendElement(element);
        predecessor = element;
        if (Tool* tool = element->CreateEditTool()) {
            if (!multi)
                multi = new (std::nothrow) ElementMultiSelectTool;
            if (multi)
                multi->AddMember(tool);
            else
                delete tool;
        }
    }
    history.Record(group, true, false);
    InvalidateComposite();
    return multi;
}

void Project::InsertElementBefore(Element* element, Element* before, Layer* layer, UndoActionGroup* undo)
{
    if (!element || IndexOfLayer(layer) < 0)
        return;
    element->SetUndoList(&history);
    Element* predecessor = layer->GetLastElement();
    if (before && layer->IndexOf(before) >= 0) {
        predecessor = nullptr;
        for (Element* item = layer->elements; item && item != before; item = item->next)
            predecessor = item;
    }
    UndoAction* action = new (std::nothrow) ElementCreationAction(element, layer, predecessor);
    RecordInGroupOrHistory(history, undo, action);
    InvalidateComposite();
    layer->InsertElementAfter(element, predecessor);
    layer->cacheHandle.Invalidate();
    history.RequestRecoveryCopy();
}

bool Project::DeleteGivenElement(Element* element, UndoActionGroup* undo)
{
    if (!element)
        return false;
    for (Layer* layer = layers; layer; layer = layer->next) {
        Element* predecessor = nullptr;
        if (!layer->RemoveElement(element, &predecessor))
            continue;
        layer->cacheHandle.Invalidate();
        UndoAction* action = new (std::nothrow) ElementDeletionAction(element, layer, predecessor);
        if (!action) {
            delete element; // out of every layer and owned by no action
        } else if (undo) {
            undo->Add(action);
            history.RequestRecoveryCopy();
        } else {
            history.Record(action, true, false);
        }
        InvalidateComposite();
        return true;
    }
    return false;
}

bool Project::TransferElement(Element* element, int32_t positionFromFront, Layer* target, UndoActionGroup* undo)
{
    if (!element || IndexOfLayer(target) < 0)
        return false;
    Layer* source = layers;
    Element* oldPredecessor = nullptr;
    while (source && !source->RemoveElement(element, &oldPredecessor))
        source = source->next;
    if (!source)
        return false;
    const int32_t index = static_cast<int32_t>(target->CountElements()) - positionFromFront - 1;
    Element* newPredecessor = index == -1 ? nullptr : ElementAt(target, index);
    target->InsertElementAfter(element, newPredecessor);
    element->cacheHandle.Invalidate();
    source->cacheHandle.Invalidate();
    target->cacheHandle.Invalidate();
    InvalidateComposite();
    UndoAction* action =
            new (std::nothrow) ElementTransferAction(element, oldPredecessor, newPredecessor, source, target);
    if (undo)
        undo->Add(action);
    else
        history.Record(action, false, false);
    history.RequestRecoveryCopy();
    return true;
}

bool Project::SetElementVisibility(Element* element, UndoActionGroup* undo)
{
    for (Layer* layer = layers; layer; layer = layer->next) {
        if (!layer->ToggleElementVisibility(element, undo))
            continue;
        layer->InvalidateBlendedAbove(element);
        for (Layer* above = layer->next; above; above = above->next)
            above->InvalidateBlendedAbove(nullptr);
        InvalidateComposite();
        return true;
    }
    return false;
}

bool Project::RenameElementOrGroup(Element* element, const wchar_t* newName, UndoActionGroup* undo)
{
    if (!element)
        return false;
    ElementGroup* group = element->group;
    if (element->IsInMergedGroup() && ContainsGroup(groups, group)) {
        if (undo) {
            undo->Add(new (std::nothrow) GroupRenamingAction(group, group->name, newName, group->merged, group->merged,
                                                             group->keepTogether, group->keepTogether));
        }
        CopyToBufferW(group->name, newName, kElementNameSize);
        return true;
    }
    for (Layer* layer = layers; layer; layer = layer->next) {
        if (layer->IndexOf(element) >= 0 && layer->RenameElement(element, newName, undo))
            return true;
    }
    return false;
}

uint32_t Project::CountVisibleElements(const Layer* layer) const
{
    uint32_t count = 0;
    for (const Element* element = GetLayerElements(layer); element; element = element->next) {
        if (element->visible)
            ++count;
    }
    return count;
}

ElementGroup* Project::CreateGroup(bool merged, bool keepTogether, const wchar_t* groupName, int32_t* id)
{
    const int32_t newId = GetNextGroupId();
    ElementGroup* group = new (std::nothrow) ElementGroup(newId, merged, keepTogether, groupName);
    if (!group)
        return nullptr;
    AddGroup(group);
    if (id)
        *id = newId;
    return group;
}

void Project::MarkGroupMerged(ElementGroup* group, UndoActionGroup* undo)
{
    if (!group || group->merged || !ContainsGroup(groups, group))
        return;
    wchar_t oldName[kElementNameSize] = {};
    group->MarkMerged(oldName);
    if (undo) {
        undo->Add(new (std::nothrow) GroupRenamingAction(group, oldName, group->name, false, true, group->keepTogether,
                                                         group->keepTogether));
    }
}

void Project::ReleaseKeepTogether(ElementGroup* group, UndoActionGroup* undo)
{
    if (!group || !group->keepTogether)
        return;
    group->keepTogether = false;
    if (undo) {
        undo->Add(new (std::nothrow) GroupRenamingAction(group, group->name, group->name, group->merged, group->merged,
                                                         true, false));
    }
}

Element* Project::FindToolElement(const Layer* layer, const Tool* tool)
{
    if (!layer || !tool)
        return nullptr;
    for (Element* element = layer->elements; element; element = element->next) {
        if (tool->IsForElement(element))
            return element;
    }
    return nullptr;
}

bool Project::DeleteElement(const Tool* tool, UndoActionGroup* undo)
{
    for (Layer* layer = layers; layer; layer = layer->next) {
        if (Element* element = FindToolElement(layer, tool))
            return DeleteGivenElement(element, undo);
    }
    return false;
}

Tool* Project::ReplaceElement(Element* replacement, const Tool* tool, Layer* layer, bool makeTool, bool record,
                              UndoActionGroup* undo)
{
    Element* old = IndexOfLayer(layer) < 0 ? nullptr : FindToolElement(layer, tool);
    if (!replacement || !old)
        return nullptr;
    UndoActionGroup* group = record && !undo ? new (std::nothrow) UndoActionGroup(L"Replace Element") : nullptr;
    Element* predecessor = nullptr;
    layer->RemoveElement(old, &predecessor);
    replacement->SetUndoList(&history);
    replacement->SetBlendMode(old->GetBlendMode(), false, nullptr);
    layer->InsertElementAfter(replacement, predecessor);
    layer->cacheHandle.Invalidate();
    Tool* made = nullptr;
    if (makeTool && (made = replacement->CreateEditTool()) != nullptr)
        made->stackIndex = tool->stackIndex;
    UndoActionGroup* container = undo ? undo : group;
    if (record && container) {
        container->Add(new (std::nothrow) ElementDeletionAction(old, layer, predecessor));
        container->Add(new (std::nothrow) ElementCreationAction(replacement, layer, predecessor));
        if (undo)
            history.RequestRecoveryCopy();
        else
            history.Record(group, true, false);
    } else {
        delete old;
    }
    InvalidateComposite();
    return made;
}

bool Project::SetToolElementBlendMode(Layer* layer, const Tool* tool, int32_t mode)
{
    Element* element = IndexOfLayer(layer) < 0 ? nullptr : FindToolElement(layer, tool);
    if (!element)
        return false;
    element->SetBlendMode(mode, true, nullptr);
    element->cacheHandle.Invalidate();
    layer->cacheHandle.Invalidate();
    InvalidateComposite();
    return true;
}

bool Project::ToolElementHasGlow(const Layer* layer, const Tool* tool) const
{
    const Element* element = FindToolElement(layer, tool);
    if (!element)
        return false;
    EffectSettings effects;
    effects.FillFrom(*element);
    return effects.glows.first || effects.glows.second;
}

LRectF Project::GetToolElementsBounds(const Layer* layer, const Tool* tool) const
{
    LRectF united{0, 0, 0, 0};
    if (IndexOfLayer(layer) < 0 || !tool)
        return united;
    bool any = false;
    for (const Element* element = layer->elements; element; element = element->next) {
        if (!tool->IsForElement(element))
            continue;
        LRectF bounds;
        element->GetBounds(bounds);
        if (!any) {
            united = bounds;
        } else {
            united.left = std::min(united.left, bounds.left);
            united.top = std::min(united.top, bounds.top);
            united.right = std::max(united.right, bounds.right);
            united.bottom = std::max(united.bottom, bounds.bottom);
        }
        any = true;
        if (tool->GetKind() != kMultiElementToolTypeId)
            break; // a single tool edits one element
    }
    return united;
}

bool Project::RenderToolElements(LImage& output, const Tool* tool, bool backdropOnly)
{
    output.Free();
    if (!tool)
        return false;
    if (backdropOnly) {
        for (Layer* layer = layers; layer; layer = layer->next) {
            if (layer->CopyToolElementBackdrop(tool, output))
                return true;
        }
        return false;
    }
    const bool multi = tool->GetKind() == kMultiElementToolTypeId;
    Layer* layer = layers;
    while (layer && !FindToolElement(layer, tool))
        layer = layer->next;
    if (!layer)
        return false;
    const LRectF bounds = GetToolElementsBounds(layer, tool);
    const int32_t width = static_cast<int32_t>(RoundFloat(bounds.Width()));
    const int32_t height = static_cast<int32_t>(RoundFloat(bounds.Height()));
    if (width <= 0 || height <= 0)
        return false;
    // The elements are drawn moved by the whole-pixel origin, so their pixels line up with the
    // canvas rendering; the target reaches their far edges.
    const float originX = static_cast<float>(RoundFloat(bounds.left));
    const float originY = static_cast<float>(RoundFloat(bounds.top));
    const int32_t targetWidth = std::max(width, static_cast<int32_t>(std::ceil(bounds.right - originX)));
    const int32_t targetHeight = std::max(height, static_cast<int32_t>(std::ceil(bounds.bottom - originY)));
    DrawTarget* target = CreateRasterTarget(targetWidth, targetHeight);
    if (!target)
        return false;
    if (GetRasterTargetMaker().setElementTile)
        GetRasterTargetMaker().setElementTile(target, false);
    int status = kTaskDone;
    target->DrawBackground(&status, 0x00FFFFFFu);
    LNullTaskContext task;
    DrawGroupScope translation;
    DrawTarget* moved = translation.BeginTranslate(target, -originX, -originY);
    for (Element* element = layer->elements; element && status == kTaskDone; element = element->next) {
        if (!tool->IsForElement(element))
            continue;
        element->Draw(&status, &task, moved ? moved : target, nullptr);
        if (!multi)
            break;
    }
    translation.End();
    LImage* drawn = target->GetImage();
    bool done = false;
    if (status == kTaskDone && drawn && drawn->IsValid()) {
        output.Create(kPixelFormatBGRA32, width, height);
        done = output.IsValid() && output.Fill(0x00FFFFFFu) == kTaskDone &&
               LImage::CopyRect(*drawn, output, 0, 0, 0, 0, width, height) == kTaskDone;
        if (!done)
            output.Free();
    }
    DestroyDrawTarget(target);
    return done;
}

bool Project::DeleteSelectedElement(UndoActionGroup* undo)
{
    if (!editTool)
        return false;
    for (Layer* layer = layers; layer; layer = layer->next) {
        Element* element = FindToolElement(layer, editTool);
        if (!element)
            continue;
        const int32_t position = IndexOfLayer(layer);
        if (!element->next && layer->elements == element && RemoveLayer(layer, false)) {
            if (undo)
                undo->Add(new (std::nothrow) LayerDeletionAction(layer, this, position));
            else
                delete layer; // nothing can bring it back
        } else {
            DeleteGivenElement(element, undo);
            if (!CompareWideStrings(layer->name, L"Background Image")) {
                wchar_t name[kLayerNameSize];
                std::swprintf(name, kLayerNameSize, L"Layer %d", static_cast<int>(nextLayerNumber++));
                CopyToBufferW(layer->name, name, kLayerNameSize);
            }
        }
        InvalidateComposite();
        return true;
    }
    return false;
}

bool Project::ApplyEditTool(Tool* tool, Layer* layer, bool record, UndoActionGroup* undo)
{
    Element* element = IndexOfLayer(layer) < 0 ? nullptr : FindToolElement(layer, tool);
    if (!element || !element->ApplyEditTool(tool, record, undo))
        return false;
    element->cacheHandle.Invalidate();
    layer->cacheHandle.Invalidate();
    InvalidateComposite();
    history.RequestRecoveryCopy();
    return true;
}

bool Project::RequestToolElementRenders(Layer* layer, const Tool* tool)
{
    if (IndexOfLayer(layer) < 0 || !tool)
        return false;
    bool requested = false;
    for (Element* element = layer->elements; element; element = element->next) {
        if (tool->IsForElement(element) && !element->cacheHandle.IsReady()) {
            element->RequestCacheRender();
            requested = true;
        }
    }
    return requested;
}

EditablePath* Project::ConvertToolElement(const Layer* layer, const Tool* tool, float* strokeWidth,
                                          uint32_t* strokeColour) const
{
    const Element* element = IndexOfLayer(layer) < 0 ? nullptr : FindToolElement(layer, tool);
    return element ? element->ConvertToPath(width, height, strokeWidth, strokeColour) : nullptr;
}
