#include "foundation/text/LString.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

#include "foundation/text/LByteString.h"
#include "foundation/text/StringStorage.h"
#include "foundation/text/TextHelpers.h"

namespace ss = string_storage;

namespace {

uint32_t TextLength(const wchar_t* text)
{
    return text ? static_cast<uint32_t>(std::wcslen(text)) : 0;
}

// Sets s to the substring (start, count) of the first sourceLength units of source.
void AssignSubstring(LString& s, const wchar_t* source, uint32_t sourceLength, int start, int count)
{
    if (start >= 0 && static_cast<uint32_t>(start) < sourceLength && count > 0) {
        uint32_t available = sourceLength - static_cast<uint32_t>(start);
        uint32_t take = static_cast<uint32_t>(count) < available ? static_cast<uint32_t>(count) : available;
        if (ss::AssignExact<wchar_t>(s, source + start, take))
            return;
    }
    s.Free();
}

using FindFunction = const wchar_t* (*)(const wchar_t* text, const wchar_t* find);

const wchar_t* FindOrdinal(const wchar_t* text, const wchar_t* find)
{
    return std::wcsstr(text, find);
}

// Replaces every occurrence of find (as found by search) by replacement. The search goes on after each
// occurrence, so a replacement that contains find is not replaced again. The new text is built once in
// an exact-size block, so many occurrences cost one pass, not one reallocation each.
void ReplaceAll(LString& s, const wchar_t* find, const wchar_t* replacement, FindFunction search)
{
    if (!s.characters || !find || !*find)
        return;
    uint32_t findLength = TextLength(find);
    uint32_t replacementLength = TextLength(replacement);
    uint64_t occurrences = 0;
    for (const wchar_t* at = search(s.characters, find); at; at = search(at + findLength, find))
        ++occurrences;
    if (occurrences == 0)
        return;
    int64_t newLength = static_cast<int64_t>(s.length) +
                        static_cast<int64_t>(occurrences) * (static_cast<int64_t>(replacementLength) - findLength);
    wchar_t* block = ss::AllocateUnits<wchar_t>(static_cast<uint64_t>(newLength) + 1);
    if (!block)
        return;
    wchar_t* out = block;
    const wchar_t* from = s.characters;
    for (const wchar_t* at = search(from, find); at; at = search(from, find)) {
        size_t before = static_cast<size_t>(at - from);
        std::wmemcpy(out, from, before);
        out += before;
        if (replacementLength)
            std::wmemcpy(out, replacement, replacementLength);
        out += replacementLength;
        from = at + findLength;
    }
    size_t rest = static_cast<size_t>(s.characters + s.length - from);
    std::wmemcpy(out, from, rest);
    out[rest] = 0;
    LFree(s.characters);
    s.characters = block;
    s.length = static_cast<uint32_t>(newLength);
    s.capacity = static_cast<uint32_t>(newLength) + 1;
}

} // namespace

LString::LString(const wchar_t* text)
{
    if (text)
        ss::AssignExact<wchar_t>(*this, text, TextLength(text));
}

LString::LString(const wchar_t* text, int start, int count)
{
    AssignMid(text, start, count);
}

LString::LString(int n)
{
    if (n > 0) {
        characters = ss::AllocateUnits<wchar_t>(static_cast<uint32_t>(n));
        if (characters) {
            characters[0] = 0;
            capacity = static_cast<uint32_t>(n);
        }
    }
}

LString::LString(const LString& other)
{
    if (other.characters)
        ss::AssignExact<wchar_t>(*this, other.characters, other.length);
}

LString::LString(LString&& other) noexcept
{
    ss::MoveTo(other, *this);
}

LString& LString::operator=(const LString& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

LString& LString::operator=(LString&& other) noexcept
{
    ss::MoveTo(other, *this);
    return *this;
}

LString::~LString()
{
    LFree(characters);
}

bool LString::Assign(const wchar_t* text)
{
    if (!text) {
        Free();
        return true;
    }
    return ss::AssignExact<wchar_t>(*this, text, TextLength(text));
}

bool LString::Assign(const LString& other)
{
    if (!other.characters) {
        Free();
        return true;
    }
    if (this == &other)
        return true;
    return ss::AssignExact<wchar_t>(*this, other.characters, other.length);
}

bool LString::AssignBounded(const wchar_t* text, uint32_t maxUnits)
{
    uint32_t count = 0;
    if (text)
        while (count < maxUnits && text[count])
            ++count;
    if (characters && text >= characters && text < characters + capacity) {
        LString copy;
        if (!ss::AssignExact<wchar_t>(copy, text, count))
            return false;
        copy.MoveTo(*this);
        return true;
    }
    if (!Reserve(count + 1))
        return false;
    if (count)
        std::wmemcpy(characters, text, count);
    characters[count] = 0;
    SyncLength();
    return true;
}

void LString::Mid(LString& target, int start, int count) const
{
    AssignSubstring(target, characters, length, start, count);
}

void LString::AssignMid(const wchar_t* text, int start, int count)
{
    AssignSubstring(*this, text, TextLength(text), start, count);
}

int LString::AssignUntil(const wchar_t* text, wchar_t delimiter)
{
    uint32_t textLength = TextLength(text);
    uint32_t taken = 0;
    while (taken < textLength && text[taken] != delimiter)
        ++taken;
    AssignSubstring(*this, text, textLength, 0, static_cast<int>(taken));
    return static_cast<int>(taken);
}

void LString::SetText(const wchar_t* text)
{
    if (text && characters && text >= characters && text < characters + capacity) {
        // The text lies in this string's block, which emptying would overwrite.
        LString copy(text);
        SetText(copy.Text());
        return;
    }
    if (characters) {
        characters[0] = 0;
        length = 0;
    }
    Append(text);
}

bool LString::AssignUtf8(const char* utf8)
{
    if (!utf8)
        utf8 = "";
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (size <= 1) {
        if (characters)
            characters[0] = 0;
        length = 0;
        return true;
    }
    if (!Reserve(static_cast<uint32_t>(size)))
        return false;
    int written = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, characters, static_cast<int>(capacity));
    length = written > 0 ? static_cast<uint32_t>(written - 1) : 0;
    characters[length] = 0;
    return true;
}

