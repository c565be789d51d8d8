#include "foundation/files/FileTypeList.h"

#include "foundation/memory/LMemory.h"

#include <cwchar>

namespace {

wchar_t* CopyText(const wchar_t* text)
{
    const size_t length = text ? wcslen(text) : 0;
    wchar_t* copy = static_cast<wchar_t*>(LMalloc((length + 1) * sizeof(wchar_t)));
    if (!copy)
        return nullptr;
    if (length)
        CopyBytes(copy, text, length * sizeof(wchar_t));
    copy[length] = L'\0';
    return copy;
}

} // namespace

FileTypeList::~FileTypeList()
{
    FreeFileTypeList(*this);
}

FileTypeEntry* CreateFileTypeEntry(const wchar_t* description, const wchar_t* pattern)
{
    FileTypeEntry* entry = static_cast<FileTypeEntry*>(LMalloc(sizeof(FileTypeEntry)));
    if (!entry)
        return nullptr;
    entry->next = nullptr;
    entry->description = CopyText(description);
    entry->pattern = CopyText(pattern);
    if (!entry->description || !entry->pattern) {
        DeleteFileTypeEntry(entry);
        return nullptr;
    }
    return entry;
}

void DeleteFileTypeEntry(FileTypeEntry* entry)
{
    if (!entry)
        return;
    LFree(entry->description);
    LFree(entry->pattern);
    LFree(entry);
}

void FreeFileTypeList(FileTypeList& list)
{
    while (FileTypeEntry* entry = list.head) {
        list.head = entry->next;
        DeleteFileTypeEntry(entry);
    }
}
