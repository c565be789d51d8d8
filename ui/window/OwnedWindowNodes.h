#pragma once
// Entries of a window's owned-object list (LWindow::OwnedObjects) that hold a child window object or
// a dialog object: deleting the entry, as the window does when it is deleted, deletes that object.
#include "foundation/memory/LOwnership.h"

class LDialog;
class LWindow;

class LOwnedWindowNode : public LOwnedNode {
public:
    LWindow* window = nullptr;

    explicit LOwnedWindowNode(LWindow* held) : window(held) {}
    ~LOwnedWindowNode() override;

    // Links a new entry holding the window object at the head of the list. Null when the entry cannot
    // be allocated; the window object then stays with the caller.
    static LOwnedWindowNode* AddToWindow(LOwnedNode*& listHead, LWindow* held);
};

class LOwnedDialogNode : public LOwnedNode {
public:
    LDialog* dialog = nullptr;

    explicit LOwnedDialogNode(LDialog* held) : dialog(held) {}
    ~LOwnedDialogNode() override;

    // As LOwnedWindowNode::AddToWindow, for a dialog object.
    static LOwnedDialogNode* AddToWindow(LOwnedNode*& listHead, LDialog* held);
};
