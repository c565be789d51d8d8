// Indexed colour: a palette of at most N colours that represents an image (octree or median cut over
// a 6-bit-per-channel histogram, optionally with one entry for fully transparent pixels), and the map
// of an image onto such a palette (nearest colour, or error diffusion). The quantisers themselves live
// in OctreeQuantiser.h and MedianCutQuantiser.h; this unit drives them.
// Results: 0 done, 1 stopped, 2 failed.
#pragma once

#include <cstdint>

#include "imaging/ops/OctreeQuantiser.h"

class LImage;
class LTaskContext;

constexpr int32_t kPaletteMedianCut = 1; // any other method value is the octree

struct PaletteRequest {
    LImage* source = nullptr;
    uint32_t maximumColours = 256;
    int32_t method = 0;
    // Set: transparency is ignored. Clear: fully transparent pixels get an entry of their own (the
    // palette's transparent index), and a 32-bit source keeps one of the maximum for it.
    uint8_t opaque = 0;
    ColourPalette* palette = nullptr; // filled; not owned
};

struct IndexedConversionRequest {
    LImage* source = nullptr;
    ColourPalette* palette = nullptr;
    LImage* destination = nullptr; // becomes format 12, one index byte per pixel
    int32_t dither = 0;            // 1 error diffusion, any other value nearest colour
};

// Status "Generating color palette"; an invalid source reports "Invalid source image" and gives 2.
int GeneratePalette(PaletteRequest& request, LTaskContext* task);
// Status "Converting to indexed color", then the dithered or the plain map.
int ConvertToIndexed(IndexedConversionRequest& request, LTaskContext* task);
int MapToPalette(IndexedConversionRequest& request, LTaskContext* task);
int MapToPaletteDithered(IndexedConversionRequest& request, LTaskContext* task);

// The entry nearest to the colour by the sum of squared differences, skipping the transparent
// index; the earlier entry wins a tie. -1 when no entry is eligible.
int32_t FindNearestColour(uint8_t blue, uint8_t green, uint8_t red, const ColourPalette& palette);

// Nearest-colour answers remembered per exact colour: a table of 262,144 cells (one per colour
// reduced to 6 bits a channel), each made on first use with 64 one-byte answers and a mask of the
// known ones. Without 2 MiB of available memory every lookup searches the palette.
class NearestColourCache {
public:
    NearestColourCache() = default;
    ~NearestColourCache();
    NearestColourCache(const NearestColourCache&) = delete;
    NearestColourCache& operator=(const NearestColourCache&) = delete;

    void Init(const ColourPalette& palette);
    // The palette index for the colour; a colour with no eligible entry gets the transparent index.
    uint8_t Lookup(uint8_t blue, uint8_t green, uint8_t red);
    bool HasTable() const { return m_cells != nullptr; }

private:
    struct Cell {
        uint64_t known;
        uint8_t results[64];
    };
    uint8_t Search(uint8_t blue, uint8_t green, uint8_t red) const;

    const ColourPalette* m_palette = nullptr;
    Cell** m_cells = nullptr;
};
