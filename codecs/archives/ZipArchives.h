// ZIP archives through the install-on-demand component "infozip3": Info-ZIP's UnZip library (the
// component's own file) and its Zip library "zip32z64.dll" in the same folder, both loaded at run time
// and kept for the process.
#pragma once

#include <cstdint>

class LTaskContext;

constexpr wchar_t kInfozipComponent[] = L"infozip3";

// One listed entry.
struct ZipEntryInfo {
    ZipEntryInfo* next;
    wchar_t name[260];
    uint64_t size; // uncompressed size
    uint32_t crc;  // CRC-32 of the uncompressed data
};

// Frees a list from ListZipEntries and leaves the head null.
void FreeZipEntries(ZipEntryInfo*& list);

// Creates or truncates the file and writes the 22-byte end record of an empty archive ("PK", 5, 6,
// 18 zero bytes).
bool CreateEmptyZip(const wchar_t* path);

// Adds the file to the archive under its path relative to the root folder (escaped for the library's
// wildcard matching), compression level 7, names stored as UTF-8. A missing or empty archive is first
// made an empty one. libraryCode: the Zip library's result (-1 when it is missing); true for 0 and 9.
// cancel (may be null) stops the call when no other archive call was running when it began.
bool AddFileToZip(const wchar_t* archivePath, const wchar_t* rootFolder, const wchar_t* filePath, int& libraryCode,
                  LTaskContext* cancel);
// The form of document conversion: the same without the UTF-8 names, level 6 and no extra fields, and
// with the archive's time set to its newest entry's.
// level '0' stores the file uncompressed; 0 keeps level 6.
bool AddFileToZipPlain(const wchar_t* archivePath, const wchar_t* rootFolder, const wchar_t* filePath, int& libraryCode,
                       LTaskContext* cancel, char level = 0);
// The same for a folder below the root: every file under it, by its path relative to the root (no
// entries of their own for the folders).
bool AddFolderToZip(const wchar_t* archivePath, const wchar_t* rootFolder, const wchar_t* folderPath, int& libraryCode,
                    LTaskContext* cancel);

// Lists the archive's entries into list (appended in the archive's order; one listing at a time);
// true when the library answered 0 or 1 and every entry could be recorded.
bool ListZipEntries(ZipEntryInfo*& list, const wchar_t* archivePath);

// Extracts one entry (its name as listed) into the folder, replacing an existing file. Names that would
// land outside the folder are refused, and so is every entry of an archive with link entries (or a
// central directory that cannot be read; codecs/archives/ZipLinkEntries.h). The name is tried in UTF-8, then in code page 437, then in the
// ANSI code page while the library reports it not found. True when the extracted file (or, for a name
// ending in '/', the folder) exists. libraryCode: the library's last result (-1 when it is missing).
bool ExtractZipEntry(const wchar_t* archivePath, const wchar_t* entryName, const wchar_t* targetFolder,
                     int& libraryCode);

// Extracts every entry into the folder, making the folders they need; true when at least one entry was
// extracted. When any entry's name would land outside the folder, or any entry is a link, nothing is
// extracted (false).
bool ExtractAllZipEntries(const wchar_t* archivePath, const wchar_t* targetFolder);
