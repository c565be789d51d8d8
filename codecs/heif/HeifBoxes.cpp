#include "codecs/heif/HeifBoxes.h"

#include "foundation/memory/LMemory.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryReadStream.h"

#include <new>

namespace {

constexpr uint32_t kMeta = HeifFourCc("meta");
constexpr uint32_t kPrimaryItem = HeifFourCc("pitm");
constexpr uint32_t kItemProperties = HeifFourCc("iprp");
constexpr uint32_t kItemLocations = HeifFourCc("iloc");
constexpr uint32_t kItemInfos = HeifFourCc("iinf");
constexpr uint32_t kItemReferences = HeifFourCc("iref");
constexpr uint32_t kItemData = HeifFourCc("idat");
constexpr uint32_t kSpatialExtent = HeifFourCc("ispe");
constexpr uint32_t kRotation = HeifFourCc("irot");
constexpr uint32_t kHevcConfig = HeifFourCc("hvcC");
constexpr uint32_t kGrid = HeifFourCc("grid");
constexpr uint32_t kHevcItem = HeifFourCc("hvc1");
constexpr uint32_t kDerivedImage = HeifFourCc("dimg");

bool Read16(HeifSource& source, uint32_t& value)
{
    uint64_t wide = 0;
    if (!ReadBigEndianN(source, 2, wide))
        return false;
    value = uint32_t(wide);
    return true;
}

bool Read32(HeifSource& source, uint32_t& value)
{
    uint64_t wide = 0;
    if (!ReadBigEndianN(source, 4, wide))
        return false;
    value = uint32_t(wide);
    return true;
}

// An item ID of 16 bits, or 32 bits when wide.
bool ReadItemId(HeifSource& source, bool wide, uint32_t& id)
{
    return wide ? Read32(source, id) : Read16(source, id);
}

// A child box at start whose header has been read: true when its size covers its header and it ends
// within its parent. end receives where it ends.
bool ChildFits(HeifSource& source, uint64_t start, uint64_t size, uint64_t parentEnd, uint64_t& end)
{
    const uint64_t headerSize = source.Tell() - start;
    if (size < headerSize || size > parentEnd - start)
        return false;
    end = start + size;
    return true;
}

// Deletes a chain of nodes linked by next, releasing what each node owns first.
template <typename Node, typename Release>
void FreeChain(Node*& head, Release release)
{
    while (head) {
        Node* next = head->next;
        release(*head);
        delete head;
        head = next;
    }
}

void FreeExtents(HeifExtent* extent)
{
    FreeChain(extent, [](HeifExtent&) {});
}

void FreeLocations(HeifItemLocation*& locations)
{
    FreeChain(locations, [](HeifItemLocation& location) { FreeExtents(location.extents); });
}

void FreeInfos(HeifInfoEntry*& infos)
{
    FreeChain(infos, [](HeifInfoEntry&) {});
}

void FreeReferences(HeifItemReference*& references)
{
    FreeChain(references, [](HeifItemReference& reference) { LFree(reference.toItemIds); });
}

void FreeItemProperties(HeifItemProperties*& properties)
{
    FreeChain(properties, [](HeifItemProperties& entry) { ReleaseHevcConfig(entry.config); });
}

void FreeConfigArrays(HevcConfig& config)
{
    if (!config.arrays)
        return;
    for (uint32_t i = 0; i < config.arrayCount; ++i) {
        HevcNalArray& array = config.arrays[i];
        if (array.units)
            for (uint32_t u = 0; u < array.count; ++u)
                LFree(array.units[u].data);
        delete[] array.units;
    }
    delete[] config.arrays;
    config.arrays = nullptr;
}

const HeifItemLocation* FindLocation(const HeifItemTables& tables, uint32_t itemId)
{
    for (const HeifItemLocation* location = tables.locations; location; location = location->next)
        if (location->itemId == itemId)
            return location;
    return nullptr;
}

// The property container's children, each followed by a seek to its end.
bool ReadPropertyBoxes(HeifSource& source, uint64_t containerEnd, HeifProperty*& properties, uint32_t& count)
{
    HeifProperty** tail = &properties;
    uint64_t position = source.Tell();
    while (position < containerEnd) {
        uint32_t type = 0;
        uint64_t size = 0, end = 0;
        if (!source.Seek(position) || !ReadBoxHeader(source, type, size))
            break;
        if (!ChildFits(source, position, size, containerEnd, end))
            return false;
        HeifProperty* property = new HeifProperty;
        if (!property)
            return false;
        property->type = type;
        *tail = property;
        tail = &property->next;
        ++count;
        if (type == kSpatialExtent) {
            uint8_t version = 0;
            uint32_t flags = 0;
            if (!ReadFullBoxHeader(source, version, flags) || !Read32(source, property->width) ||
                !Read32(source, property->height))
                return false;
        } else if (type == kRotation) {
            uint8_t angle = 0;
            if (!source.ReadByte(angle))
                return false;
            property->rotation = (angle & 3) * 90;
        } else if (type == kHevcConfig) {
            property->config = new HevcConfig;
            if (!property->config || !ParseHevcConfig(source, *property->config, end))
                return false;
        }
        position = end;
    }
    return true;
}

// The association box (ipma) over the numbered properties (1-based in the file).
bool ReadAssociations(HeifSource& source, HeifItemTables& tables, uint64_t boxEnd, HeifProperty** numbered,
                      uint32_t count)
{
    uint8_t version = 0;
    uint32_t flags = 0, entries = 0;
    if (!ReadFullBoxHeader(source, version, flags) || !Read32(source, entries))
        return false;
    for (uint32_t e = 0; e < entries; ++e) {
        if (source.Tell() >= boxEnd)
            return false;
        uint32_t itemId = 0;
        uint8_t associations = 0;
        if (!ReadItemId(source, version != 0, itemId) || !source.ReadByte(associations))
            return false;
        uint32_t width = 0, height = 0;
        int32_t rotation = 0;
        HevcConfig* config = nullptr;
        for (uint32_t a = 0; a < associations; ++a) {
            uint32_t index = 0;
            if (flags & 1) {
                if (!Read16(source, index))
                    return false;
                index &= 0x7FFF;
            } else {
                uint8_t value = 0;
                if (!source.ReadByte(value))
                    return false;
                index = value & 0x7F;
            }
            if (index > count)
                return false;
            if (index == 0)
                continue;
            const HeifProperty* property = numbered[index - 1];
            if (property->type == kSpatialExtent) {
                width = property->width;
                height = property->height;
            } else if (property->type == kRotation) {
                rotation = property->rotation;
            } else if (property->type == kHevcConfig) {
                config = property->config;
            }
        }
        HeifItemProperties* record = nullptr;
        for (HeifItemProperties* existing = tables.properties; existing; existing = existing->next)
            if (existing->itemId == itemId)
                record = existing;
        if (!record) {
            record = new HeifItemProperties;
            if (!record)
                return false;
            record->itemId = itemId;
            record->next = tables.properties;
            tables.properties = record;
        }
        record->width = width;
        record->height = height;
        record->rotation = rotation;
        if (config)
            RetainHevcConfig(config);
        ReleaseHevcConfig(record->config);
        record->config = config;
    }
    return true;
}

} // namespace

