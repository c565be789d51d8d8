#pragma once
// What the HEIF box readers share: the four-character codes of the boxes and items they know, and the
// big-endian fields and child boxes they read.
#include "codecs/heif/HeifBoxes.h"

#include <cstdint>

inline constexpr uint32_t kMeta = HeifFourCc("meta");
inline constexpr uint32_t kPrimaryItem = HeifFourCc("pitm");
inline constexpr uint32_t kItemProperties = HeifFourCc("iprp");
inline constexpr uint32_t kItemLocations = HeifFourCc("iloc");
inline constexpr uint32_t kItemInfos = HeifFourCc("iinf");
inline constexpr uint32_t kItemReferences = HeifFourCc("iref");
inline constexpr uint32_t kItemData = HeifFourCc("idat");
inline constexpr uint32_t kSpatialExtent = HeifFourCc("ispe");
inline constexpr uint32_t kRotation = HeifFourCc("irot");
inline constexpr uint32_t kHevcConfig = HeifFourCc("hvcC");
inline constexpr uint32_t kGrid = HeifFourCc("grid");
inline constexpr uint32_t kHevcItem = HeifFourCc("hvc1");
inline constexpr uint32_t kDerivedImage = HeifFourCc("dimg");

// A big-endian 16-bit or 32-bit field; false on a short read.
inline bool Read16(HeifSource& source, uint32_t& value)
{
    uint64_t wide = 0;
    if (!ReadBigEndianN(source, 2, wide))
        return false;
    value = uint32_t(wide);
    return true;
}

inline bool Read32(HeifSource& source, uint32_t& value)
{
    uint64_t wide = 0;
    if (!ReadBigEndianN(source, 4, wide))
        return false;
    value = uint32_t(wide);
    return true;
}

// An item ID of 16 bits, or 32 bits when wide.
inline bool ReadItemId(HeifSource& source, bool wide, uint32_t& id)
{
    return wide ? Read32(source, id) : Read16(source, id);
}

// A child box at start whose header has been read: true when its size covers its header and it ends
// within its parent. end receives where it ends.
inline bool ChildFits(HeifSource& source, uint64_t start, uint64_t size, uint64_t parentEnd, uint64_t& end)
{
    const uint64_t headerSize = source.Tell() - start;
    if (size < headerSize || size > parentEnd - start)
        return false;
    end = start + size;
    return true;
}
