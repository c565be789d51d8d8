#include "codecs/raster/PsdReader.h"

#include <cstring>

#include "codecs/raster/PackBits.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

int ReadPsdHeader(RasterReader& source, PsdHeader& header)
{
    uint8_t bytes[26];
    if (!source.ReadExact(bytes, 26) || std::memcmp(bytes, "8BPS", 4) != 0)
        return kTaskFailed;
    auto be16 = [&](int at) { return uint16_t(bytes[at] << 8 | bytes[at + 1]); };
    auto be32 = [&](int at) { return uint32_t(be16(at)) << 16 | be16(at + 2); };
    if (be16(4) != 1)
        return kTaskFailed;
    for (int i = 6; i < 12; ++i)
        if (bytes[i])
            return kTaskFailed;
    header.channels = be16(12);
    header.height = be32(14);
    header.width = be32(18);
    header.depth = be16(22);
    header.colourMode = be16(24);
    if (header.channels < 1 || header.channels > 24 || header.height < 1 || header.height > 30000 || header.width < 1 ||
        header.width > 30000)
        return kTaskFailed;
    if (header.depth != 1 && header.depth != 8 && header.depth != 16)
        return kTaskFailed;
    return kTaskDone;
}

int ReadPsdPalette(RasterReader& source, PsdPalette& palette)
{
    uint32_t length;
    uint8_t bytes[768];
    if (!source.ReadBE32(length) || length != 768 || !source.ReadExact(bytes, 768))
        return kTaskFailed;
    for (int i = 0; i < 256; ++i) {
        palette.entries[i][0] = bytes[512 + i];
        palette.entries[i][1] = bytes[256 + i];
        palette.entries[i][2] = bytes[i];
    }
    return kTaskDone;
}

bool SkipPsdSection(RasterReader& source)
{
    uint32_t length;
    return source.ReadBE32(length) && source.Skip(length);
}

int32_t PsdImageFormat(uint16_t depth, uint16_t channels, uint16_t colourMode, uint32_t* channelsRead)
{
    if (depth != 8 && depth != 16)
        return -1;
    uint32_t base;
    switch (colourMode) {
    case kPsdGrey:
        base = 1;
        break;
    case kPsdIndexed:
        if (depth != 8 || channels != 1)
            return -1;
        base = 1;
        break;
    case kPsdRgb:
        base = 3;
        break;
    case kPsdCmyk:
        base = 4;
        break;
    default:
        return -1;
    }
    if (channels < base)
        return -1;
    const bool alpha = colourMode != kPsdIndexed && channels > base;
    if (channelsRead)
        *channelsRead = base + (alpha ? 1 : 0);
    return alpha ? kPixelFormatBGRA32 : kPixelFormatBGR24;
}

namespace {

// Places one row of samples (the high byte of each) of channel c into the image row.
void StoreRow(const uint8_t* samples, uint32_t step, uint32_t channel, const PsdHeader& header,
              const PsdPalette& palette, uint32_t bytesPerPixel, uint8_t* row)
{
    const uint32_t width = header.width;
    switch (header.colourMode) {
    case kPsdGrey:
        if (channel == 0)
            for (uint32_t x = 0; x < width; ++x, row += bytesPerPixel)
                row[0] = row[1] = row[2] = samples[x * step];
        else
            for (uint32_t x = 0; x < width; ++x, row += bytesPerPixel)
                row[3] = samples[x * step];
        return;
    case kPsdIndexed:
        for (uint32_t x = 0; x < width; ++x, row += bytesPerPixel)
            std::memcpy(row, palette.entries[samples[x * step]], 3);
        return;
    case kPsdCmyk:
        if (channel == 3) {
            for (uint32_t x = 0; x < width; ++x, row += bytesPerPixel) {
                const uint32_t black = samples[x * step] * 257u;
                for (int c = 0; c < 3; ++c)
                    row[c] = uint8_t((row[c] * black + 255) >> 16);
            }
            return;
        }
        if (channel == 4) {
            for (uint32_t x = 0; x < width; ++x, row += bytesPerPixel)
                row[3] = samples[x * step];
            return;
        }
        [[fallthrough]];
    default: {
        // Channels 0, 1, 2 are red, green, blue: bytes 2, 1, 0; channel 3 is alpha.
        const uint32_t offset = channel < 3 ? 2 - channel : 3;
        for (uint32_t x = 0; x < width; ++x, row += bytesPerPixel)
            row[offset] = samples[x * step];
    }
    }
}

} // namespace