HeifStreamSource::HeifStreamSource(LComStream* stream)
{
    m_file = dynamic_cast<LFileReadStream*>(stream);
    if (!m_file)
        m_memory = dynamic_cast<LMemoryReadStreamBase*>(stream);
}

uint32_t HeifStreamSource::Read(void* buffer, uint32_t count)
{
    if (m_file)
        return m_file->ReadBytes(buffer, count);
    return m_memory ? uint32_t(m_memory->ReadRaw(buffer, count)) : 0;
}

uint64_t HeifStreamSource::Tell()
{
    if (m_file)
        return m_file->Tell();
    return m_memory ? m_memory->Position() : 0;
}

bool HeifStreamSource::Seek(uint64_t position)
{
    if (position > Size())
        return false;
    if (m_file)
        return m_file->SeekTo(position);
    if (!m_memory)
        return false;
    m_memory->SetPosition(position);
    return true;
}

uint64_t HeifStreamSource::Size()
{
    if (m_file)
        return m_file->Size();
    return m_memory ? m_memory->Size() : 0;
}

void HeifBytes::Free()
{
    LFree(data);
    data = nullptr;
    size = 0;
}

void ReleaseHevcConfig(HevcConfig* config)
{
    if (!config || InterlockedDecrement(&config->references) != 0)
        return;
    FreeConfigArrays(*config);
    delete config;
}

