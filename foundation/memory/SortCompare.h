#pragma once
// CompareForSort: a C comparison (as qsort and LList::Sort take it) over an array of pointers to
// records, built from a predicate that tells whether one record comes first.

// Receives two pointers to Record* entries; 1 when comesFirst(*a, *b) holds, otherwise -1 (never 0).
template <typename Record, bool (*comesFirst)(const Record& a, const Record& b)>
int CompareForSort(const void* a, const void* b)
{
    const Record& first = **static_cast<const Record* const*>(a);
    const Record& second = **static_cast<const Record* const*>(b);
    return comesFirst(first, second) ? 1 : -1;
}

// Three-way comparison of two signed 32-bit integers given by pointer (qsort order ascending): 0 when
// equal, 1 when a is greater, -1 when a is smaller.
int CompareInt(const void* a, const void* b);
// CompareInt with the operands swapped, for lists sorted largest first.
int CompareIntDescending(const void* a, const void* b);
// LList::Sort comparison of nodes whose link is followed by a terminated narrow text: the texts are
// compared as unsigned bytes; 1 when a's text sorts after b's, -1 before it, 0 for equal texts (a sort
// needs equal records to compare equal).
int CompareTextNodes(const void* a, const void* b);
