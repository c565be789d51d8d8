#include "codecs/archives/ZipArchives.h"

#include <windows.h>

#include <cstring>
#include <mutex>

#include "codecs/archives/ArchiveEntryNames.h"
#include "codecs/archives/ZipLinkEntries.h"
#include "codecs/libraries/ComponentModule.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LString.h"
#include "foundation/text/StringConvert.h"
#include "foundation/threads/LTaskContext.h"
#include "codecs/libraries/ComponentLookup.h"

namespace {

// The UnZip library's option record (structure version 0x600).
struct UnzipOptions {
    unsigned structVersion;
    int extractOnlyNewer;
    int spaceToUnderscore;
    int promptToOverwrite;
    int quiet; // 2: no messages
    int toStandardOutput;
    int test;
    int list; // verbose listing: each entry reported through the message callback
    int freshen;
    int showComment;
    int folders; // 1: recreate folders, skipping unsafe components
    int overwriteAll;
    int translateLineEnds;
    int zipInfo;
    int backup;
    int caseInsensitive;
    int timestamps;
    int utf8Names;
    int privileges;
    char* archive;
    char* extractFolder;
};

using UnzipPrint = int(WINAPI*)(char* text, unsigned long size);
using UnzipSound = void(WINAPI*)();
using UnzipReplace = int(WINAPI*)(char* name, unsigned size);
using UnzipPassword = int(WINAPI*)(char* buffer, int size, const char* prompt, const char* entry);
using UnzipMessage = void(WINAPI*)(uint64_t size, uint64_t compressedSize, unsigned factor, unsigned month,
                                   unsigned day, unsigned year, unsigned hour, unsigned minute, char c,
                                   const char* name, const char* method, unsigned long crc, char encrypted);
using UnzipService = int(WINAPI*)(const char* name, uint64_t size);

// The UnZip library's callback record.
struct UnzipCallbacks {
    UnzipPrint print;
    UnzipSound sound;
    UnzipReplace replace;
    UnzipPassword password;
    UnzipMessage message;
    UnzipService service;
    void* message32;
    void* service32;
    uint64_t totalCompressed;
    uint64_t totalSize;
    uint64_t entryCount;
    unsigned compressionFactor;
    WORD commentLength;
};

using SingleEntryUnzip = int(WINAPI*)(int includeCount, char** includes, int excludeCount, char** excludes,
                                      UnzipOptions* options, UnzipCallbacks* callbacks);

// The Zip library's option record.
struct ZipOptions {
    char* date;
    char* rootFolder;
    char* tempFolder;
    BOOL useTempFolder, suffixes, encrypt, system, volume, noExtraAttributes, noFolderEntries, excludeDate, includeDate,
            verbose, quiet, crlfToLf, lfToCrlf, junkFolders, grow, dosNames, move, deleteEntries, update, freshen,
            junkSfx, latestTime, comment, offsets, privileges, encryptionSupported;
    char* splitSize;
    char* includeListText;
    long includeListCount;
    char** includeList;
    char* excludeListText;
    long excludeListCount;
    char** excludeList;
    int recurse;
    int repair;
    char level;
};

// The Zip library's command record, passed by value.
struct ZipCommand {
    int argumentCount;
    char* archive;
    char** arguments;
    char* argumentText;
};

using ZipPrint = int(WINAPI*)(char* text, unsigned long size);
using ZipComment = int(WINAPI*)(char* text);
using ZipPassword = int(WINAPI*)(char* buffer, int size, const char* prompt, const char* entry);
using ZipSplit = int(WINAPI*)(char* path);
using ZipService = int(WINAPI*)(const char* name, uint64_t size);
struct ZipCallbacks {
    ZipPrint print;
    ZipComment comment;
    ZipPassword password;
    ZipSplit split;
    ZipService service;
    void* service32;
};
using ZpInitFunction = int(WINAPI*)(ZipCallbacks* callbacks);
using ZpArchiveFunction = int(WINAPI*)(ZipCommand command, ZipOptions* options);

int WINAPI AnswerOne(char*, unsigned long)
{
    return 1;
}
void WINAPI NoSound()
{}
int WINAPI ReplaceYes(char*, unsigned)
{
    return 102;
}
int WINAPI NoPassword(char*, int, const char*, const char*)
{
    return -2; // no password for this or any further entry
}
int WINAPI GoOn(const char*, uint64_t)
{
    return 0;
}

// ---- UnZip ----

struct UnzipLibrary {
    std::mutex lock;
    std::mutex listingLock;
    HMODULE module = nullptr;
    SingleEntryUnzip singleEntryUnzip = nullptr;
    bool resolved = false;
    ZipEntryInfo** listTail = nullptr;
    bool listing = false;
};

std::mutex unzipMade;
UnzipLibrary* unzipLibrary = nullptr;

// The process's UnZip library, made on first use; null (and tried again next time) when it does not load.
UnzipLibrary* GetUnzipLibrary()
{
    std::lock_guard<std::mutex> guard(unzipMade);
    if (unzipLibrary)
        return unzipLibrary;
    wchar_t path[kPathChars];
    if (!FindComponentPath(kInfozipComponent, path))
        return nullptr;
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return nullptr;
    unzipLibrary = new UnzipLibrary;
    if (!unzipLibrary) {
        FreeLibrary(module);
        return nullptr;
    }
    unzipLibrary->module = module;
    return unzipLibrary;
}

// The entry, resolved on first use; -1 when the library or the entry is missing.
int CallUnzip(UnzipLibrary* library, char* name, UnzipOptions& options, UnzipCallbacks& callbacks)
{
    {
        std::lock_guard<std::mutex> guard(library->lock);
        if (!library->resolved) {
            library->singleEntryUnzip =
                    EntryAs<SingleEntryUnzip>(GetProcAddress(library->module, "Wiz_SingleEntryUnzip"));
            library->resolved = true;
        }
    }
    if (!library->singleEntryUnzip)
        return -1;
    char* names[] = {name};
    return library->singleEntryUnzip(1, names, 0, nullptr, &options, &callbacks);
}

UnzipCallbacks MakeUnzipCallbacks(UnzipMessage message)
{
    UnzipCallbacks callbacks = {};
    callbacks.print = &AnswerOne;
    callbacks.sound = &NoSound;
    callbacks.replace = &ReplaceYes;
    callbacks.password = &NoPassword;
    callbacks.message = message;
    callbacks.service = &GoOn;
    return callbacks;
}

void WINAPI ListedEntry(uint64_t size, uint64_t, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, char,
                        const char* name, const char*, unsigned long crc, char)
{
    UnzipLibrary* library = unzipLibrary;
    if (!library || !library->listing)
        return;
    auto* entry = static_cast<ZipEntryInfo*>(LMalloc(sizeof(ZipEntryInfo)));
    if (!entry) {
        library->listing = false;
        return;
    }
    entry->next = nullptr;
    Utf8ToWide(name ? name : "", entry->name, kPathChars);
    entry->size = size;
    entry->crc = uint32_t(crc);
    *library->listTail = entry;
    library->listTail = &entry->next;
}

// Text of a wide text in a code page into a 260-byte buffer; false when it does not convert exactly.
bool ToCodePage(UINT codePage, const wchar_t* text, char* out)
{
    BOOL lossy = FALSE;
    const bool strict = codePage != CP_UTF8;
    int n = WideCharToMultiByte(codePage, 0, text, -1, out, kPathChars, nullptr, strict ? &lossy : nullptr);
    return n > 0 && !lossy;
}

bool ExtractedPathExists(const wchar_t* path, bool folder)
{
    if (folder ? IsFolder(path) : PathExists(path))
        return true;
    const UINT codePages[] = {CP_UTF8, 437, CP_ACP};
    for (UINT codePage : codePages) {
        char bytes[kPathChars];
        if (ToCodePage(codePage, path, bytes) && GetFileAttributesA(bytes) != INVALID_FILE_ATTRIBUTES)
            return true;
    }
    return false;
}

// The folder joined with an entry name, '/' turned into '\'; false when it does not fit.
bool JoinEntryPath(wchar_t* out, const wchar_t* folder, const wchar_t* entryName)
{
    if (wcslen(folder) + wcslen(entryName) + 2 > size_t(kPathChars))
        return false;
    JoinPath(out, folder, entryName);
    for (wchar_t* c = out; *c; ++c)
        if (*c == L'/')
            *c = L'\\';
    return true;
}

// ---- Zip ----

struct ZipLibrary {
    std::mutex lock;
    HMODULE module = nullptr;
    ZpArchiveFunction archive = nullptr;
    int running = 0;
    LTaskContext* cancel = nullptr;
};

std::mutex zipMade;
ZipLibrary* zipLibrary = nullptr;

int WINAPI ZipServiceCallback(const char*, uint64_t)
{
    ZipLibrary* library = zipLibrary;
    LTaskContext* cancel = nullptr;
    if (library) {
        std::lock_guard<std::mutex> guard(library->lock);
        cancel = library->cancel;
    }
    return cancel && cancel->IsStopRequested() ? 1 : 0;
}

int WINAPI NoComment(char*)
{
    return 0;
}

ZipCallbacks zipCallbacks = {&AnswerOne, &NoComment, &NoPassword, nullptr, &ZipServiceCallback, nullptr};

ZipLibrary* GetZipLibrary()
{
    std::lock_guard<std::mutex> guard(zipMade);
    if (zipLibrary)
        return zipLibrary;
    wchar_t path[kPathChars];
    if (!FindComponentPath(kInfozipComponent, path))
        return nullptr;
    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, path);
    JoinPath(path, folder, L"zip32z64.dll");
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return nullptr;
    auto init = EntryAs<ZpInitFunction>(GetProcAddress(module, "ZpInit"));
    auto archive = EntryAs<ZpArchiveFunction>(GetProcAddress(module, "ZpArchive"));
    if (!init || !archive || !init(&zipCallbacks)) {
        FreeLibrary(module);
        return nullptr;
    }
    zipLibrary = new ZipLibrary;
    if (!zipLibrary) {
        FreeLibrary(module);
        return nullptr;
    }
    zipLibrary->module = module;
    zipLibrary->archive = archive;
    return zipLibrary;
}

