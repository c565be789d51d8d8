// An INI-style file of sections and key=value entries, written as UTF-8 without byte-order mark.
// Sections and entries keep the order in which they were added.
#pragma once

#include "foundation/files/Paths.h"

#include <cstdint>

class IniFile {
public:
    struct Entry {
        Entry* next;
        wchar_t key[kPathChars];
        wchar_t value[kPathChars];
    };
    struct Section {
        Section* next;
        wchar_t name[kPathChars];
        Entry* entries;
    };

    explicit IniFile(const wchar_t* path);
    // Saves first when there are unsaved changes.
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Sets a value, adding the section and the entry at the end when they are new; marks the file
    // dirty. False when memory ran out.
    bool SetValue(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    // Writes the whole file; false (and still dirty) when it cannot be created.
    bool Save();

    bool IsDirty() const { return m_dirty != 0; }
    const wchar_t* GetPath() const { return m_path; }
    const Section* GetSections() const { return m_sections; }
    // Last-write time and size of the file as seen after the last save.
    uint32_t GetSavedTime() const { return m_savedTime; }
    uint32_t GetSavedSize() const { return m_savedSize; }

private:
    wchar_t m_path[kPathChars];
    uint8_t m_dirty = 0;
    uint32_t m_savedTime = 0;
    uint32_t m_savedSize = 0;
    Section* m_sections = nullptr;
};
