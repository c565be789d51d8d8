#pragma once
// LList: intrusive singly linked list {head, tail}. A node is any record whose first field is its
// next pointer (derive from LListNode). The list owns its nodes: FreeAll frees them when they own
// nothing else; lists whose nodes own more free each node's contents first.
// Lists that keep only a head pointer follow the same node rule; a null tail is always allowed,
// and a null head is an empty list that every operation accepts.
#include <cstddef>
#include <cstdint>

class LString;

struct LListNode {
    LListNode* next;
};

class LList {
public:
    LListNode* head = nullptr;
    LListNode* tail = nullptr;

    // Clears the node's link and links it after the last node; it becomes the tail.
    void Append(LListNode* node);
    uint32_t GetCount() const;
    // Node at a 0-based index, or null past the end.
    LListNode* GetAt(uint32_t index) const;
    // The tail, found by walking when the list keeps none.
    LListNode* GetLast() const;
    // Takes the node under the cursor out of the list, fixing head and tail; the cursor moves to the
    // next node. Returns the node, or null when the cursor is null or not on a node of this list.
    LListNode* RemoveAtCursor(LListNode*& cursor);
    // Frees every node with the library's free function; head and tail become null.
    void FreeAll();
    // Unlinks and frees the first node, when there is one.
    void FreeFirst();
    // Unlinks and returns the last node, or null for an empty list.
    LListNode* RemoveLast();
    // Moves a cursor to the next node; true while a node remains.
    static bool Advance(LListNode*& cursor);
    // Links node before another: at the head when before is null or the head, at the end when
    // before is not in the list.
    void InsertBefore(LListNode* node, LListNode* before);

    // Key readers of the sorted inserts.
    using TextKey = const LString& (*)(const LListNode* node);
    using IntKey = int32_t (*)(const LListNode* node);
    // Inserts into a list kept in ascending ordinal order of a text key; a new node goes after the
    // nodes with an equal key.
    void InsertSortedByText(LListNode* node, TextKey key);
    // The same with a signed 32-bit key; equal keys keep insertion order.
    void InsertSortedByInt(LListNode* node, IntKey key);

    // The C runtime's quicksort comparison over the elements of an array of node pointers, that is
    // it receives two pointers to LListNode* entries.
    using Compare = int (*)(const void* a, const void* b);
    // Sorts the nodes with compare and relinks them. A list of 0 or 1 nodes is left as it is; false
    // when the pointer array cannot be allocated (the list is then unchanged).
    bool Sort(Compare compare);
    // Frees this list's nodes and fills it with copies of other's nodes of nodeSize bytes each
    // (payload copied as it is). A node that cannot be allocated is left out and the copy goes on.
    // other may not be this list.
    void CopyFrom(const LList& other, size_t nodeSize);
};

// Takes the node under the cursor out of a head-only list; the cursor moves to the next node.
// Returns the node, or null when the cursor is null or not on a node of the list.
LListNode* UnlinkNodeAtIterator(LListNode*& head, LListNode*& cursor);
