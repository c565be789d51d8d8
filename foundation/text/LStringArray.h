#pragma once
// LStringArray: an array of owned wide texts {items, count, capacity}; LStringArrayA is its narrow
// twin for byte strings. The pointer block always has one slot more than the capacity and
// items[count] is null, so items can be handed on as a null-terminated list of texts.
// The first block holds 256 pointers (capacity 255); a full array grows to 8 x capacity + 8
// pointers. A failed growth leaves the array as it was and the add returns null.
#include <cstdint>

class LString;

template <typename Char>
class LTextArray {
public:
    Char** items = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;

    LTextArray();
    LTextArray(const LTextArray&) = delete;
    LTextArray& operator=(const LTextArray&) = delete;
    ~LTextArray();

    uint32_t GetCount() const { return count; }
    // The text at index, or null at or past the count.
    const Char* GetAt(uint32_t index) const { return index < count ? items[index] : nullptr; }

    // Replaces the text at index with a copy (null counts as ""); an index at or past the count does
    // nothing. False when nothing was replaced.
    bool SetAt(uint32_t index, const Char* text);
    // Frees the text at index, moves the later ones down and clears the slot after the last.
    void RemoveAt(uint32_t index);
    // First index whose text equals text (ordinal), or -1.
    int IndexOf(const Char* text) const;
    // Frees every text; count 0 and items[0] null, the block kept.
    void DeleteAll();

protected:
    // Appends a copy of text (null counts as "") and returns the copy, or null.
    Char* AddCopyOf(const Char* text);
};

class LStringArray : public LTextArray<wchar_t> {
public:
    wchar_t* AddCopy(const wchar_t* text) { return AddCopyOf(text); }
    wchar_t* AddCopy(const LString& text);
};

class LStringArrayA : public LTextArray<char> {
public:
    char* AddCopyA(const char* text) { return AddCopyOf(text); }
};
