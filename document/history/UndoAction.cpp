#include "document/history/UndoAction.h"

#include "foundation/memory/LArray.h"
#include "foundation/text/TextHelpers.h"

UndoActionGroup::UndoActionGroup(const wchar_t* groupName)
{
    CopyToBufferW(name, groupName, kUndoNameSize);
}

UndoActionGroup::~UndoActionGroup()
{
    while (head) {
        UndoAction* action = head;
        head = action->next;
        delete action;
    }
}

void UndoActionGroup::Undo()
{
    for (UndoAction* action = head; action; action = action->next)
        action->Undo();
}

void UndoActionGroup::Redo()
{
    // The chain runs newest first; the children are re-applied from its tail through an array of
    // them, or, when the array cannot be had, by walking to each child in turn.
    uint32_t count = 0;
    for (UndoAction* action = head; action; action = action->next)
        ++count;
    LArray<UndoAction*> children;
    if (children.SetCount(count)) {
        uint32_t i = 0;
        for (UndoAction* action = head; action && i < count; action = action->next)
            children[i++] = action;
        while (i > 0)
            children[--i]->Redo();
        return;
    }
    for (uint32_t remaining = count; remaining > 0; --remaining) {
        UndoAction* action = head;
        for (uint32_t step = 1; step < remaining; ++step)
            action = action->next;
        action->Redo();
    }
}

void UndoActionGroup::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, name, kUndoNameSize);
}

void UndoActionGroup::Add(UndoAction* action)
{
    if (!action)
        return;
    DiscardRedo();
    action->next = head;
    head = action;
}

UndoList::UndoList() : UndoActionGroup(L"")
{}

uint32_t UndoList::GetCount() const
{
    uint32_t count = 0;
    for (const UndoAction* action = head; action; action = action->next)
        ++count;
    return count;
}

UndoAction* UndoList::GetAt(uint32_t index) const
{
    UndoAction* action = head;
    for (uint32_t i = 0; action && i < index; ++i)
        action = action->next;
    return action;
}

uint32_t UndoList::IndexOf(const UndoAction* action) const
{
    uint32_t index = 0;
    for (const UndoAction* walk = head; walk; walk = walk->next, ++index) {
        if (walk == action)
            return index;
    }
    return index;
}

void UndoList::Undo()
{
    const uint32_t position = undoneCount;
    UndoAction* action = GetAt(position);
    if (!action)
        return;
    action->Undo();
    // Read again: the action's Undo may have made its owner adjust the list and the count.
    ++undoneCount;
}

void UndoList::Redo()
{
    if (undoneCount == 0)
        return;
    --undoneCount;
    if (UndoAction* action = GetAt(undoneCount))
        action->Redo();
}

void UndoList::DiscardRedo()
{
    DeleteUndoChain(DetachRedo());
}

UndoAction* UndoList::DetachRedo()
{
    UndoAction* chain = nullptr;
    UndoAction* last = nullptr;
    for (uint32_t i = 0; i < undoneCount && head; ++i) {
        UndoAction* action = head;
        head = action->next;
        action->next = nullptr;
        if (last)
            last->next = action;
        else
            chain = action;
        last = action;
    }
    undoneCount = 0;
    return chain;
}

void DeleteUndoChain(UndoAction* chain)
{
    while (UndoAction* action = chain) {
        chain = action->next;
        delete action;
    }
}