// plain: the conversion form (no UTF-8 name option, level 6 unless one is given, no extra fields, archive
// time of the newest entry); folder: the path is a folder, added with everything under it.
bool AddFile(const wchar_t* archivePath, const wchar_t* rootFolder, const wchar_t* filePath, int& libraryCode,
             LTaskContext* cancel, bool plain, char level, bool folder)
{
    libraryCode = -1;
    if (!archivePath || !rootFolder || !filePath)
        return false;
    if (GetFileSizeOfPath(archivePath) == 0 && !CreateEmptyZip(archivePath))
        return false;
    // The entry name: the file's path below the root folder.
    size_t rootLength = wcslen(rootFolder);
    while (rootLength > 0 && IsPathSeparator(rootFolder[rootLength - 1]))
        --rootLength;
    if (rootLength == 0 || wcslen(filePath) <= rootLength + 1 || _wcsnicmp(filePath, rootFolder, rootLength) != 0 ||
        !IsPathSeparator(filePath[rootLength]))
        return false;
    LString escaped;
    if (!EscapeArchiveEntryName(filePath + rootLength + 1, escaped))
        return false;
    LUtf8Text name(escaped);
    LUtf8Text archive(archivePath);
    LString root;
    root.AssignMid(rootFolder, 0, int(rootLength));
    root.Replace(L"\\", L"/");
    LUtf8Text rootUtf8(root);

    ZipLibrary* library = GetZipLibrary();
    if (!library)
        return false;
    char wildcards[] = "-RE";
    char dots[] = "-dd";
    char utf8[] = "-UN=UTF8";
    char* arguments[4] = {wildcards, dots, utf8, name.text};
    if (plain)
        arguments[2] = name.text;
    ZipCommand command = {plain ? 3 : 4, archive.text, arguments, nullptr};
    ZipOptions options = {};
    options.rootFolder = rootUtf8.text;
    options.quiet = TRUE;
    options.system = TRUE;
    options.noFolderEntries = TRUE;
    options.grow = TRUE; // appended to in place, not copied once per added file
    if (plain) {
        options.latestTime = TRUE;
        options.noExtraAttributes = TRUE; // document packages carry no file-system extra fields
    }
    options.level = !plain ? '7' : level ? level : '6';
    options.recurse = folder ? 1 : 0;
    {
        std::lock_guard<std::mutex> guard(library->lock);
        library->cancel = library->running == 0 ? cancel : nullptr;
        ++library->running;
    }
    libraryCode = library->archive(command, &options);
    {
        std::lock_guard<std::mutex> guard(library->lock);
        --library->running;
        library->cancel = nullptr;
    }
    return libraryCode == 0 || libraryCode == 9;
}

} // namespace

