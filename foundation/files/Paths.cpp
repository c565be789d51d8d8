#include "foundation/files/Paths.h"

#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstdarg>
#include <cwchar>
#include <initializer_list>

namespace {

constexpr int kMaxChars = kPathChars - 1;

int BoundedLength(const wchar_t* text, int limit)
{
    int n = 0;
    while (n < limit && text[n] != 0)
        ++n;
    return n;
}

// Index of the last separator among the first limit characters, or -1.
int LastSeparator(const wchar_t* path, int limit)
{
    int last = -1;
    for (int i = 0; i < limit && path[i] != 0; ++i) {
        if (IsPathSeparator(path[i]))
            last = i;
    }
    return last;
}

// Index of the dot that starts the extension of the name beginning at nameStart, or -1.
// A dot in the first position of the name does not count.
int ExtensionDot(const wchar_t* path, int nameStart, int length)
{
    for (int i = length - 1; i > nameStart; --i) {
        if (path[i] == L'.')
            return i;
    }
    return -1;
}

wchar_t ToLowerAscii(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? wchar_t(c + 32) : c;
}

bool EqualsNoCaseAscii(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b) {
        if (ToLowerAscii(*a) != ToLowerAscii(*b))
            return false;
        if (*a == 0)
            return true;
    }
}

} // namespace

wchar_t* CombinePath(wchar_t* out, const wchar_t* folder, const wchar_t* name, const wchar_t* suffix)
{
    // Built in a private buffer so that out may alias any of the inputs.
    wchar_t result[kPathChars];
    int length = static_cast<int>(CopyToBufferW(result, folder, kPathChars - 1));
    if (length > 0 && !IsPathSeparator(result[length - 1]))
        result[length++] = L'\\';
    for (const wchar_t* part : {name, suffix}) {
        if (part == nullptr)
            continue;
        while (*part != 0 && length < kMaxChars)
            result[length++] = *part++;
    }
    result[length] = 0;
    wmemcpy(out, result, length + 1);
    return out;
}

wchar_t* JoinPath(wchar_t* out, const wchar_t* folder, const wchar_t* name)
{
    return CombinePath(out, folder, name, L"");
}

wchar_t* JoinPathF(wchar_t* out, const wchar_t* folder, const wchar_t* format, ...)
{
    wchar_t name[kPathChars];
    va_list arguments;
    va_start(arguments, format);
    FormatToBufferV(name, format, arguments);
    va_end(arguments);
    return CombinePath(out, folder, name, L"");
}

void ExtractFolderPath(wchar_t* out, const wchar_t* path)
{
    int last = LastSeparator(path, kPathChars);
    if (last < 0) {
        out[0] = 0;
    } else if (last == 0 && path[0] == L'/') {
        out[0] = L'/';
        out[1] = 0;
    } else {
        CopyRunToBufferW(out, path, static_cast<size_t>(last), kPathChars);
    }
}

void ExtractFileName(wchar_t* out, const wchar_t* path)
{
    int length = BoundedLength(path, kPathChars);
    if (length == 2 && path[1] == L':' && IsAsciiLetter(path[0])) {
        out[0] = 0;
        return;
    }
    int last = LastSeparator(path, length);
    CopyToBufferW(out, path + last + 1, kPathChars);
}

void ExtractFileExtension(wchar_t* out, const wchar_t* path)
{
    int length = static_cast<int>(wcslen(path));
    int last = LastSeparator(path, length);
    int dot = -1;
    for (int i = length - 1; i > last; --i) {
        if (path[i] == L'.') {
            dot = i;
            break;
        }
    }
    if (dot < 0) {
        out[0] = 0;
        return;
    }
    CopyToBufferW(out, path + dot, kPathChars);
}

void GetFileTitle(wchar_t* out, const wchar_t* path)
{
    wchar_t name[kPathChars];
    ExtractFileName(name, path);
    int length = static_cast<int>(wcslen(name));
    int dot = ExtensionDot(name, 0, length);
    if (dot > 0)
        name[dot] = 0;
    CopyToBufferW(out, name, kPathChars);
}

void ReplaceExtension(wchar_t* out, const wchar_t* path, const wchar_t* newExtension)
{
    wchar_t result[kPathChars];
    int length = static_cast<int>(CopyToBufferW(result, path, kPathChars));
    int nameStart = LastSeparator(result, length) + 1;
    int dot = ExtensionDot(result, nameStart, length);
    if (dot > 0)
        length = dot;
    while (*newExtension != 0 && length < kMaxChars)
        result[length++] = *newExtension++;
    result[length] = 0;
    wmemcpy(out, result, length + 1);
}

void GetPathRoot(wchar_t* out, const wchar_t* path)
{
    int n = 0;
    while (n < kPathChars - 3 && IsAsciiAlnum(path[n]))
        ++n;
    if (n > 0 && path[n] == L':' && path[n + 1] == L'\\') {
        CopyRunToBufferW(out, path, static_cast<size_t>(n + 2), kPathChars);
    } else if (path[0] == L'/') {
        out[0] = L'/';
        out[1] = 0;
    } else {
        out[0] = 0;
    }
}