namespace {

bool AssignDecodedBytes(LString& s, const LByteString& bytes, UINT codePage)
{
    if (!bytes.characters || bytes.length == 0) {
        if (s.characters)
            s.characters[0] = 0;
        s.length = 0;
        return true;
    }
    // A byte never decodes to more than one UTF-16 unit, so length + 1 units always suffice.
    LString decoded;
    if (!ss::Reserve<wchar_t>(decoded, bytes.length + 1))
        return false;
    int written = MultiByteToWideChar(codePage, 0, bytes.characters, static_cast<int>(bytes.length), decoded.characters,
                                      static_cast<int>(bytes.length));
    decoded.characters[written > 0 ? written : 0] = 0;
    decoded.SyncLength();
    decoded.MoveTo(s);
    return true;
}

} // namespace

bool LString::AssignUtf8Bytes(const LByteString& bytes)
{
    return AssignDecodedBytes(*this, bytes, CP_UTF8);
}

bool LString::AssignAnsiBytes(const LByteString& bytes)
{
    return AssignDecodedBytes(*this, bytes, CP_ACP);
}

int LString::Find(const wchar_t* text) const
{
    if (!characters || !text)
        return -1;
    const wchar_t* at = std::wcsstr(characters, text);
    return at ? static_cast<int>(at - characters) : -1;
}

int LString::FindChar(wchar_t unit) const
{
    if (!characters)
        return -1;
    const wchar_t* at = std::wmemchr(characters, unit, length);
    return at ? static_cast<int>(at - characters) : -1;
}

int LString::ReverseFind(wchar_t unit) const
{
    if (!characters)
        return -1;
    for (uint32_t i = length; i > 0; --i)
        if (characters[i - 1] == unit)
            return static_cast<int>(i - 1);
    return -1;
}

bool LString::Equals(const LString& other) const
{
    return length == other.length && (length == 0 || std::wmemcmp(characters, other.characters, length) == 0);
}

bool LString::EqualsText(const wchar_t* text) const
{
    if (!text)
        text = L"";
    return TextLength(text) == length && (length == 0 || std::wmemcmp(characters, text, length) == 0);
}

uint32_t LString::Append(const wchar_t* text)
{
    return ss::Append<wchar_t>(*this, text ? text : L"", TextLength(text));
}

uint32_t LString::Append(const LString& other)
{
    if (this == &other) {
        LString copy(other);
        return ss::Append<wchar_t>(*this, copy.Text(), copy.length);
    }
    return ss::Append<wchar_t>(*this, other.Text(), other.length);
}

uint32_t LString::AppendChar(wchar_t unit)
{
    return ss::Append<wchar_t>(*this, &unit, 1);
}

uint32_t LString::AppendUnits(const wchar_t* units, uint32_t count)
{
    return ss::Append<wchar_t>(*this, units, count);
}

void LString::Prepend(const wchar_t* text)
{
    if (text)
        ss::Prepend<wchar_t>(*this, text, TextLength(text));
}

void LString::Replace(const wchar_t* find, const wchar_t* replacement)
{
    ReplaceAll(*this, find, replacement, FindOrdinal);
}

void LString::RemoveNoCase(const wchar_t* text)
{
    ReplaceAll(*this, text, L"", FindNoCaseW);
}

void LString::MakeLower()
{
    for (uint32_t i = 0; i < length; ++i)
        characters[i] = static_cast<wchar_t>(std::towlower(characters[i]));
}

void LString::AfterTrim(uint32_t)
{
    SyncLength();
}

void LString::TrimLeadingSpaces()
{
    if (characters) {
        TrimLeadingSpacesW(characters);
        AfterTrim(length);
    }
}

void LString::TrimTrailingSpaces()
{
    if (characters) {
        TrimTrailingSpacesW(characters);
        AfterTrim(length);
    }
}

void LString::TrimLeadingWhitespace()
{
    if (characters) {
        TrimLeadingWhitespaceW(characters);
        AfterTrim(length);
    }
}

void LString::TrimTrailingWhitespace()
{
    if (characters) {
        TrimTrailingWhitespaceW(characters);
        AfterTrim(length);
    }
}

void LString::TrimTrailingControls()
{
    if (!characters)
        return;
    uint32_t end = TextLength(characters);
    while (end > 0 && characters[end - 1] < 32)
        --end;
    characters[end] = 0;
    AfterTrim(length);
}

void LString::SyncLength()
{
    if (!characters) {
        length = 0;
        return;
    }
    // Never read past the block, even when the writer forgot the terminator.
    length = static_cast<uint32_t>(wcsnlen(characters, capacity));
    if (length == capacity) {
        length = capacity - 1;
        characters[length] = 0;
    }
}

bool LString::Reserve(uint32_t n)
{
    return ss::Reserve<wchar_t>(*this, n);
}

void LString::MoveTo(LString& target)
{
    ss::MoveTo(*this, target);
}

void LString::Free()
{
    ss::Free(*this);
}