bool ReadBigEndianN(HeifSource& source, uint32_t byteCount, uint64_t& value)
{
    if (byteCount > 8)
        return false;
    uint8_t bytes[8];
    if (byteCount && source.Read(bytes, byteCount) != byteCount)
        return false;
    uint64_t result = 0;
    for (uint32_t i = 0; i < byteCount; ++i)
        result = result << 8 | bytes[i];
    value = result;
    return true;
}

bool ReadBoxHeader(HeifSource& source, uint32_t& type, uint64_t& size)
{
    uint32_t size32 = 0, boxType = 0;
    if (!Read32(source, size32) || !Read32(source, boxType))
        return false;
    uint64_t boxSize = size32;
    if (size32 == 1 && !ReadBigEndianN(source, 8, boxSize))
        return false;
    type = boxType;
    size = boxSize;
    return true;
}

bool ReadFullBoxHeader(HeifSource& source, uint8_t& version, uint32_t& flags)
{
    uint32_t word = 0;
    if (!Read32(source, word))
        return false;
    version = uint8_t(word >> 24);
    flags = word & 0xFFFFFF;
    return true;
}

bool ParseHeifMeta(HeifSource& source, HeifItemTables& tables, uint32_t& primaryItemId)
{
    const uint64_t fileSize = source.Size();
    uint32_t childrenRead = 0;
    uint64_t position = 0;
    for (;;) {
        uint32_t type = 0;
        uint64_t size = 0;
        if (!source.Seek(position) || !ReadBoxHeader(source, type, size))
            return true;
        if (size == 0)
            return childrenRead > 0;
        uint64_t boxEnd = 0;
        if (!ChildFits(source, position, size, fileSize, boxEnd))
            return false;
        if (type == kMeta) {
            uint8_t version = 0;
            uint32_t flags = 0;
            if (!ReadFullBoxHeader(source, version, flags))
                return false;
            uint64_t child = source.Tell();
            while (child < boxEnd) {
                uint32_t childType = 0;
                uint64_t childSize = 0, childEnd = 0;
                if (!source.Seek(child) || !ReadBoxHeader(source, childType, childSize))
                    break;
                if (!ChildFits(source, child, childSize, boxEnd, childEnd))
                    return false;
                ++childrenRead;
                bool ok = true;
                if (childType == kPrimaryItem) {
                    uint8_t childVersion = 0;
                    uint32_t childFlags = 0;
                    ok = ReadFullBoxHeader(source, childVersion, childFlags) &&
                         ReadItemId(source, childVersion != 0, primaryItemId);
                } else if (childType == kItemProperties) {
                    ok = ParseItemProperties(source, tables, childEnd);
                } else if (childType == kItemLocations) {
                    ok = ParseItemLocations(source, tables, childEnd);
                } else if (childType == kItemInfos) {
                    ok = ParseItemInfos(source, tables, childEnd);
                } else if (childType == kItemReferences) {
                    ok = ParseItemReferences(source, tables, childEnd);
                } else if (childType == kItemData) {
                    const uint64_t count = childEnd - source.Tell();
                    LFree(tables.idat);
                    tables.idat = nullptr;
                    tables.idatSize = 0;
                    if (count > 0x7FFFFFFF)
                        return false;
                    if (count) {
                        tables.idat = static_cast<uint8_t*>(AllocateChecked(size_t(count)));
                        if (!tables.idat)
                            return false;
                        tables.idatSize = uint32_t(count);
                        ok = source.Read(tables.idat, uint32_t(count)) == count;
                    }
                }
                if (!ok)
                    return false;
                child = childEnd;
            }
        }
        position = boxEnd;
    }
}

