#pragma once
// Chains whose link is not the first word of the node: polymorphic records (the first field is the
// virtual table) or records that keep the link in a later field. Each helper takes the link field
// as a member pointer, e.g. CountObjectChain(head, &Element::next).
#include "foundation/memory/LMemory.h"

#include <cstdint>

// Number of nodes of the chain.
template <typename Node>
uint32_t CountObjectChain(const Node* head, Node* Node::*link)
{
    uint32_t count = 0;
    for (const Node* walk = head; walk; walk = walk->*link)
        ++count;
    return count;
}

// Deletes every node through its (virtual) destructor; head becomes null.
template <typename Node>
void DeleteObjectChain(Node*& head, Node* Node::*link)
{
    while (Node* node = head) {
        head = node->*link;
        delete node;
    }
}

// Frees every node of a chain of plain records with the library's free function; head becomes null.
template <typename Node>
void FreeObjectChain(Node*& head, Node* Node::*link)
{
    while (Node* node = head) {
        head = node->*link;
        LFree(node);
    }
}

// Moves an iterator to the next node; false when it was already at the end or reaches it.
template <typename Node>
bool AdvanceObjectChainIterator(Node*& iterator, Node* Node::*link)
{
    if (iterator)
        iterator = iterator->*link;
    return iterator != nullptr;
}

// Unlinks and returns the last node, or null for an empty chain.
template <typename Node>
Node* RemoveLastInChain(Node*& head, Node* Node::*link)
{
    if (!head)
        return nullptr;
    Node** slot = &head;
    while ((*slot)->*link)
        slot = &((*slot)->*link);
    Node* last = *slot;
    *slot = nullptr;
    return last;
}

// Links node at the end of a head-only chain; the node's own link is cleared first.
template <typename Node>
void AppendLinkedNode(Node*& head, Node* node, Node* Node::*link)
{
    node->*link = nullptr;
    Node** slot = &head;
    while (*slot)
        slot = &((*slot)->*link);
    *slot = node;
}

// Frees a list whose nodes own more than themselves: unlinks the head node, moves the head to the
// next node, destroys the node's contents with destroyContents, frees the node; until the head is
// null.
template <typename Node>
void FreeOwningList(Node*& head, Node* Node::*link, void (*destroyContents)(Node* node))
{
    while (Node* node = head) {
        head = node->*link;
        if (destroyContents)
            destroyContents(node);
        LFree(node);
    }
}
