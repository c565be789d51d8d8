#include "codecs/GifColourTable.h"

#include <windows.h>
#include <shlwapi.h>

#include "foundation/memory/LBuffer.h"

#include <cstring>

namespace {

constexpr uint32_t kGifScreenDescriptorEnd = 13; // signature (6) and logical screen descriptor (7)
constexpr uint8_t kGifGlobalTableFlag = 0x80;
constexpr uint8_t kGifTableSizeBits = 0x07; // 2^(n + 1) entries
// A GIF larger than this is not copied (and handed over as it is).
constexpr uint64_t kGifMaxCopiedBytes = 256u << 20;

void RewindGifStream(IStream* stream)
{
    LARGE_INTEGER zero = {};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
}

bool ReadWholeGif(IStream* stream, LBuffer& out)
{
    STATSTG stat = {};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > kGifMaxCopiedBytes ||
        !out.Allocate(static_cast<uint32_t>(stat.cbSize.QuadPart)))
        return false;
    RewindGifStream(stream);
    ULONG read = 0;
    return SUCCEEDED(stream->Read(out.data, out.size, &read)) && read == out.size;
}

} // namespace

IStream* MakeGifWithDefaultColourTable(IStream* stream)
{
    if (!stream)
        return nullptr;
    uint8_t head[kGifScreenDescriptorEnd];
    ULONG read = 0;
    RewindGifStream(stream);
    const bool isGif = SUCCEEDED(stream->Read(head, sizeof(head), &read)) && read == sizeof(head) &&
                       (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0);
    if (!isGif || (head[10] & kGifGlobalTableFlag) != 0) {
        RewindGifStream(stream);
        return nullptr;
    }
    LBuffer file;
    LBuffer repaired;
    const uint32_t tableBytes = 3 * kGifDefaultTableEntries;
    IStream* copy = nullptr;
    if (ReadWholeGif(stream, file) && file.size >= kGifScreenDescriptorEnd &&
        repaired.Allocate(file.size + tableBytes)) {
        std::memcpy(repaired.data, file.data, kGifScreenDescriptorEnd);
        repaired.data[10] =
                static_cast<uint8_t>((file.data[10] & ~kGifTableSizeBits) | kGifGlobalTableFlag | kGifTableSizeBits);
        uint8_t* table = repaired.data + kGifScreenDescriptorEnd;
        for (uint32_t i = 0; i < kGifDefaultTableEntries; ++i) {
            const uint8_t grey = i == 0 ? 0 : i == 1 ? 255 : static_cast<uint8_t>(i);
            table[3 * i] = table[3 * i + 1] = table[3 * i + 2] = grey;
        }
        std::memcpy(table + tableBytes, file.data + kGifScreenDescriptorEnd, file.size - kGifScreenDescriptorEnd);
        copy = SHCreateMemStream(repaired.data, repaired.size);
    }
    RewindGifStream(stream);
    return copy;
}