bool ParseItemInfos(HeifSource& source, HeifItemTables& tables, uint64_t boxEnd)
{
    uint8_t version = 0;
    uint32_t flags = 0, count = 0;
    if (!ReadFullBoxHeader(source, version, flags) || !ReadItemId(source, version != 0, count))
        return false;
    HeifInfoEntry** tail = &tables.infos;
    while (*tail)
        tail = &(*tail)->next;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t start = source.Tell();
        uint32_t type = 0, entryFlags = 0;
        uint64_t size = 0, end = 0;
        uint8_t entryVersion = 0;
        // An entry that cannot be read ends the list: nothing after it can be read either.
        if (start >= boxEnd || !ReadBoxHeader(source, type, size))
            break;
        if (!ChildFits(source, start, size, boxEnd, end))
            return false;
        if (!ReadFullBoxHeader(source, entryVersion, entryFlags))
            break;
        HeifItemInfo info;
        if (entryVersion <= 3 && !ReadItemId(source, entryVersion == 3, info.itemId))
            return false;
        if (entryVersion >= 2) {
            uint32_t protection = 0;
            if (!Read16(source, protection) || !Read32(source, info.itemType))
                return false;
        }
        if (!source.Seek(end))
            return false;
        HeifInfoEntry* entry = new HeifInfoEntry;
        if (!entry)
            return false;
        entry->info = info;
        *tail = entry;
        tail = &entry->next;
    }
    return true;
}

bool ParseItemLocations(HeifSource& source, HeifItemTables& tables, uint64_t boxEnd)
{
    uint8_t version = 0, sizes = 0, moreSizes = 0;
    uint32_t flags = 0;
    if (!ReadFullBoxHeader(source, version, flags) || !source.ReadByte(sizes) || !source.ReadByte(moreSizes))
        return false;
    const uint32_t offsetSize = sizes >> 4, lengthSize = sizes & 15;
    const uint32_t baseOffsetSize = moreSizes >> 4, indexSize = moreSizes & 15;
    if (offsetSize > 8 || lengthSize > 8 || baseOffsetSize > 8 || indexSize > 8)
        return false;
    uint32_t count = 0;
    if (version > 2)
        return true;
    if (!ReadItemId(source, version == 2, count))
        return false;
    const bool hasIndex = (version == 1 || version == 2) && indexSize != 0;
    const uint64_t extentBytes = (hasIndex ? indexSize : 0) + offsetSize + lengthSize;
    for (uint32_t i = 0; i < count; ++i) {
        if (source.Tell() >= boxEnd)
            return false;
        uint32_t method = 0, reference = 0, extentCount = 0;
        uint64_t baseOffset = 0;
        HeifItemLocation* location = new HeifItemLocation;
        if (!location)
            return false;
        location->version = version;
        location->next = tables.locations;
        tables.locations = location;
        if (!ReadItemId(source, version == 2, location->itemId))
            return false;
        if (version == 1 || version == 2) {
            if (!Read16(source, method))
                return false;
            location->constructionMethod = uint16_t(method & 3);
        }
        if (!Read16(source, reference) || !ReadBigEndianN(source, baseOffsetSize, baseOffset) ||
            !Read16(source, extentCount))
            return false;
        location->dataReferenceIndex = uint16_t(reference);
        location->baseOffset = baseOffset;
        // The extents must be held by the box; extents stored in no bytes at all say nothing
        // beyond the first, so more than one of them is refused.
        const uint64_t left = boxEnd - source.Tell();
        if (extentBytes ? uint64_t(extentCount) * extentBytes > left : extentCount > 1)
            return false;
        HeifExtent** tail = &location->extents;
        for (uint32_t e = 0; e < extentCount; ++e) {
            HeifExtent* extent = new HeifExtent;
            if (!extent)
                return false;
            *tail = extent;
            tail = &extent->next;
            if ((hasIndex && !ReadBigEndianN(source, indexSize, extent->index)) ||
                !ReadBigEndianN(source, offsetSize, extent->offset) ||
                !ReadBigEndianN(source, lengthSize, extent->length))
                return false;
        }
    }
    return true;
}

