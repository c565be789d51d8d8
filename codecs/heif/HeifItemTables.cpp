// The item tables of the "meta" box: item infos, locations, references and properties with their
// associations, the look-ups over them, the item data, and their release.
#include "codecs/heif/HeifBoxFields.h"

#include "foundation/memory/LMemory.h"

#include <new>

namespace {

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

void FreeHeifProperties(HeifProperty*& properties)
{
    while (properties) {
        HeifProperty* next = properties->next;
        delete properties;
        properties = next;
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
