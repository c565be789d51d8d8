#include "foundation/text/DecimalText.h"

#include <cwchar>

void TrimDecimalZerosW(wchar_t* text)
{
    // A text without decimals keeps its zeros: "100" is not "1".
    if (!std::wcschr(text, L'.'))
        return;
    size_t length = std::wcslen(text);
    while (length > 1 && text[length - 1] == L'0')
        text[--length] = 0;
    if (length > 1 && text[length - 1] == L'.')
        text[--length] = 0;
}
