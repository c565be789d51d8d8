#include "codecs/GifColourTable.h"

#include <windows.h>
#include <shlwapi.h>

#include "foundation/memory/LBuffer.h"

#include <cstring>

namespace {

constexpr uint32_t kScreenDescriptorEnd = 13; // signature (6) and logical screen descriptor (7)
constexpr uint8_t kGlobalTableFlag = 0x80;
constexpr uint8_t kTableSizeBits = 0x07; // 2^(n + 1) entries
// A GIF larger than this is not copied (and handed over as it is).
constexpr uint64_t kMaxCopiedBytes = 256u << 20;

void Rewind(IStream* stream)
{
    LARGE_INTEGER zero = {};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
}

bool ReadAll(IStream* stream, LBuffer& out)
{
    STATSTG stat = {};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > kMaxCopiedBytes ||
        !out.Allocate(static_cast<uint32_t>(stat.cbSize.QuadPart)))
        return false;
    Rewind(stream);
    ULONG read = 0;
    return SUCCEEDED(stream->Read(out.data, out.size, &read)) && read == out.size;
}

} // namespace

IStream* MakeGifWithDefaultColourTable(IStream* stream)
{
    if (!stream)
        return nullptr;
    uint8_t head[kScreenDescriptorEnd];
    ULONG read = 0;
    Rewind(stream);
    const bool isGif = SUCCEEDED(stream->Read(head, sizeof(head), &read)) && read == sizeof(head) &&
                       (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0);
    if (!isGif || (head[10] & kGlobalTableFlag) != 0) {
        Rewind(stream);
        return nullptr;
    }
    LBuffer file;
    LBuffer repaired;
    const uint32_t tableBytes = 3 * kGifDefaultTableEntries;
    IStream* copy = nullptr;
    if (ReadAll(stream, file) && file.size >= kScreenDescriptorEnd && repaired.Allocate(file.size + tableBytes)) {
        std::memcpy(repaired.data, file.data, kScreenDescriptorEnd);
        repaired.data[10] = static_cast<uint8_t>((file.data[10] & ~kTableSizeBits) | kGlobalTableFlag | kTableSizeBits);
        uint8_t* table = repaired.data + kScreenDescriptorEnd;
        for (uint32_t i = 0; i < kGifDefaultTableEntries; ++i) {
            const uint8_t grey = i == 0 ? 0 : i == 1 ? 255 : static_cast<uint8_t>(i);
            table[3 * i] = table[3 * i + 1] = table[3 * i + 2] = grey;
        }
        std::memcpy(table + tableBytes, file.data + kScreenDescriptorEnd, file.size - kScreenDescriptorEnd);
        copy = SHCreateMemStream(repaired.data, repaired.size);
    }
    Rewind(stream);
    return copy;
}
