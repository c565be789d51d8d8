// The primary image of a HEIF file: its grid, and one HEVC bitstream for each coded tile.
#include "codecs/heif/HeifBoxFields.h"

#include "foundation/memory/LMemory.h"

#include <new>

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

void FreeHevcTiles(HevcTile*& tiles)
{
    while (tiles) {
        HevcTile* next = tiles->next;
        LFree(tiles->bitstream);
        delete tiles;
        tiles = next;
    }
}
