#pragma once
// Small routines that the SVG import, the property commands and tracing share: a node of a list by
// index, blanks taken out of a text, a node of a list of texts and an array of pointers that knows its
// length.
#include "foundation/memory/LList.h"
#include "foundation/text/LString.h"

#include <cstdint>

// The node reached by following the links index times from the list's first node; null when the list
// has fewer than index + 1 nodes.
LListNode* ListNodeAt(const LList& list, uint32_t index);

// Copies every character of source above U+0020 to destination, in order, and ends it with U+0000.
// destination holds at least as many units as source, terminator included; source and destination
// may be the same buffer.
void StripBlanks(const wchar_t* source, wchar_t* destination);

// One text of a list of texts, linked through next; the node does not own its successor.
struct StringListNode {
    StringListNode* next = nullptr;
    LString text;

    // An unlinked node holding a copy of the text (null as empty).
    explicit StringListNode(const wchar_t* value);
};

// An array of count pointer slots, all null, behind a count word: the result (also written to out) is
// the address of the first slot. Null when count is 2^30 or more or the block cannot be had.
void** AllocCountedPointerArray(uint32_t count, void*** out);
// The count an array of AllocCountedPointerArray was made with; 0 for null.
uint32_t CountedPointerArrayCount(void* const* slots);
// Frees the array (not what its slots point to); null does nothing.
void FreeCountedPointerArray(void** slots);
