#include "foundation/files/IniFile.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/LFile.h"
#include "foundation/text/TextHelpers.h"

#include <cwchar>

namespace {

constexpr uint32_t kSaveRetryMs = 1000;
constexpr int kLineChars = 552;

} // namespace

IniFile::IniFile(const wchar_t* path)
{
    CopyToBufferW(m_path, path, kPathChars);
}

IniFile::~IniFile()
{
    if (m_dirty)
        Save();
    while (m_sections != nullptr) {
        Section* section = m_sections;
        m_sections = section->next;
        while (section->entries != nullptr) {
            Entry* entry = section->entries;
            section->entries = entry->next;
            delete entry;
        }
        delete section;
    }
}

bool IniFile::SetValue(const wchar_t* sectionName, const wchar_t* key, const wchar_t* value)
{
    Section** sectionLink = &m_sections;
    while (*sectionLink != nullptr && wcsncmp((*sectionLink)->name, sectionName, kPathChars - 1) != 0) {
        sectionLink = &(*sectionLink)->next;
    }
    if (*sectionLink == nullptr) {
        Section* section = new Section;
        if (section == nullptr)
            return false;
        section->next = nullptr;
        section->entries = nullptr;
        CopyToBufferW(section->name, sectionName, kPathChars);
        *sectionLink = section;
    }
    Entry** entryLink = &(*sectionLink)->entries;
    while (*entryLink != nullptr && wcsncmp((*entryLink)->key, key, kPathChars - 1) != 0) {
        entryLink = &(*entryLink)->next;
    }
    if (*entryLink == nullptr) {
        Entry* entry = new Entry;
        if (entry == nullptr)
            return false;
        entry->next = nullptr;
        CopyToBufferW(entry->key, key, kPathChars);
        *entryLink = entry;
    }
    CopyToBufferW((*entryLink)->value, value, kPathChars);
    m_dirty = 1;
    return true;
}

bool IniFile::Save()
{
    LFile file;
    if (!file.OpenWriteWithRetry(m_path, kSaveRetryMs))
        return false;
    wchar_t line[kLineChars];
    bool written = true;
    for (const Section* section = m_sections; section != nullptr; section = section->next) {
        swprintf(line, kLineChars, L"[%ls]\r\n", section->name);
        written &= file.WriteTextUtf8(line);
        for (const Entry* entry = section->entries; entry != nullptr; entry = entry->next) {
            swprintf(line, kLineChars, L"%ls=%ls\r\n", entry->key, entry->value);
            written &= file.WriteTextUtf8(line);
        }
        written &= file.WriteTextUtf8(L"\r\n");
    }
    written &= SetEndOfFile(file.GetHandle()) != 0;
    file.Close();
    // A short write (a full disk) is no save: the changes stay marked for the next attempt.
    if (!written)
        return false;
    m_savedTime = GetFileModifiedTime(m_path);
    m_savedSize = static_cast<uint32_t>(GetFileSizeOfPath(m_path));
    m_dirty = 0;
    return true;
}