bool ParseItemReferences(HeifSource& source, HeifItemTables& tables, uint64_t boxEnd)
{
    uint8_t version = 0;
    uint32_t flags = 0;
    if (!ReadFullBoxHeader(source, version, flags))
        return false;
    FreeReferences(tables.references);
    const uint32_t idBytes = version == 0 ? 2 : 4;
    HeifItemReference** tail = &tables.references;
    while (source.Tell() < boxEnd) {
        const uint64_t start = source.Tell();
        uint32_t type = 0, count = 0;
        uint64_t size = 0;
        HeifItemReference* reference = new HeifItemReference;
        if (!reference)
            return false;
        *tail = reference;
        tail = &reference->next;
        if (!ReadBoxHeader(source, type, size) || source.Tell() > boxEnd)
            return false;
        reference->type = type;
        if (!ReadItemId(source, version != 0, reference->fromItemId) || !Read16(source, count))
            return false;
        // The IDs must lie within the box before room is made for them.
        const uint64_t at = source.Tell();
        if (at > boxEnd || uint64_t(count) * idBytes > boxEnd - at)
            return false;
        if (count && !ResizeIntArray(&reference->toItemIds, count))
            return false;
        reference->count = count;
        for (uint32_t i = 0; i < count; ++i)
            if (!ReadItemId(source, version != 0, reference->toItemIds[i]))
                return false;
        if (source.Tell() <= start)
            return false;
    }
    return true;
}

bool ParseItemProperties(HeifSource& source, HeifItemTables& tables, uint64_t boxEnd)
{
    const uint64_t containerStart = source.Tell();
    uint32_t containerType = 0;
    uint64_t containerSize = 0, containerEnd = 0;
    if (!ReadBoxHeader(source, containerType, containerSize) ||
        !ChildFits(source, containerStart, containerSize, boxEnd, containerEnd))
        return false;
    HeifProperty* properties = nullptr;
    uint32_t count = 0;
    bool ok = ReadPropertyBoxes(source, containerEnd, properties, count);
    HeifProperty** numbered = nullptr;
    if (ok && count) {
        numbered = new HeifProperty*[count];
        ok = numbered != nullptr;
        uint32_t i = 0;
        for (HeifProperty* property = properties; ok && property; property = property->next)
            numbered[i++] = property;
    }
    if (ok) {
        uint32_t type = 0;
        uint64_t size = 0, end = 0;
        ok = source.Seek(containerEnd) && ReadBoxHeader(source, type, size) &&
             ChildFits(source, containerEnd, size, boxEnd, end) &&
             ReadAssociations(source, tables, end, numbered, count);
    }
    delete[] numbered;
    FreeHeifProperties(properties);
    return ok;
}

bool ParseHevcConfig(HeifSource& source, HevcConfig& config, uint64_t boxEnd)
{
    uint8_t head[23];
    if (source.Read(head, sizeof(head)) != sizeof(head))
        return false;
    config.version = head[0];
    config.profileSpace = head[1] >> 6;
    config.tierFlag = (head[1] >> 5) & 1;
    config.profileIndication = head[1] & 31;
    config.compatibilityFlags = uint32_t(head[2]) << 24 | uint32_t(head[3]) << 16 | uint32_t(head[4]) << 8 | head[5];
    for (int i = 0; i < 6; ++i)
        config.constraintFlags[i] = head[6 + i];
    config.level = head[12];
    config.minSpatialSegmentation = uint16_t((head[13] << 8 | head[14]) & 0x0FFF);
    config.parallelismType = head[15] & 3;
    config.chromaFormat = head[16] & 3;
    config.lumaBitDepthMinus8 = head[17] & 7;
    config.chromaBitDepthMinus8 = head[18] & 7;
    config.averageFrameRate = uint16_t(head[19] << 8 | head[20]);
    config.layerNestingLengthByte = head[21];
    FreeConfigArrays(config);
    config.arrayCount = 0;
    const uint8_t arrays = head[22];
    if (!arrays)
        return true;
    config.arrays = new HevcNalArray[arrays];
    if (!config.arrays)
        return false;
    config.arrayCount = arrays;
    for (uint32_t a = 0; a < arrays; ++a) {
        HevcNalArray& array = config.arrays[a];
        uint8_t typeByte = 0;
        uint32_t count = 0;
        if (!source.ReadByte(typeByte) || !Read16(source, count))
            return false;
        array.complete = (typeByte & 0x80) != 0;
        array.nalType = typeByte & 0x3F;
        // Each unit takes at least its two length bytes from the box.
        const uint64_t at = source.Tell();
        if (at > boxEnd || uint64_t(count) * 2 > boxEnd - at)
            return false;
        if (!count)
            continue;
        array.units = new HevcNalUnit[count];
        if (!array.units)
            return false;
        array.count = uint16_t(count);
        for (uint32_t u = 0; u < count; ++u) {
            uint32_t length = 0;
            if (!Read16(source, length) || length > boxEnd - source.Tell())
                return false;
            if (!length)
                continue;
            array.units[u].data = static_cast<uint8_t*>(LMalloc(length));
            if (!array.units[u].data)
                return false;
            array.units[u].length = uint16_t(length);
            if (source.Read(array.units[u].data, length) != length)
                return false;
        }
    }
    return true;
}

