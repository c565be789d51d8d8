// Layer operations over edit tools: the background's tool, the tools of every element, the backdrop of
// a tool's element, and the clean-up of empty text elements.
#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/ElementActions.h"
#include "document/project/Layer.h"

#include <algorithm>
#include <new>

Tool* Layer::CreateBackgroundTool()
{
    for (Element* element = elements; element; element = element->next) {
        if (element->IsCanvasBackground())
            return element->CreateEditTool();
    }
    return nullptr;
}

void Layer::CreateEditTools(std::vector<Tool*>& sorted)
{
    int32_t index = 0;
    for (Element* element = elements; element; element = element->next, ++index) {
        if (!element->visible)
            continue;
        Tool* tool = element->CreateEditTool();
        if (!tool)
            continue;
        tool->stackIndex = index;
        tool->opacity = opacity;
        const auto place = std::upper_bound(sorted.begin(), sorted.end(), index,
                                            [](int32_t value, const Tool* item) { return value < item->stackIndex; });
        sorted.insert(place, tool);
    }
}

bool Layer::DeleteEmptyTextElements(UndoActionGroup*& group)
{
    bool removed = false;
    Element* element = elements;
    while (element) {
        Element* following = element->next;
        const ElementTypeId typeId = element->GetTypeId();
        if ((typeId == ElementTypeId::RichText || typeId == ElementTypeId::CurvedText) && element->IsEmptyText()) {
            Element* predecessor = nullptr;
            RemoveElement(element, &predecessor);
            removed = true;
            if (!group)
                group = new (std::nothrow) UndoActionGroup(L"Add Text element");
            UndoAction* action = group ? new (std::nothrow) ElementDeletionAction(element, this, predecessor) : nullptr;
            if (action)
                group->Add(action);
            else
                delete element; // out of the layer and held by no action
        }
        element = following;
    }
    if (removed)
        cacheHandle.Invalidate();
    return removed;
}

bool Layer::CopyToolElementBackdrop(const Tool* tool, LImage& output)
{
    if (!tool)
        return false;
    for (Element* element = elements; element; element = element->next) {
        if (tool->IsForElement(element))
            return element->CopyBackdrop(output);
    }
    return false;
}
