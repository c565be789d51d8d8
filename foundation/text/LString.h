// LString: the program's growable wide (UTF-16) string.
//
// Layout {characters, length, capacity} is fixed: code that lays strings out in records relies on it.
// characters is null for a string that never held text; a null block reads as "" everywhere. When the
// block exists, characters[length] is 0 after every operation (except while an LStringWriter appends)
// and length < capacity. Growth by appending adds the whole need to the old capacity, at least 260 units,
// so repeated appends reallocate only a logarithmic number of times. Allocation failure never stops
// the program: the operation reports false or leaves the string unchanged, as each one states.
#pragma once

#include <cstdint>

class LByteString;

class LString {
public:
    wchar_t* characters = nullptr;
    uint32_t length = 0;
    uint32_t capacity = 0; // units in the block, terminator slot included

    LString() = default;
    // Copy of a zero-terminated text in a block of exactly length + 1 (null text: empty, null block).
    LString(const wchar_t* text);
    // The substring (start, count) of text, as AssignMid.
    LString(const wchar_t* text, int start, int count);
    // Empty string with room for n units; n <= 0 or a failed allocation gives a null block.
    explicit LString(int n);
    LString(const LString& other);
    LString(LString&& other) noexcept;
    LString& operator=(const LString& other);
    LString& operator=(LString&& other) noexcept;
    ~LString();

    // The text, "" for a null block.
    const wchar_t* Text() const { return characters ? characters : L""; }
    bool IsEmpty() const { return !characters || characters[0] == 0; }

    // Replaces the content with a copy in an exact-size block. Null text empties the string (null block).
    bool Assign(const wchar_t* text);
    // As above; a source without block leaves this string with its block freed.
    bool Assign(const LString& other);
    // Copies at most maxUnits units of text into a block reserved for that length + 1 and takes the
    // length from the terminator.
    bool AssignBounded(const wchar_t* text, uint32_t maxUnits = 0xFFFFFFFFu);
    // Writes the substring (start, count) of this string into target.
    void Mid(LString& target, int start, int count) const;
    // Sets this string to the substring (start, count) of text: min(count, length - start) units in an
    // exact-size block when start < length and count > 0, else empty with a null block.
    void AssignMid(const wchar_t* text, int start, int count);
    // Sets this string to the text before the first delimiter (or the whole text); returns units taken.
    int AssignUntil(const wchar_t* text, wchar_t delimiter);
    // Empties the string, keeping its block, and appends text.
    void SetText(const wchar_t* text);
    // Sets the string from zero-terminated UTF-8; empty or invalid input empties it (block kept).
    // False when the block could not be had (string unchanged).
    bool AssignUtf8(const char* utf8);
    // The bytes of a byte string decoded as UTF-8 or as the ANSI code page.
    bool AssignUtf8Bytes(const LByteString& bytes);
    bool AssignAnsiBytes(const LByteString& bytes);

    int Find(const wchar_t* text) const;
    int FindChar(wchar_t unit) const;
    int ReverseFind(wchar_t unit) const;
    bool Equals(const LString& other) const;
    bool EqualsText(const wchar_t* text) const;

    // Appends and returns the new length; a failed growth leaves the string unchanged.
    uint32_t Append(const wchar_t* text);
    uint32_t Append(const LString& other);
    uint32_t AppendChar(wchar_t unit);
    // Appends count units from memory (they may contain zeros).
    uint32_t AppendUnits(const wchar_t* units, uint32_t count);
    // Puts text in front of the content.
    void Prepend(const wchar_t* text);
    // Replaces every occurrence of find by replacement, scanning on after each inserted replacement.
    void Replace(const wchar_t* find, const wchar_t* replacement);
    // Removes every occurrence of text, matched without regard to case.
    void RemoveNoCase(const wchar_t* text);
    void MakeLower();
    void TrimLeadingSpaces();
    void TrimTrailingSpaces();
    void TrimLeadingWhitespace();
    void TrimTrailingWhitespace();
    void TrimTrailingControls();
    // Recomputes length from the terminator after the block was written directly.
    void SyncLength();
    // Makes the capacity at least n units; false (string unchanged) when the block cannot be had.
    bool Reserve(uint32_t n);
    // Hands block, length and capacity to target (whose old block is freed); this string becomes empty
    // with a null block.
    void MoveTo(LString& target);
    // Frees the block: empty with a null block.
    void Free();

    // printf-style formatting with the program's formatter (defined with the formatter): Format
    // appends to the content, SetFormatted replaces it; both return the new length.
    uint32_t Format(const wchar_t* format, ...);
    uint32_t SetFormatted(const wchar_t* format, ...);

private:
    void AfterTrim(uint32_t oldLength);
};
