#include "ui/window/OwnedWindowNodes.h"

#include "ui/window/LDialog.h"
#include "ui/window/LWindow.h"

#include <new>

namespace {

template <typename Node, typename Held>
Node* LinkAtHead(LOwnedNode*& listHead, Held* held)
{
    Node* entry = new (std::nothrow) Node(held);
    if (!entry)
        return nullptr;
    entry->next = listHead;
    listHead = entry;
    return entry;
}

} // namespace

LOwnedWindowNode::~LOwnedWindowNode()
{
    delete window;
}

LOwnedWindowNode* LOwnedWindowNode::AddToWindow(LOwnedNode*& listHead, LWindow* held)
{
    return LinkAtHead<LOwnedWindowNode>(listHead, held);
}

LOwnedDialogNode::~LOwnedDialogNode()
{
    delete dialog;
}

LOwnedDialogNode* LOwnedDialogNode::AddToWindow(LOwnedNode*& listHead, LDialog* held)
{
    return LinkAtHead<LOwnedDialogNode>(listHead, held);
}
