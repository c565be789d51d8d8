// The HEVC decoder configuration record ("hvcC") of a coded item: its parameter-set arrays, read and
// released by reference count.
#include "codecs/heif/HeifBoxFields.h"

#include "foundation/memory/LMemory.h"

#include <new>

namespace {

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

} // namespace

void ReleaseHevcConfig(HevcConfig* config)
{
    if (!config || InterlockedDecrement(&config->references) != 0)
        return;
    FreeConfigArrays(*config);
    delete config;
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
