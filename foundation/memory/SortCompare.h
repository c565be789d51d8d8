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