HeifItemInfo FindItemInfo(const HeifItemTables& tables, uint32_t itemId)
{
    for (const HeifInfoEntry* entry = tables.infos; entry; entry = entry->next)
        if (entry->info.itemId == itemId)
            return entry->info;
    HeifItemInfo none;
    none.itemId = itemId;
    return none;
}

const HeifItemProperties* FindItemProperties(const HeifItemTables& tables, uint32_t itemId)
{
    for (const HeifItemProperties* record = tables.properties; record; record = record->next)
        if (record->itemId == itemId)
            return record;
    return nullptr;
}

bool ReadItemData(HeifSource& source, const HeifItemTables& tables, uint32_t itemId, HeifBytes& out)
{
    const HeifItemLocation* location = FindLocation(tables, itemId);
    if (!location || location->constructionMethod == 2)
        return false;
    const bool inIdat = location->constructionMethod == 1;
    const uint64_t limit = inIdat ? tables.idatSize : source.Size();
    // Every extent must lie inside its container, and so must their sum, before any block is made.
    uint64_t total = 0;
    for (const HeifExtent* extent = location->extents; extent; extent = extent->next) {
        const uint64_t start = location->baseOffset + extent->offset;
        if (start < location->baseOffset || start > limit || extent->length > limit - start ||
            extent->length > limit - total)
            return false;
        total += extent->length;
    }
    if (total > 0x7FFFFFFF)
        return false;
    uint8_t* block = nullptr;
    if (total) {
        block = static_cast<uint8_t*>(AllocateChecked(size_t(total)));
        if (!block)
            return false;
    }
    const uint64_t saved = source.Tell();
    bool ok = true;
    uint64_t filled = 0;
    for (const HeifExtent* extent = location->extents; ok && extent; extent = extent->next) {
        const uint64_t start = location->baseOffset + extent->offset;
        const uint32_t length = uint32_t(extent->length);
        if (!length)
            continue;
        if (inIdat)
            CopyBytes(block + filled, tables.idat + start, length);
        else
            ok = source.Seek(start) && source.Read(block + filled, length) == length;
        filled += length;
    }
    source.Seek(saved);
    if (!ok) {
        LFree(block);
        return false;
    }
    out.Free();
    out.data = block;
    out.size = uint32_t(total);
    return true;
}

bool ParseImageGrid(const uint8_t* data, uint32_t size, HeifGrid& grid)
{
    if (!data || size < 4)
        return false;
    const bool wide = (data[1] & 1) != 0;
    if (size < (wide ? 12u : 8u))
        return false;
    grid.rows = uint32_t(data[2]) + 1;
    grid.columns = uint32_t(data[3]) + 1;
    const uint8_t* p = data + 4;
    if (wide) {
        grid.outputWidth = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        grid.outputHeight = uint32_t(p[4]) << 24 | uint32_t(p[5]) << 16 | uint32_t(p[6]) << 8 | p[7];
    } else {
        grid.outputWidth = uint32_t(p[0]) << 8 | p[1];
        grid.outputHeight = uint32_t(p[2]) << 8 | p[3];
    }
    return true;
}