void GetFolderRoot(wchar_t* out, const wchar_t* path)
{
    int length = BoundedLength(path, kMaxChars);
    int end = length;
    for (int i = 2; i < length; ++i) {
        if (IsPathSeparator(path[i])) {
            end = i + 1;
            break;
        }
    }
    CopyRunToBufferW(out, path, static_cast<size_t>(end), kPathChars);
    if (end > 0 && IsPathSeparator(out[end - 1]) && !IsAsciiLetter(path[0]))
        out[end - 1] = 0;
}

void ResolveRelativePath(wchar_t* out, const wchar_t* relative, const wchar_t* base)
{
    // An absolute text: a leading separator, or a drive or scheme before its first separator.
    if (IsPathSeparator(relative[0])) {
        CopyToBufferW(out, relative, kPathChars);
        return;
    }
    for (const wchar_t* p = relative; *p != 0 && !IsPathSeparator(*p); ++p) {
        if (*p == L':') {
            CopyToBufferW(out, relative, kPathChars);
            return;
        }
    }

    wchar_t folder[kPathChars];
    CopyToBufferW(folder, base, kPathChars);
    const wchar_t* rest = relative;
    while (rest[0] == L'.') {
        if (rest[1] == L'.' && IsPathSeparator(rest[2])) {
            int length = static_cast<int>(wcslen(folder));
            if (length < 2)
                break;
            if (length > 2) {
                // Cut after the last separator before the last two characters, so that a trailing
                // separator and the last letter of the last name are never taken as the cut.
                for (int i = length - 3; i >= 0; --i) {
                    if (IsPathSeparator(folder[i])) {
                        folder[i + 1] = 0;
                        break;
                    }
                }
            }
            rest += 3;
        } else if (IsPathSeparator(rest[1])) {
            rest += 2;
        } else {
            break;
        }
    }
    CombinePath(out, folder, rest, L"");
}

bool MakeRelativePath(const wchar_t* folder, wchar_t* out, const wchar_t* target)
{
    wchar_t from[kPathChars];
    int length = static_cast<int>(CopyToBufferW(from, folder, kPathChars));
    if (length > 0 && from[length - 1] == L'\\' && !(length == 3 && from[1] == L':'))
        from[length - 1] = 0;
    wchar_t result[MAX_PATH] = {};
    if (!PathRelativePathToW(result, from, FILE_ATTRIBUTE_DIRECTORY, target, FILE_ATTRIBUTE_NORMAL)) {
        out[0] = 0;
        return false;
    }
    const wchar_t* text = result;
    if (text[0] == L'.' && text[1] == L'\\')
        text += 2;
    CopyToBufferW(out, text, kPathChars);
    return true;
}

bool IsReservedDeviceName(const wchar_t* name)
{
    wchar_t stem[8];
    int n = 0;
    while (name[n] != 0 && name[n] != L'.') {
        if (n == 5)
            return false; // longer than any device name
        stem[n] = ToLowerAscii(name[n]);
        ++n;
    }
    stem[n] = 0;
    if (n == 3) {
        return wcscmp(stem, L"aux") == 0 || wcscmp(stem, L"con") == 0 || wcscmp(stem, L"nul") == 0 ||
               wcscmp(stem, L"prn") == 0;
    }
    if (n == 4 && stem[3] >= L'1' && stem[3] <= L'9') {
        return wcsncmp(stem, L"com", 3) == 0 || wcsncmp(stem, L"lpt", 3) == 0;
    }
    return false;
}

int ValidateFileName(const wchar_t* name)
{
    size_t length = wcslen(name);
    if (length == 0)
        return kFileNameEmpty;
    if (length >= static_cast<size_t>(kPathChars))
        return kFileNameTooLong;
    if (name[length - 1] == L' ' || name[length - 1] == L'.')
        return kFileNameBadEnding;
    for (size_t i = 0; i < length; ++i) {
        if (name[i] < 32)
            return kFileNameControlChar;
    }
    for (size_t i = 0; i < length; ++i) {
        if (wcschr(L":*?\"<>|\\/", name[i]) != nullptr)
            return kFileNameBadChar;
    }
    if (IsReservedDeviceName(name))
        return kFileNameReserved;
    return kFileNameValid;
}

const wchar_t* GetMimeType(const wchar_t* extension)
{
    static const struct {
        const wchar_t* extension;
        const wchar_t* type;
    } kTypes[] = {
            {L".txt", L"text/plain"}, {L".pdf", L"application/pdf"}, {L".jpeg", L"image/jpeg"},
            {L".jpg", L"image/jpg"},  {L".bmp", L"image/bmp"},       {L".gif", L"image/gif"},
            {L".png", L"image/png"},  {L".mid", L"audio/mid"},       {L".midi", L"audio/mid"},
            {L".mp3", L"audio/mpeg"}, {L".wav", L"audio/vnd.wav"},   {L".mp4", L"video/mp4"},
    };
    for (const auto& entry : kTypes) {
        if (EqualsNoCaseAscii(extension, entry.extension))
            return entry.type;
    }
    return L"application/octet-stream";
}