int DecodePsd(DibSource& stream, LImage& target, int32_t& sourceBitsPerPixel, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Decoding %s image", L"PSD");
    RasterReader source(stream);
    if (!source.IsValid())
        return kTaskFailed;
    struct Owner {
        uint8_t* row = nullptr;
        ~Owner() { LFree(row); }
    } owner;

    PsdHeader header;
    if (ReadPsdHeader(source, header) != kTaskDone)
        return kTaskFailed;
    PsdPalette palette;
    if (header.colourMode == kPsdIndexed) {
        if (ReadPsdPalette(source, palette) != kTaskDone)
            return kTaskFailed;
    } else if (!SkipPsdSection(source)) {
        return kTaskFailed;
    }
    uint32_t channelsRead = 0;
    const int32_t format = PsdImageFormat(header.depth, header.channels, header.colourMode, &channelsRead);
    if (format < 0)
        return kTaskFailed;
    if (!SkipPsdSection(source) || !SkipPsdSection(source))
        return kTaskFailed;
    uint16_t compression;
    if (!source.ReadBE16(compression))
        return kTaskFailed;
    const uint64_t rowBytes = (uint64_t(header.depth) * header.width + 7) / 8;
    PackBitsReader reader;
    reader.source = &source;
    reader.sixteenBit = header.depth == 16;
    if (compression == 0) {
        // Raw samples longer than the input left are refused before anything is allocated.
        const uint64_t raw = uint64_t(header.height) * channelsRead * rowBytes;
        if (raw > source.Remaining())
            return kTaskFailed;
        reader.remaining = int64_t(raw);
    } else if (compression == 1) {
        if (!source.Skip(uint64_t(header.channels) * header.height * 2))
            return kTaskFailed;
        // Two bytes of packed data give at most 128 samples: more than that promised by the input
        // left is refused before anything is allocated.
        const uint64_t samples = uint64_t(header.height) * channelsRead * rowBytes;
        if (samples > source.Remaining() * 64)
            return kTaskFailed;
    } else {
        return kTaskFailed;
    }

    target.Create(format, int32_t(header.width), int32_t(header.height));
    uint8_t* pixels = target.IsValid() ? target.GetPixels() : nullptr;
    if (!pixels)
        return kTaskFailed;
    owner.row = static_cast<uint8_t*>(LMalloc(size_t(rowBytes)));
    if (!owner.row)
        return kTaskFailed;
    task->SetProgress(0);
    if (task->IsStopRequested())
        return kTaskStopped;
    const uint32_t bytesPerPixel = format == kPixelFormatBGRA32 ? 4 : 3;
    const uint32_t step = header.depth == 16 ? 2 : 1;
    const double rowShare = 1.0 / (double(header.height) * channelsRead);
    double progress = 0, reported = 0;
    for (uint32_t channel = 0; channel < channelsRead; ++channel) {
        for (uint32_t y = 0; y < header.height; ++y) {
            if (!ReadPackBitsSamples(reader, owner.row, uint32_t(rowBytes)))
                return kTaskFailed;
            StoreRow(owner.row, step, channel, header, palette, bytesPerPixel, pixels + size_t(y) * target.rowStride0);
            progress += rowShare;
            if (progress - reported >= 0.01) {
                if (task->IsStopRequested())
                    return kTaskStopped;
                task->SetProgress(progress);
                reported = progress;
            }
        }
    }
    sourceBitsPerPixel = int32_t(header.channels) * header.depth;
    return kTaskDone;
}
