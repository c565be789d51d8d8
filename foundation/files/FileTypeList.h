// A singly linked list of file types {description, pattern} for the file dialogs' filters.
#pragma once

struct FileTypeEntry {
    wchar_t* description; // LMalloc'd
    wchar_t* pattern;     // LMalloc'd, e.g. "*.jpg;*.jpeg"
    FileTypeEntry* next;
};

struct FileTypeList {
    FileTypeEntry* head = nullptr;

    FileTypeList() = default;
    ~FileTypeList();
    FileTypeList(const FileTypeList&) = delete;
    FileTypeList& operator=(const FileTypeList&) = delete;
};

// An entry with copies of both texts (null texts copy as empty); null when memory runs out.
FileTypeEntry* CreateFileTypeEntry(const wchar_t* description, const wchar_t* pattern);
void DeleteFileTypeEntry(FileTypeEntry* entry);
// Unlinks and frees every entry; the list ends empty.
void FreeFileTypeList(FileTypeList& list);