void FreeZipEntries(ZipEntryInfo*& list)
{
    while (list) {
        ZipEntryInfo* next = list->next;
        LFree(list);
        list = next;
    }
}

bool CreateEmptyZip(const wchar_t* path)
{
    HANDLE file = CreateFileWithRetry(path, 2000);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    uint8_t record[22] = {'P', 'K', 5, 6};
    DWORD written = 0;
    bool ok = WriteFile(file, record, sizeof(record), &written, nullptr) && written == sizeof(record);
    CloseHandle(file);
    return ok;
}

bool AddFileToZip(const wchar_t* archivePath, const wchar_t* rootFolder, const wchar_t* filePath, int& libraryCode,
                  LTaskContext* cancel)
{
    return AddFile(archivePath, rootFolder, filePath, libraryCode, cancel, false, 0, false);
}

bool AddFileToZipPlain(const wchar_t* archivePath, const wchar_t* rootFolder, const wchar_t* filePath, int& libraryCode,
                       LTaskContext* cancel, char level)
{
    return AddFile(archivePath, rootFolder, filePath, libraryCode, cancel, true, level, false);
}

bool AddFolderToZip(const wchar_t* archivePath, const wchar_t* rootFolder, const wchar_t* folderPath, int& libraryCode,
                    LTaskContext* cancel)
{
    return AddFile(archivePath, rootFolder, folderPath, libraryCode, cancel, true, 0, true);
}

