#include "codecs/DeclaredImageSize.h"

#include "foundation/files/LFile.h"
#include "foundation/memory/LMemory.h"

#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 65536;

uint32_t Big32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t Big16(const uint8_t* p)
{
    return uint32_t(p[0]) << 8 | p[1];
}

uint32_t Little16(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t Little32(const uint8_t* p)
{
    return Little16(p) | Little16(p + 2) << 16;
}

// The first start-of-frame marker's size; markers before it are skipped by their lengths.
bool JpegSize(const uint8_t* bytes, uint32_t count, uint32_t& width, uint32_t& height)
{
    uint32_t at = 2;
    while (at + 4 <= count) {
        if (bytes[at] != 0xFF)
            return false;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const uint32_t length = Big16(bytes + at + 2);
        if (length < 2)
            return false;
        // SOF0 to SOF15 except DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 9 > count)
                return false;
            height = Big16(bytes + at + 5);
            width = Big16(bytes + at + 7);
            return true;
        }
        if (marker == 0xDA || marker == 0xD9)
            return false; // image data before any frame header
        at += 2 + length;
    }
    return false;
}

} // namespace

bool DeclaredImageSizeOf(const uint8_t* bytes, uint32_t count, uint32_t& width, uint32_t& height)
{
    width = height = 0;
    if (!bytes)
        return false;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (count >= 24 && std::memcmp(bytes, kPng, 8) == 0 && std::memcmp(bytes + 12, "IHDR", 4) == 0) {
        width = Big32(bytes + 16);
        height = Big32(bytes + 20);
    } else if (count >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        if (!JpegSize(bytes, count, width, height))
            width = height = 0;
    } else if (count >= 10 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0)) {
        width = Little16(bytes + 6);
        height = Little16(bytes + 8);
    } else if (count >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
        const uint32_t headerSize = Little32(bytes + 14);
        if (headerSize == 12) {
            width = Little16(bytes + 18);
            height = Little16(bytes + 20);
        } else if (headerSize >= 40) {
            const int32_t w = static_cast<int32_t>(Little32(bytes + 18));
            const int32_t h = static_cast<int32_t>(Little32(bytes + 22));
            // A negative height marks rows stored top-down.
            width = w > 0 ? uint32_t(w) : 0;
            height = h == INT32_MIN ? 0 : uint32_t(h < 0 ? -h : h);
        }
    }
    if (width == 0 || height == 0) {
        width = height = 0;
        return false;
    }
    return true;
}

bool ReadDeclaredImageSize(const wchar_t* path, uint32_t& width, uint32_t& height)
{
    width = height = 0;
    LFile file;
    if (!path || !file.OpenRead(path))
        return false;
    auto* bytes = static_cast<uint8_t*>(LMalloc(kHeaderBytes));
    if (!bytes)
        return false;
    uint32_t count = 0;
    while (count < kHeaderBytes) {
        const uint32_t got = file.Read(bytes + count, kHeaderBytes - count);
        if (got == 0)
            break;
        count += got;
    }
    const bool known = DeclaredImageSizeOf(bytes, count, width, height);
    LFree(bytes);
    return known;
}
