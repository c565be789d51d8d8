// Fixed-size path arithmetic over the program's 260-character buffers.
// Every operation cuts silently at 259 characters and always terminates its output.
#pragma once

#include <cstdint>

// Characters of a path buffer, terminator included.
constexpr int kPathChars = 260;

// folder + "\" + name + suffix; out may be the folder buffer itself. Returns out.
wchar_t* CombinePath(wchar_t* out, const wchar_t* folder, const wchar_t* name, const wchar_t* suffix);
// CombinePath with an empty suffix.
wchar_t* JoinPath(wchar_t* out, const wchar_t* folder, const wchar_t* name);
// JoinPath with the name formatted first (into 260 characters) by the program's formatter.
wchar_t* JoinPathF(wchar_t* out, const wchar_t* folder, const wchar_t* format, ...);

// Everything before the last separator; "C:\file" gives "C:", "/file" gives "/".
void ExtractFolderPath(wchar_t* out, const wchar_t* path);
// The part after the last separator; a bare drive ("C:") gives an empty text.
void ExtractFileName(wchar_t* out, const wchar_t* path);
// From the last dot of the file name, dot included; empty when there is none.
void ExtractFileExtension(wchar_t* out, const wchar_t* path);
// The file name without its extension; a leading dot (".profile") is not an extension.
void GetFileTitle(wchar_t* out, const wchar_t* path);
// Replaces (or appends) the extension; newExtension is given with its dot.
void ReplaceExtension(wchar_t* out, const wchar_t* path, const wchar_t* newExtension);
// "C:\" for a drive path, "/" for a path that starts with "/", else empty.
void GetPathRoot(wchar_t* out, const wchar_t* path);
// Up to the first separator at the third character or later ("C:\", "\\server").
void GetFolderRoot(wchar_t* out, const wchar_t* path);

// Resolves ".\" and "..\" prefixes of a relative text against a base folder.
void ResolveRelativePath(wchar_t* out, const wchar_t* relative, const wchar_t* base);
// Relative path from a folder to a target file; false (out empty) when there is none.
bool MakeRelativePath(const wchar_t* folder, wchar_t* out, const wchar_t* target);

// Results of ValidateFileName.
enum FileNameCheck : int {
    kFileNameValid = 0,
    kFileNameEmpty = 1,
    kFileNameTooLong = 2,
    kFileNameBadEnding = 3,
    kFileNameControlChar = 5,
    kFileNameBadChar = 6,
    kFileNameReserved = 7,
};
int ValidateFileName(const wchar_t* name);
// "aux", "con", "nul", "prn", "com1".."com9", "lpt1".."lpt9" before the first dot.
bool IsReservedDeviceName(const wchar_t* name);

// MIME type of an extension given with its dot (case-insensitive).
const wchar_t* GetMimeType(const wchar_t* extension);

inline bool IsPathSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}
