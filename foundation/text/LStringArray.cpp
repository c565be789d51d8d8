#include "foundation/text/LStringArray.h"

#include "foundation/memory/LMemory.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"

#include <cstring>

namespace {

constexpr uint32_t kFirstCapacity = 255;

template <typename Char>
size_t TextLength(const Char* text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

// A heap copy of text (null counts as ""), or null.
template <typename Char>
Char* CopyText(const Char* text)
{
    static const Char empty[1] = {0};
    if (!text)
        text = empty;
    const size_t length = TextLength(text);
    const uint64_t bytes = (static_cast<uint64_t>(length) + 1) * sizeof(Char);
    if (bytes > 0xFFFFFFFFull)
        return nullptr;
    auto* copy = static_cast<Char*>(LMalloc(static_cast<size_t>(bytes)));
    if (copy)
        std::memcpy(copy, text, static_cast<size_t>(bytes));
    return copy;
}

int CompareOrdinal(const wchar_t* a, const wchar_t* b)
{
    return CompareWideStrings(a, b);
}
int CompareOrdinal(const char* a, const char* b)
{
    return CompareTextA(a, b);
}

} // namespace

template <typename Char>
LTextArray<Char>::LTextArray()
{
    items = static_cast<Char**>(LMalloc((kFirstCapacity + 1) * sizeof(Char*)));
    if (items) {
        capacity = kFirstCapacity;
        items[0] = nullptr;
    }
}

template <typename Char>
LTextArray<Char>::~LTextArray()
{
    DeleteAll();
    LFree(items);
}

template <typename Char>
Char* LTextArray<Char>::AddCopyOf(const Char* text)
{
    Char* copy = CopyText(text);
    if (!copy)
        return nullptr;
    if (count == capacity) {
        const uint64_t slots = 8ull * capacity + 8;
        const uint64_t bytes = slots * sizeof(Char*);
        Char** block = bytes <= 0xFFFFFFFFull ? static_cast<Char**>(LMalloc(static_cast<size_t>(bytes))) : nullptr;
        if (!block) {
            LFree(copy);
            return nullptr;
        }
        if (items && count)
            std::memcpy(block, items, count * sizeof(Char*));
        LFree(items);
        items = block;
        capacity = static_cast<uint32_t>(slots - 1);
    }
    items[count++] = copy;
    items[count] = nullptr;
    return copy;
}

template <typename Char>
bool LTextArray<Char>::SetAt(uint32_t index, const Char* text)
{
    if (index >= count)
        return false;
    Char* copy = CopyText(text);
    if (!copy)
        return false;
    LFree(items[index]);
    items[index] = copy;
    return true;
}

template <typename Char>
void LTextArray<Char>::RemoveAt(uint32_t index)
{
    if (index >= count)
        return;
    LFree(items[index]);
    std::memmove(items + index, items + index + 1, (count - index - 1) * sizeof(Char*));
    --count;
    items[count] = nullptr;
}

template <typename Char>
int LTextArray<Char>::IndexOf(const Char* text) const
{
    static const Char empty[1] = {0};
    for (uint32_t i = 0; i < count; ++i)
        if (CompareOrdinal(items[i], text ? text : empty) == 0)
            return static_cast<int>(i);
    return -1;
}

template <typename Char>
void LTextArray<Char>::DeleteAll()
{
    for (uint32_t i = 0; i < count; ++i)
        LFree(items[i]);
    count = 0;
    if (items)
        items[0] = nullptr;
}

template class LTextArray<wchar_t>;
template class LTextArray<char>;

wchar_t* LStringArray::AddCopy(const LString& text)
{
    return AddCopyOf(text.Text());
}
