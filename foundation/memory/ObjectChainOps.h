#pragma once
// Sorted insertion and removal at an iterator for chains whose link is a later field of the node (the
// helpers of LObjectChain.h take the link the same way, as a member pointer).
#include "foundation/memory/LObjectChain.h"

#include <cstdint>

// Keeps the chain in ascending order of the nodes' keys: the node becomes the head when the chain is
// empty or its first key is greater; otherwise it goes after the last node whose key is less than or
// equal to its own (equal keys keep their order of insertion).
template <typename Node>
void InsertObjectSorted(Node* node, Node*& head, Node* Node::*link, int32_t Node::*key)
{
    if (!node)
        return;
    if (!head || head->*key > node->*key) {
        node->*link = head;
        head = node;
        return;
    }
    Node* after = head;
    while (after->*link && (after->*link)->*key <= node->*key)
        after = after->*link;
    node->*link = after->*link;
    after->*link = node;
}

// Takes the node at the iterator (null at the end) and moves the iterator on; the node is unlinked from
// the chain and returned, or null when it is not in the chain (the iterator has moved all the same).
template <typename Node>
Node* UnlinkObjectAtIterator(Node*& iterator, Node*& head, Node* Node::*link)
{
    Node* node = iterator;
    if (!node)
        return nullptr;
    iterator = node->*link;
    for (Node** slot = &head; *slot; slot = &((*slot)->*link)) {
        if (*slot == node) {
            *slot = node->*link;
            node->*link = nullptr;
            return node;
        }
    }
    return nullptr;
}

// Unlinks the chain's first node and deletes it through its virtual destructor; nothing for a missing
// holder or an empty chain.
template <typename Node>
void PopAndDeleteFirstObject(Node** holder, Node* Node::*link)
{
    if (!holder || !*holder)
        return;
    Node* first = *holder;
    *holder = first->*link;
    delete first;
}