bool AddHevcTile(const HeifItemInfo& info, HeifSource& source, uint32_t itemId, const HeifItemTables& tables,
                 HevcTile**& tail)
{
    if (info.itemType != kHevcItem)
        return false;
    const HeifItemProperties* properties = FindItemProperties(tables, itemId);
    // The first unit of the first non-empty array of each parameter-set type: VPS, SPS, PPS.
    const HevcNalUnit* parameterSets[3] = {};
    uint64_t headerSize = 0;
    if (properties && properties->config) {
        const HevcConfig& config = *properties->config;
        for (uint32_t t = 0; t < 3; ++t)
            for (uint32_t a = 0; a < config.arrayCount && !parameterSets[t]; ++a)
                if (config.arrays[a].nalType == 32 + t && config.arrays[a].count) {
                    parameterSets[t] = &config.arrays[a].units[0];
                    headerSize += 4 + parameterSets[t]->length;
                }
    }
    HeifBytes data;
    if (!ReadItemData(source, tables, itemId, data))
        return false;
    // Each 4-byte length prefix becomes a start code.
    for (uint64_t offset = 0; offset + 4 <= data.size;) {
        uint8_t* p = data.data + offset;
        const uint64_t length = uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | p[3];
        p[0] = 0, p[1] = 0, p[2] = 0, p[3] = 1;
        offset += length + 4;
    }
    const uint64_t total = headerSize + data.size;
    if (total > 0x7FFFFFFF)
        return false;
    HevcTile* tile = new HevcTile;
    if (!tile)
        return false;
    tile->bitstream = total ? static_cast<uint8_t*>(AllocateChecked(size_t(total))) : nullptr;
    if (total && !tile->bitstream) {
        delete tile;
        return false;
    }
    uint8_t* out = tile->bitstream;
    for (const HevcNalUnit* unit : parameterSets) {
        if (!unit)
            continue;
        out[0] = 0, out[1] = 0, out[2] = 0, out[3] = 1;
        CopyBytes(out + 4, unit->data, unit->length);
        out += 4 + unit->length;
    }
    CopyBytes(out, data.data, data.size);
    tile->size = uint32_t(total);
    if (properties) {
        tile->width = properties->width;
        tile->height = properties->height;
    }
    *tail = tile;
    tail = &tile->next;
    return true;
}

bool ReadHeifPrimaryImage(HeifSource& source, HeifItemTables& tables, HeifPrimaryImage& image)
{
    FreeHevcTiles(image.tiles);
    image.width = image.height = image.columns = image.rows = 0;
    image.rotation = 0;
    uint32_t primary = 0;
    if (!ParseHeifMeta(source, tables, primary))
        return false;
    if (const HeifItemProperties* properties = FindItemProperties(tables, primary)) {
        image.width = properties->width;
        image.height = properties->height;
        image.rotation = properties->rotation;
    }
    const HeifItemInfo info = FindItemInfo(tables, primary);
    HevcTile** tail = &image.tiles;
    if (info.itemType != kGrid) {
        image.columns = image.rows = 1;
        return AddHevcTile(info, source, primary, tables, tail);
    }
    HeifBytes descriptor;
    HeifGrid grid;
    if (!ReadItemData(source, tables, primary, descriptor) || !ParseImageGrid(descriptor.data, descriptor.size, grid))
        return false;
    image.columns = grid.columns;
    image.rows = grid.rows;
    const HeifItemReference* reference = tables.references;
    while (reference && reference->fromItemId != primary)
        reference = reference->next;
    if (!reference || reference->type != kDerivedImage)
        return true;
    // Tiles beyond the grid's cells are never placed, and the tiles together may not hold more than
    // the file could: distinct tiles come from distinct bytes, so a file that names the same item
    // over and over cannot make the list outgrow it.
    const uint64_t cells = uint64_t(grid.columns) * grid.rows;
    const uint64_t budget = source.Size() * 4 + (1u << 20);
    uint64_t used = 0;
    for (uint32_t i = 0; i < reference->count && i < cells; ++i) {
        HevcTile** before = tail;
        if (!AddHevcTile(FindItemInfo(tables, reference->toItemIds[i]), source, reference->toItemIds[i], tables, tail))
            return false;
        used += (*before)->size;
        if (used > budget)
            return false;
    }
    return true;
}

void FreeHeifProperties(HeifProperty*& properties)
{
    while (properties) {
        HeifProperty* next = properties->next;
        delete properties;
        properties = next;
    }
}

void FreeHevcTiles(HevcTile*& tiles)
{
    while (tiles) {
        HevcTile* next = tiles->next;
        LFree(tiles->bitstream);
        delete tiles;
        tiles = next;
    }
}

void FreeHeifItemTables(HeifItemTables& tables)
{
    FreeItemProperties(tables.properties);
    FreeLocations(tables.locations);
    FreeInfos(tables.infos);
    FreeReferences(tables.references);
    LFree(tables.idat);
    tables.idat = nullptr;
    tables.idatSize = 0;
}
