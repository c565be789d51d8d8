#include "codecs/raster/SunRasterCodec.h"

#include <cstring>
#include <new>

#include "codecs/ImageCodecs.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"

int ReadSunRasterHeader(RasterReader& reader, SunRasterHeader& header)
{
    uint8_t bytes[32];
    if (!reader.ReadExact(bytes, sizeof(bytes)))
        return kTaskFailed;
    uint32_t values[8];
    for (int i = 0; i < 8; ++i) {
        const uint8_t* p = bytes + i * 4;
        values[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    header.magic = values[0];
    header.width = values[1];
    header.height = values[2];
    header.depth = values[3];
    header.length = values[4];
    header.type = values[5];
    header.mapType = values[6];
    header.mapLength = values[7];
    return kTaskDone;
}

int WriteSunRasterHeader(RasterWriter& writer, const SunRasterHeader& header)
{
    const uint32_t values[8] = {header.magic,  header.width, header.height,  header.depth,
                                header.length, header.type,  header.mapType, header.mapLength};
    uint8_t bytes[32];
    for (int i = 0; i < 8; ++i) {
        bytes[i * 4] = uint8_t(values[i] >> 24);
        bytes[i * 4 + 1] = uint8_t(values[i] >> 16);
        bytes[i * 4 + 2] = uint8_t(values[i] >> 8);
        bytes[i * 4 + 3] = uint8_t(values[i]);
    }
    return writer.Write(bytes, sizeof(bytes)) ? kTaskDone : kTaskFailed;
}

bool DecodeSunRleRow(RasterReader& reader, SunRleCarry& carry, uint8_t* row, uint32_t length)
{
    uint32_t j = 0;
    while (j < length) {
        if (carry.count > 0) {
            const uint32_t span = carry.count < length - j ? carry.count : length - j;
            std::memset(row + j, carry.value, span);
            j += span;
            carry.count -= span;
            continue;
        }
        uint8_t byte = 0;
        if (!reader.ReadByte(byte))
            return false;
        if (byte != 0x80) {
            row[j++] = byte;
            continue;
        }
        uint8_t count = 0;
        if (!reader.ReadByte(count))
            return false;
        if (count == 0) {
            row[j++] = 0x80;
            continue;
        }
        if (!reader.ReadByte(carry.value))
            return false;
        carry.count = uint32_t(count) + 1;
    }
    return true;
}

int DecodeSunRaster(DibSource& source, LImage& target, int32_t& sourceBits, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Decoding %s image", L"RAS");
    RasterReader reader(source);
    if (!reader.IsValid())
        return kTaskFailed;
    SunRasterHeader header;
    if (ReadSunRasterHeader(reader, header) != kTaskDone)
        return kTaskFailed;
    if (header.magic != kSunRasterMagic || header.type > 3)
        return kTaskFailed;
    const uint32_t depth = header.depth;
    // Depths without a conversion, and maps other than none and RGB, would load as unfilled pixels.
    if (depth != 1 && depth != 8 && depth != 24 && depth != 32)
        return kTaskFailed;
    if ((depth == 1 || depth == 8) && header.mapType > 1)
        return kTaskFailed;
    if ((depth == 24 || depth == 32) && header.mapType != 0)
        return kTaskFailed;
    if (header.mapLength > 768)
        return kTaskFailed;
    if (header.width == 0 || header.height == 0 || header.width > INT32_MAX || header.height > INT32_MAX)
        return kTaskFailed;

    uint8_t map[768] = {};
    if (!reader.ReadExact(map, header.mapLength))
        return kTaskFailed;
    const uint32_t entries = header.mapLength / 3;
    const bool mapped = header.mapType == 1;

    const uint64_t rowLength = ((uint64_t(header.width) * depth + 7) / 8 + 1) & ~uint64_t(1);
    if (rowLength > UINT32_MAX)
        return kTaskFailed;
    // The least input the rows take: all of it plain, 3 bytes per 256 when run-length encoded.
    const uint64_t dataBytes = rowLength * header.height;
    const bool encoded = header.type == 2;
    if (!RasterInputHolds(reader, encoded ? (dataBytes + 255) / 256 * 3 : dataBytes))
        return kTaskFailed;

    const int32_t width = int32_t(header.width);
    const int32_t height = int32_t(header.height);
    target.Create(depth == 32 ? 0 : 1, width, height);
    if (!target.IsValid())
        return kTaskFailed;
    uint8_t* pixels = target.GetPixels();
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[size_t(rowLength)]);
    if (!pixels || !row)
        return kTaskFailed;
    RasterProgress progress(task);
    progress.Start();

    SunRleCarry carry;
    const bool rgbOrder = header.type == 3;
    for (int32_t y = 0; y < height; ++y) {
        const bool filled = encoded ? DecodeSunRleRow(reader, carry, row.get(), uint32_t(rowLength))
                                    : reader.ReadExact(row.get(), uint32_t(rowLength));
        if (!filled)
            return kTaskFailed;
        const uint8_t* in = row.get();
        uint8_t* out = pixels + int64_t(y) * target.rowStride0;
        if (depth == 1 || depth == 8) {
            for (int32_t x = 0; x < width; ++x, out += 3) {
                const uint32_t value = depth == 1 ? (in[x >> 3] >> (7 - (x & 7))) & 1 : in[x];
                if (!mapped) {
                    const uint8_t level = depth == 1 ? (value ? 0 : 255) : uint8_t(value);
                    out[0] = out[1] = out[2] = level;
                    continue;
                }
                if (value >= entries)
                    return kTaskFailed;
                out[0] = map[2 * entries + value];
                out[1] = map[entries + value];
                out[2] = map[value];
            }
        } else {
            // 32-bit pixels begin with a pad byte; type 3 stores R, G, B, the others B, G, R.
            const int step = depth == 32 ? 4 : 3;
            const int outStep = depth == 32 ? 4 : 3;
            if (depth == 32)
                ++in;
            for (int32_t x = 0; x < width; ++x, in += step, out += outStep) {
                out[0] = in[rgbOrder ? 2 : 0];
                out[1] = in[1];
                out[2] = in[rgbOrder ? 0 : 2];
                if (outStep == 4)
                    out[3] = 255;
            }
        }
        if (!progress.Report(double(y + 1) / height))
            return kTaskStopped;
    }
    sourceBits = 24;
    return kTaskDone;
}

int EncodeSunRaster(LImage& image, DibSink& sink, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Encoding %s image", L"RAS");
    RasterRows rows;
    if (!rows.Init(image, false))
        return kTaskFailed;
    RasterWriter writer(sink);
    if (!writer.IsValid())
        return kTaskFailed;
    SunRasterHeader header;
    header.width = uint32_t(image.format.width);
    header.height = uint32_t(image.format.height);
    if (WriteSunRasterHeader(writer, header) != kTaskDone)
        return kTaskFailed;
    const int32_t width = image.format.width;
    const size_t rowLength = (size_t(width) * 3 + 1) & ~size_t(1);
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowLength]);
    if (!row)
        return kTaskFailed;
    row[rowLength - 1] = 0;
    const int32_t step = rows.BytesPerPixel();
    for (int32_t y = 0; y < image.format.height; ++y) {
        const uint8_t* in = rows.Row(y);
        uint8_t* out = row.get();
        if (step == 3) {
            std::memcpy(out, in, size_t(width) * 3);
        } else {
            for (int32_t x = 0; x < width; ++x, in += 4, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
        if (!writer.Write(row.get(), uint32_t(rowLength)))
            return kTaskFailed;
    }
    return writer.Flush() ? kTaskDone : kTaskFailed;
}

namespace {

int DecodeSunRasterEntry(LTaskContext* task, ImageDecodeRequest& request)
{
    return RunRasterDecoder(&DecodeSunRaster, task, request);
}

int EncodeSunRasterWithSaveOptions(LImage& image, const LImageSaveOptions&, DibSink& sink, LTaskContext* task)
{
    return EncodeSunRaster(image, sink, task);
}

int EncodeSunRasterEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    return RunRasterEncoder(&EncodeSunRasterWithSaveOptions, task, request);
}

} // namespace

void RegisterSunRasterCodecs()
{
    RegisterImageDecoder(kImageFileRas, &DecodeSunRasterEntry);
    RegisterImageEncoder(kImageFileRas, &EncodeSunRasterEntry);
}
