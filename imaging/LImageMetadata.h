// The metadata written into a saved image: text values under the keys "XPCOMMENT", "XPAUTHOR",
// "SOFTWARE", "PROCESSINGSOFTWARE" and "COPYRIGHT", and tags given by number with their raw values.
// The writer lives in the codecs layer, which installs it at start-up.
#pragma once

#include "foundation/text/LStringMap.h"

#include <cstdint>

struct LImageMetadataTag {
    LImageMetadataTag* next;
    uint16_t tag;
    uint16_t type; // TIFF field type
    uint32_t count;
    uint32_t size; // bytes that follow the record (little-endian values)
};

class LImageMetadata {
public:
    LImageMetadata() = default;
    ~LImageMetadata();
    LImageMetadata(const LImageMetadata&) = delete;
    LImageMetadata& operator=(const LImageMetadata&) = delete;

    bool Set(const wchar_t* key, const wchar_t* value) { return m_values.Set(key, value); }
    // The value of a key; null when it is missing.
    const wchar_t* Get(const wchar_t* key) const { return m_values.GetText(key, nullptr); }
    // Stores a tag by number, replacing one of the same number; false when it cannot be allocated.
    bool SetTag(uint16_t tag, uint16_t type, uint32_t count, const void* bytes, uint32_t size);
    // The numbered tags in the order they were first set.
    const LImageMetadataTag* FirstTag() const { return m_tags; }
    static const uint8_t* TagBytes(const LImageMetadataTag* tag) { return reinterpret_cast<const uint8_t*>(tag + 1); }

    // Writes the metadata into a file that was just saved successfully: sets the program's credit line as
    // "SOFTWARE" when there is none, then writes into a JPEG or TIFF file (by extension). Camera RAW
    // files are never written. False when nothing was written.
    bool WriteToFile(const wchar_t* path);

private:
    LStringMap m_values;
    LImageMetadataTag* m_tags = nullptr;
};

// The "SOFTWARE" value set when the metadata has none.
extern const wchar_t kImageMetadataCredit[];

// The writer the codecs layer installs: writes the metadata into the file at path.
using ImageMetadataWriter = bool (*)(const LImageMetadata& metadata, const wchar_t* path);
void InstallImageMetadataWriter(ImageMetadataWriter writer);