bool ListZipEntries(ZipEntryInfo*& list, const wchar_t* archivePath)
{
    UnzipLibrary* library = GetUnzipLibrary();
    if (!library || !archivePath)
        return false;
    LUtf8Text archive(archivePath);
    UnzipOptions options = {};
    options.structVersion = 0x600;
    options.quiet = 2;
    options.list = 1;
    options.archive = archive.text;
    UnzipCallbacks callbacks = MakeUnzipCallbacks(&ListedEntry);
    char all[] = "*";
    std::lock_guard<std::mutex> guard(library->listingLock);
    ZipEntryInfo** tail = &list;
    while (*tail)
        tail = &(*tail)->next;
    library->listTail = tail;
    library->listing = true;
    int code = CallUnzip(library, all, options, callbacks);
    bool ok = (code == 0 || code == 1) && library->listing;
    library->listing = false;
    library->listTail = nullptr;
    return ok;
}

namespace {

// The target folder as the library takes it: a bare drive gets its backslash. False when it is too long.
bool ExtractionFolder(const wchar_t* targetFolder, wchar_t* folder)
{
    if (wcslen(targetFolder) + 2 > size_t(kPathChars))
        return false;
    wcscpy(folder, targetFolder);
    if (folder[0] && folder[1] == L':' && folder[2] == 0)
        wcscat(folder, L"\\");
    return true;
}

// Extraction with the entries' folders, replacing existing files, without messages.
UnzipOptions ExtractionOptions(char* archive)
{
    UnzipOptions options = {};
    options.structVersion = 0x600;
    options.quiet = 2;
    options.folders = 1;
    options.overwriteAll = 1;
    options.archive = archive;
    return options;
}

// ExtractZipEntry once the archive has been checked for links.
bool ExtractCheckedEntry(const wchar_t* archivePath, const wchar_t* entryName, const wchar_t* targetFolder,
                         int& libraryCode)
{
    libraryCode = -1;
    if (!archivePath || !entryName || !targetFolder || !IsSafeArchiveEntryName(entryName, targetFolder))
        return false;
    UnzipLibrary* library = GetUnzipLibrary();
    wchar_t folder[kPathChars];
    if (!library || !ExtractionFolder(targetFolder, folder))
        return false;
    LString escaped;
    if (!EscapeArchiveEntryName(entryName, escaped))
        return false;
    LUtf8Text archive(archivePath);
    UnzipOptions options = ExtractionOptions(archive.text);
    UnzipCallbacks callbacks = MakeUnzipCallbacks(nullptr);

    const UINT codePages[] = {CP_UTF8, 437, CP_ACP};
    for (UINT codePage : codePages) {
        char name[kPathChars];
        char folderBytes[kPathChars];
        if (!ToCodePage(codePage, escaped.Text(), name) || !ToCodePage(codePage, folder, folderBytes))
            continue;
        options.extractFolder = folderBytes;
        libraryCode = CallUnzip(library, name, options, callbacks);
        if (libraryCode != 11 && libraryCode != 2)
            break;
    }
    wchar_t extracted[kPathChars];
    const size_t length = wcslen(entryName);
    const bool isFolder = length > 0 && entryName[length - 1] == L'/';
    if (!JoinEntryPath(extracted, folder, entryName))
        return false;
    if (libraryCode == 80) {
        DeleteFileW(extracted);
        return false;
    }
    if (libraryCode == 81 || libraryCode == 82 || libraryCode == -1)
        return false;
    if (isFolder) {
        size_t n = wcslen(extracted);
        if (n > 0 && extracted[n - 1] == L'\\')
            extracted[n - 1] = 0;
    }
    return ExtractedPathExists(extracted, isFolder);
}

// Every entry of an archive already checked for links and unsafe names, in one call of the library.
// False when the library is missing or answered with an error that may have left a part-written file.
bool ExtractWholeArchive(const wchar_t* archivePath, const wchar_t* targetFolder)
{
    UnzipLibrary* library = GetUnzipLibrary();
    wchar_t folder[kPathChars];
    char folderBytes[kPathChars];
    if (!library || !ExtractionFolder(targetFolder, folder) || !ToCodePage(CP_UTF8, folder, folderBytes))
        return false;
    LUtf8Text archive(archivePath);
    UnzipOptions options = ExtractionOptions(archive.text);
    options.extractFolder = folderBytes;
    UnzipCallbacks callbacks = MakeUnzipCallbacks(nullptr);
    char all[] = "*";
    const int code = CallUnzip(library, all, options, callbacks);
    // 0 done, 1 a warning (the entries are there); anything else is checked entry by entry.
    return code == 0 || code == 1;
}

} // namespace

