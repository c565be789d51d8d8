#pragma once
// The lists a brush-file import builds while it reads: each node is a record from LMalloc linked
// through a field of its own, and owns one or two further blocks from LMalloc (the brush's pixels,
// and for some formats its name). The frees take the link and the owned blocks as member pointers, so
// any such record goes through them.
#include "foundation/memory/LMemory.h"

// Frees a list whose nodes own two blocks: for each node the head moves on to the next node, both
// blocks are freed (a null block is skipped), then the node. The head ends null.
template <typename Node, typename First, typename Second>
void FreeBrushImportList(Node*& head, Node* Node::*link, First* Node::*first, Second* Node::*second)
{
    while (Node* node = head) {
        head = node->*link;
        LFree(node->*first);
        LFree(node->*second);
        LFree(node);
    }
}

// The same for nodes that own one block.
template <typename Node, typename Block>
void FreeBrushImportBlockList(Node*& head, Node* Node::*link, Block* Node::*block)
{
    while (Node* node = head) {
        head = node->*link;
        LFree(node->*block);
        LFree(node);
    }
}
