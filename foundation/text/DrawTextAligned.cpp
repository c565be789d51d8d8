#include "foundation/text/DrawTextAligned.h"

#include "foundation/memory/LMemory.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

namespace {

// Decided once per run.
bool NeedsAlignedText()
{
    static const bool needed = IsRunningOnWine() || !IsWindowsVistaOrLater();
    return needed;
}

// Room DrawTextW may add to a text it is allowed to modify (an ellipsis and the terminator).
constexpr size_t kModifySlack = 5;

} // namespace

int DrawTextAligned(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format)
{
    if (!text || (reinterpret_cast<uintptr_t>(text) & 1) == 0 || !NeedsAlignedText())
        return DrawTextW(dc, text, count, rect, format);

    const size_t length = count < 0 ? std::wcslen(text) : static_cast<size_t>(count);
    wchar_t stackCopy[260 + kModifySlack];
    wchar_t* copy = stackCopy;
    if (length >= 260) {
        copy = static_cast<wchar_t*>(LMalloc((length + kModifySlack) * sizeof(wchar_t)));
        if (!copy) // without a copy, draw what we have rather than nothing
            return DrawTextW(dc, text, count, rect, format);
    }
    std::memcpy(copy, text, length * sizeof(wchar_t));
    copy[length] = 0;
    const int result = DrawTextW(dc, copy, count, rect, format);
    if (copy != stackCopy)
        LFree(copy);
    return result;
}