bool ExtractZipEntry(const wchar_t* archivePath, const wchar_t* entryName, const wchar_t* targetFolder,
                     int& libraryCode)
{
    libraryCode = -1;
    if (!archivePath || ScanZipForLinkEntries(archivePath) != ZipLinkScan::NoLinks)
        return false;
    return ExtractCheckedEntry(archivePath, entryName, targetFolder, libraryCode);
}

bool ExtractAllZipEntries(const wchar_t* archivePath, const wchar_t* targetFolder)
{
    ZipEntryInfo* list = nullptr;
    if (!ListZipEntries(list, archivePath)) {
        FreeZipEntries(list);
        return false;
    }
    // One unsafe name or link entry refuses the whole archive before anything is written.
    if (ScanZipForLinkEntries(archivePath) != ZipLinkScan::NoLinks) {
        FreeZipEntries(list);
        return false;
    }
    for (ZipEntryInfo* entry = list; entry; entry = entry->next) {
        if (!IsSafeArchiveEntryName(entry->name, targetFolder)) {
            FreeZipEntries(list);
            return false;
        }
    }
    // The checks above cover every entry, so the library extracts them all in one pass; a call for each
    // entry would read the archive's directory once per entry. An entry that pass did not produce (a
    // name the library writes only under another code page) is then extracted on its own.
    const bool whole = ExtractWholeArchive(archivePath, targetFolder);
    bool any = false;
    for (ZipEntryInfo* entry = list; entry; entry = entry->next) {
        wchar_t target[kPathChars];
        wchar_t parent[kPathChars];
        if (!JoinEntryPath(target, targetFolder, entry->name))
            continue;
        size_t n = wcslen(target);
        const bool isFolder = n > 0 && target[n - 1] == L'\\';
        if (isFolder)
            target[n - 1] = 0;
        if (whole && ExtractedPathExists(target, isFolder)) {
            any = true;
            continue;
        }
        ExtractFolderPath(parent, target);
        int code = 0;
        if ((IsFolder(parent) || CreateFolderTree(parent)) &&
            ExtractCheckedEntry(archivePath, entry->name, targetFolder, code))
            any = true;
    }
    FreeZipEntries(list);
    return any;
}
