#include "ui/filedialogs/FileDialogs.h"

#include "foundation/files/Paths.h"

#include <climits>
#include <cwchar>
#include <cwctype>

const wchar_t* SkipExtensionPrefix(const wchar_t* extension)
{
    if (!extension)
        return L"";
    if (extension[0] == L'*' && extension[1] == L'.')
        return extension + 2;
    if (extension[0] == L'.')
        return extension + 1;
    return extension;
}

namespace {

// The pattern [start, end) of a filter's list equals wanted (already lower-case).
bool PatternMatches(const wchar_t* start, const wchar_t* end, const wchar_t* wanted)
{
    for (; start < end; ++start, ++wanted) {
        if (*wanted == 0 || static_cast<wchar_t>(towlower(*start)) != *wanted)
            return false;
    }
    return *wanted == 0;
}

bool ListHoldsPattern(const wchar_t* list, const wchar_t* wanted)
{
    const wchar_t* start = list;
    for (;;) {
        const wchar_t* end = start;
        while (*end && *end != L';')
            ++end;
        if (PatternMatches(start, end, wanted))
            return true;
        if (*end == 0)
            return false;
        start = end + 1;
    }
}

} // namespace

int PickFilterIndex(const wchar_t* extension, const wchar_t* filter)
{
    extension = SkipExtensionPrefix(extension);
    if (extension[0] == 0 || !filter)
        return 1;
    wchar_t wanted[kPathChars];
    wanted[0] = L'*';
    wanted[1] = L'.';
    int used = 2;
    for (; used < kPathChars - 1 && extension[used - 2]; ++used)
        wanted[used] = static_cast<wchar_t>(towlower(extension[used - 2]));
    wanted[used] = 0;

    int best = 1;
    size_t bestLength = SIZE_MAX;
    int index = 1;
    for (const wchar_t* name = filter; *name; ++index) {
        const wchar_t* list = name + wcslen(name) + 1;
        const size_t listLength = wcslen(list);
        if (listLength < bestLength && ListHoldsPattern(list, wanted)) {
            best = index;
            bestLength = listLength;
        }
        if (*list == 0)
            break; // a description without a pattern list: the text ends here
        name = list + listLength + 1;
    }
    return best;
}

void ShowSaveFailedBox(const wchar_t* text)
{
    MessageBoxW(nullptr, text, L"Save Failed", MB_OK | MB_ICONERROR);
}
