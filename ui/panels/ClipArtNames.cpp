#include "ui/panels/ClipArtNames.h"

#include <cwchar>

bool IsSafeClipArtName(const wchar_t* name)
{
    if (!name || !name[0])
        return false;
    bool onlyDots = true;
    size_t length = 0;
    for (const wchar_t* p = name; *p; ++p, ++length) {
        const wchar_t c = *p;
        if (c == L'\\' || c == L'/' || c == L':' || c < 0x20)
            return false;
        if (c != L'.')
            onlyDots = false;
    }
    return !onlyDots && length < 260;
}

bool MakeClipArtDestination(const wchar_t* folder, const wchar_t* name, wchar_t* out, uint32_t capacity)
{
    if (!out || capacity == 0)
        return false;
    out[0] = 0;
    if (!folder || !IsSafeClipArtName(name))
        return false;
    size_t folderLength = wcslen(folder);
    const bool needsSeparator = folderLength > 0 && folder[folderLength - 1] != L'\\';
    const size_t total = folderLength + (needsSeparator ? 1 : 0) + wcslen(name);
    if (total + 1 > capacity)
        return false;
    wmemcpy(out, folder, folderLength);
    if (needsSeparator)
        out[folderLength++] = L'\\';
    wcscpy(out + folderLength, name);
    return true;
}
