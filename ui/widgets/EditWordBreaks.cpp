#include "ui/widgets/EditWordBreaks.h"

uint32_t PreviousWordStart(const wchar_t* text, uint32_t length, uint32_t caret)
{
    uint32_t end = caret < length ? caret : length;
    while (end > 0 && text[end - 1] == L' ')
        --end;
    while (end > 0 && text[end - 1] != L' ')
        --end;
    return end;
}

uint32_t NextWordStart(const wchar_t* text, uint32_t length, uint32_t caret)
{
    uint32_t index = caret < length ? caret : length;
    while (index < length && text[index] == L' ')
        ++index;
    while (index < length && text[index] != L' ')
        ++index;
    return index < length ? index + 1 : length;
}

void WordBoundsAt(const wchar_t* text, uint32_t length, uint32_t caret, uint32_t& start, uint32_t& end)
{
    const uint32_t at = caret < length ? caret : length;
    start = at;
    while (start > 0 && text[start - 1] != L' ')
        --start;
    end = at;
    while (end < length && text[end] != L' ')
        ++end;
}
