#include "codecs/TiffPageChain.h"

#include <windows.h>

namespace {

uint16_t TiffGet16(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? static_cast<uint16_t>((p[0] << 8) | p[1]) : static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t TiffGet32(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? (static_cast<uint32_t>(TiffGet16(p, true)) << 16) | TiffGet16(p + 2, true)
                     : TiffGet16(p, false) | (static_cast<uint32_t>(TiffGet16(p + 2, false)) << 16);
}

bool TiffReadAt(IStream* stream, uint64_t offset, void* out, ULONG count)
{
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    ULONG read = 0;
    return SUCCEEDED(stream->Seek(at, STREAM_SEEK_SET, nullptr)) && SUCCEEDED(stream->Read(out, count, &read)) &&
           read == count;
}

} // namespace

uint32_t CountTiffPages(IStream* stream)
{
    if (!stream)
        return 0;
    uint8_t header[8];
    uint32_t pages = 0;
    if (TiffReadAt(stream, 0, header, sizeof(header)) &&
        ((header[0] == 'I' && header[1] == 'I' && header[2] == 42 && header[3] == 0) ||
         (header[0] == 'M' && header[1] == 'M' && header[2] == 0 && header[3] == 42))) {
        const bool bigEndian = header[0] == 'M';
        static_assert(kMaxImagePages <= 4096, "the visited offsets live on the stack");
        uint32_t visited[kMaxImagePages];
        uint32_t offset = TiffGet32(header + 4, bigEndian);
        while (offset != 0 && pages < kMaxImagePages) {
            bool seen = false;
            for (uint32_t i = 0; i < pages && !seen; ++i)
                seen = visited[i] == offset;
            uint8_t count[2];
            if (seen || !TiffReadAt(stream, offset, count, 2))
                break;
            visited[pages++] = offset;
            uint8_t next[4];
            if (!TiffReadAt(stream, offset + 2ull + 12ull * TiffGet16(count, bigEndian), next, 4))
                break;
            offset = TiffGet32(next, bigEndian);
        }
    }
    LARGE_INTEGER zero = {};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return pages;
}
