#include "docconvert/package/PackageParts.h"

#include <windows.h>

#include <cwchar>

#include "docconvert/ConversionHelpers.h"
#include "foundation/files/Paths.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/TextHelpers.h"
#include "imaging/ImageFileTypes.h"

bool ResolvePackageTarget(const wchar_t* packageFolder, const wchar_t* partFolder, const wchar_t* target, wchar_t* out)
{
    out[0] = 0;
    if (!packageFolder || !partFolder || !target || !target[0])
        return false;
    // External and absolute targets are never read.
    if (target[0] == L'\\' || wcschr(target, L':'))
        return false;
    const size_t rootLength = wcslen(packageFolder);
    const wchar_t* base = target[0] == L'/' ? packageFolder : partFolder;
    if (wcslen(base) < rootLength || _wcsnicmp(base, packageFolder, rootLength) != 0)
        return false;
    // Segments below the package root, the base's own first.
    wchar_t path[kPathChars * 2];
    size_t length = 0;
    auto addSegments = [&](const wchar_t* text) {
        while (*text) {
            while (*text == L'/' || *text == L'\\')
                ++text;
            const wchar_t* end = text;
            while (*end && *end != L'/' && *end != L'\\')
                ++end;
            const size_t n = size_t(end - text);
            if (n == 0)
                break;
            if (n == 1 && text[0] == L'.') {
            } else if (n == 2 && text[0] == L'.' && text[1] == L'.') {
                if (length == 0)
                    return false;
                while (length > 0 && path[length - 1] != L'\\')
                    --length;
                if (length > 0)
                    --length;
            } else {
                if (length + n + 2 >= kPathChars)
                    return false;
                path[length++] = L'\\';
                wmemcpy(path + length, text, n);
                length += n;
            }
            text = end;
        }
        return true;
    };
    if (!addSegments(base + rootLength) || !addSegments(target) || length == 0)
        return false;
    path[length] = 0;
    if (rootLength + length >= size_t(kPathChars))
        return false;
    wcscpy(out, packageFolder);
    size_t at = rootLength;
    if (at > 0 && (out[at - 1] == L'\\' || out[at - 1] == L'/'))
        --at;
    wcscpy(out + at, path);
    return true;
}

int LoadPackagePicture(LTaskContext* task, const wchar_t* path, LBuffer& bytes, wchar_t* fileType)
{
    fileType[0] = 0;
    LBuffer read;
    const int result = ReadWholeFile(path, task, read);
    if (result != 0)
        return result;
    int32_t code = -1;
    if (!GetImageFileTypeFromExtension(path, &code))
        code = -1;
    if (code != kImageFileJpeg && code != kImageFilePng) {
        LBuffer png;
        const int converted = ConvertPictureToPngBytes(task, code, read.data, read.size, png);
        if (converted != 0)
            return converted;
        png.MoveTo(read);
        code = kImageFilePng;
    }
    const wchar_t* extension = GetImageFileExtension(code);
    if (extension[0] == L'.')
        ++extension;
    CopyToBufferW(fileType, extension, 260);
    read.MoveTo(bytes);
    return 0;
}

void CollectPackageFiles(const wchar_t* folder, std::vector<std::wstring>& out)
{
    wchar_t pattern[kPathChars];
    JoinPath(pattern, folder, L"*.*");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0)
            continue;
        wchar_t path[kPathChars];
        JoinPath(path, folder, found.cFileName);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                CollectPackageFiles(path, out);
        } else {
            out.emplace_back(path);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
