#include "codecs/archives/ArchiveEntryNames.h"

#include <windows.h>

#include <cwchar>

#include "foundation/files/Paths.h"

bool EscapeArchiveEntryName(const wchar_t* name, LString& out)
{
    LString escaped;
    for (const wchar_t* c = name ? name : L""; *c; ++c) {
        const uint32_t before = escaped.length;
        const uint32_t after = *c == L'-'    ? escaped.Append(L"[-]")
                               : *c == L'['  ? escaped.Append(L"[[]")
                               : *c == L'\\' ? escaped.AppendChar(L'/')
                                             : escaped.AppendChar(*c);
        if (after == before)
            return false;
    }
    out.Free();
    escaped.MoveTo(out);
    return true;
}

bool IsSafeArchiveEntryName(const wchar_t* name, const wchar_t* targetFolder)
{
    if (!name || !name[0] || !targetFolder || !targetFolder[0] || IsPathSeparator(name[0]) || wcschr(name, L':'))
        return false;
    // No ".." component, whichever separator the archive used.
    for (const wchar_t* part = name; *part;) {
        const wchar_t* end = part;
        while (*end && !IsPathSeparator(*end))
            ++end;
        if (end - part == 2 && part[0] == L'.' && part[1] == L'.')
            return false;
        part = *end ? end + 1 : end;
    }
    // The joined path, resolved, must lie below the resolved folder.
    wchar_t folder[kPathChars];
    wchar_t joined[kPathChars * 2];
    wchar_t resolvedFolder[kPathChars * 2];
    wchar_t resolved[kPathChars * 2];
    if (wcslen(targetFolder) >= size_t(kPathChars) || wcslen(name) >= size_t(kPathChars))
        return false;
    wcscpy(folder, targetFolder);
    size_t length = wcslen(folder);
    while (length > 0 && IsPathSeparator(folder[length - 1]))
        folder[--length] = 0;
    swprintf(joined, kPathChars * 2, L"%ls\\%ls", folder, name);
    DWORD folderLength = GetFullPathNameW(folder, kPathChars * 2, resolvedFolder, nullptr);
    DWORD joinedLength = GetFullPathNameW(joined, kPathChars * 2, resolved, nullptr);
    if (!folderLength || folderLength >= DWORD(kPathChars * 2) || !joinedLength ||
        joinedLength >= DWORD(kPathChars * 2))
        return false;
    while (folderLength > 0 && IsPathSeparator(resolvedFolder[folderLength - 1]))
        resolvedFolder[--folderLength] = 0;
    return joinedLength > folderLength + 1 && _wcsnicmp(resolved, resolvedFolder, folderLength) == 0 &&
           IsPathSeparator(resolved[folderLength]);
}
