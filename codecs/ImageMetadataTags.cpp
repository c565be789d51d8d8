#include "codecs/ImageMetadataTags.h"

#include "codecs/ExifMetadata.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/StringConvert.h"
#include "imaging/LImageMetadata.h"

#include <cwchar>

namespace {

// Adds a tag at the head; false when it cannot be allocated.
bool PushMetadataTag(ExifTag*& list, uint16_t tag, uint16_t type, uint32_t count, const void* bytes, uint32_t size)
{
    ExifTag* node = NewExifTag(tag, type, count, bytes, size);
    if (!node)
        return false;
    node->next = list;
    list = node;
    return true;
}

// UTF-8 text with its terminator as an ASCII tag.
bool PushTextTag(ExifTag*& list, uint16_t tag, const wchar_t* text)
{
    LByteString utf8;
    if (!WideToUtf8String(utf8, text, static_cast<uint32_t>(wcslen(text))))
        return false;
    const uint32_t size = utf8.length + 1;
    return PushMetadataTag(list, tag, kExifAscii, size, utf8.Text(), size);
}

// UTF-16LE text with its terminator as a BYTE tag (the XP tags).
bool PushWideTag(ExifTag*& list, uint16_t tag, const wchar_t* text)
{
    const uint32_t units = static_cast<uint32_t>(wcslen(text)) + 1;
    if (units > 32768)
        return false;
    auto* bytes = static_cast<uint8_t*>(LMalloc(units * 2));
    if (!bytes)
        return false;
    for (uint32_t i = 0; i < units; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(text[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    const bool pushed = PushMetadataTag(list, tag, kExifByte, units * 2, bytes, units * 2);
    LFree(bytes);
    return pushed;
}

} // namespace

ExifTag* BuildExifTagsFromMetadata(const LImageMetadata& metadata)
{
    ExifTag* list = nullptr;
    bool ok = true;
    if (const wchar_t* author = metadata.Get(L"XPAUTHOR"))
        ok = PushTextTag(list, kExifTagArtist, author) && PushWideTag(list, kExifTagXpAuthor, author);
    if (const wchar_t* comment = metadata.Get(L"XPCOMMENT"); ok && comment)
        ok = PushWideTag(list, kExifTagXpComment, comment);
    if (const wchar_t* software = metadata.Get(L"SOFTWARE"); ok && software)
        ok = PushTextTag(list, kExifTagSoftware, software);
    if (const wchar_t* processing = metadata.Get(L"PROCESSINGSOFTWARE"); ok && processing)
        ok = PushTextTag(list, kExifTagProcessingSoftware, processing);
    if (const wchar_t* copyright = metadata.Get(L"COPYRIGHT"); ok && copyright)
        ok = PushTextTag(list, kExifTagCopyright, copyright);
    for (const LImageMetadataTag* tag = metadata.FirstTag(); ok && tag; tag = tag->next) {
        // Sub-IFD pointers are the writer's own: a number given for one would point nowhere.
        if (tag->tag == kExifTagExifIfd || tag->tag == kExifTagGpsIfd || tag->tag == kExifTagInteropIfd)
            continue;
        // A numbered tag replaces a named one of the same number.
        for (ExifTag** slot = &list; *slot;) {
            if ((*slot)->tag == tag->tag) {
                ExifTag* dropped = *slot;
                *slot = dropped->next;
                dropped->next = nullptr;
                FreeExifTag(dropped);
            } else {
                slot = &(*slot)->next;
            }
        }
        ok = PushMetadataTag(list, tag->tag, tag->type, tag->count, LImageMetadata::TagBytes(tag), tag->size);
    }
    if (!ok) {
        FreeExifTagList(list);
        return nullptr;
    }
    return SortExifTags(list);
}

bool WriteImageMetadataToFile(const LImageMetadata& metadata, const wchar_t* path)
{
    ExifTag* tags = BuildExifTagsFromMetadata(metadata);
    const bool written = tags && WriteImageMetadata(tags, path);
    FreeExifTagList(tags);
    return written;
}
