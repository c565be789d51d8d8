// Project operations on elements and groups, each recorded as one undo step.
#include "document/elements/Element.h"
#include "document/elements/ElementGroup.h"
#include "document/project/ElementActions.h"
#include "document/project/ElementTransferAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "foundation/text/TextHelpers.h"

#include <new>

namespace {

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
        if (undo) {
            if (history.IndexOf(undo) == history.GetCount())
                history.Record(undo, false, false);
            undo->Add(action);
        } else {
            history.Record(action, false, false);
        }
    }
    InvalidateComposite();
    layer->AppendElement(element);
    Tool* tool = createTool ? element->CreateEditTool() : nullptr;
    history.RequestRecoveryCopy();
    return tool;
}

void Project::AddElements(Element* chain, Layer* layer)
{
    if (!chain || IndexOfLayer(layer) < 0)
        return;
    UndoActionGroup* group = new (std::nothrow) UndoActionGroup(L"Add New Elements");
    Element* predecessor = layer->GetLastElement();
    while (Element* element = chain) {
        chain = element->next;
        element->next = nullptr;
        element->SetUndoList(&history);
        if (group)
            group->Add(new (std::nothrow) ElementCreationAction(element, layer, predecessor));
        layer->AppendElement(element);
        predecessor = element;
    }
    history.Record(group, true, false);
    InvalidateComposite();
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
    if (undo) {
        if (history.IndexOf(undo) == history.GetCount())
            history.Record(undo, false, false);
        undo->Add(action);
    } else {
        history.Record(action, false, false);
    }
    InvalidateComposite();
    layer->InsertElementAfter(element, predecessor);
    layer->cacheHandle.Invalidate();
    history.RequestRecoveryCopy();
}

bool Project::DeleteElement(Element* element, UndoActionGroup* undo)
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
