#include "imaging/LImageMetadata.h"

#include "foundation/memory/LMemory.h"
#include "imaging/ImageFileTypes.h"

#include <cstring>

namespace {

ImageMetadataWriter installedMetadataWriter = nullptr;

} // namespace

const wchar_t kImageMetadataCredit[] = L"Quorvel graphic design editor";

void InstallImageMetadataWriter(ImageMetadataWriter writer)
{
    installedMetadataWriter = writer;
}

LImageMetadata::~LImageMetadata()
{
    while (m_tags) {
        LImageMetadataTag* next = m_tags->next;
        LFree(m_tags);
        m_tags = next;
    }
}

bool LImageMetadata::SetTag(uint16_t tag, uint16_t type, uint32_t count, const void* bytes, uint32_t size)
{
    auto* record = static_cast<LImageMetadataTag*>(LMalloc(sizeof(LImageMetadataTag) + size));
    if (!record)
        return false;
    record->next = nullptr;
    record->tag = tag;
    record->type = type;
    record->count = count;
    record->size = size;
    if (size)
        memcpy(record + 1, bytes, size);
    LImageMetadataTag** slot = &m_tags;
    while (*slot && (*slot)->tag != tag)
        slot = &(*slot)->next;
    if (*slot) {
        record->next = (*slot)->next;
        LFree(*slot);
    }
    *slot = record;
    return true;
}

bool LImageMetadata::WriteToFile(const wchar_t* path)
{
    if (!Get(L"SOFTWARE"))
        Set(L"SOFTWARE", kImageMetadataCredit);
    int32_t code = -1;
    if (!GetImageFileTypeFromExtension(path, &code) || (code != kImageFileJpeg && code != kImageFileTiff))
        return false;
    return installedMetadataWriter && installedMetadataWriter(*this, path);
}
