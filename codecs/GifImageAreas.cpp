#include "codecs/GifImageAreas.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr uint8_t kGifExtension = 0x21;
constexpr uint8_t kGifImage = 0x2C;
constexpr uint8_t kGifTrailer = 0x3B;

// Reads GIF blocks from a stream in order.
class GifBlockReader {
public:
    explicit GifBlockReader(IStream* stream) : m_stream(stream) {}

    bool Read(void* out, ULONG count)
    {
        ULONG read = 0;
        return SUCCEEDED(m_stream->Read(out, count, &read)) && read == count;
    }
    bool Skip(uint32_t count)
    {
        LARGE_INTEGER move;
        move.QuadPart = count;
        ULARGE_INTEGER at;
        return SUCCEEDED(m_stream->Seek(move, STREAM_SEEK_CUR, &at));
    }
    // Skips a run of sub-blocks up to its terminator; total gets their data bytes. False at the end
    // of the data.
    bool SkipSubBlocks(uint64_t& total)
    {
        total = 0;
        for (;;) {
            uint8_t size = 0;
            if (!Read(&size, 1))
                return false;
            if (size == 0)
                return true;
            total += size;
            if (!Skip(size))
                return false;
        }
    }

private:
    IStream* m_stream;
};

uint16_t GifLe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool GifImagesFit(IStream* stream)
{
    GifBlockReader reader(stream);
    uint8_t head[13];
    STATSTG stat = {};
    if (!reader.Read(head, sizeof(head)) ||
        (std::memcmp(head, "GIF87a", 6) != 0 && std::memcmp(head, "GIF89a", 6) != 0))
        return true;
    const uint64_t fileBytes = SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) ? stat.cbSize.QuadPart : 0;
    if (uint64_t(GifLe16(head + 6)) * GifLe16(head + 8) > kGifPixelsPerByte * fileBytes)
        return false;
    if ((head[10] & 0x80) != 0 && !reader.Skip(3u << ((head[10] & 7) + 1)))
        return true;
    for (;;) {
        uint8_t kind = 0;
        if (!reader.Read(&kind, 1) || kind == kGifTrailer)
            return true;
        uint64_t bytes = 0;
        if (kind == kGifExtension) {
            uint8_t label = 0;
            if (!reader.Read(&label, 1) || !reader.SkipSubBlocks(bytes))
                return true;
            continue;
        }
        if (kind != kGifImage)
            return true;
        uint8_t descriptor[9];
        if (!reader.Read(descriptor, sizeof(descriptor)))
            return true;
        const uint64_t area = uint64_t(GifLe16(descriptor + 4)) * GifLe16(descriptor + 6);
        uint8_t codeSize = 0;
        const bool complete = ((descriptor[8] & 0x80) == 0 || reader.Skip(3u << ((descriptor[8] & 7) + 1))) &&
                              reader.Read(&codeSize, 1) && reader.SkipSubBlocks(bytes);
        if (area > kGifPixelsPerByte * (bytes > 0 ? bytes : 1))
            return false;
        if (!complete)
            return true;
    }
}

} // namespace

bool GifAreasFitTheirBytes(IStream* stream)
{
    if (!stream)
        return true;
    LARGE_INTEGER zero = {};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    const bool fit = GifImagesFit(stream);
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return fit;
}
