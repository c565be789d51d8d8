#include "codecs/raster/WbmpCodec.h"

#include <cstring>
#include <new>

#include "codecs/ImageCodecs.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LRandom.h"
#include "imaging/ImageFileTypes.h"

int ReadWbmpInteger(RasterReader& reader, uint32_t& value)
{
    value = 0;
    uint8_t byte = 0;
    do {
        if (!reader.ReadByte(byte))
            return kTaskFailed;
        value = (value << 7) | (byte & 0x7Fu);
    } while (byte & 0x80);
    return kTaskDone;
}

int WriteWbmpInteger(RasterWriter& writer, uint32_t value)
{
    int top = 3;
    while (top > 0 && ((value >> (7 * top)) & 0x7F) == 0)
        --top;
    for (int group = top; group >= 0; --group) {
        const uint8_t byte = uint8_t(((value >> (7 * group)) & 0x7F) | (group > 0 ? 0x80 : 0));
        if (!writer.WriteByte(byte))
            return kTaskFailed;
    }
    return kTaskDone;
}

int DecodeWbmp(DibSource& source, LImage& target, int32_t& sourceBits, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Decoding %s image", L"WBMP");
    RasterReader reader(source);
    if (!reader.IsValid())
        return kTaskFailed;
    uint32_t type = 0;
    uint8_t fixed = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    if (ReadWbmpInteger(reader, type) != kTaskDone || type != 0 || !reader.ReadByte(fixed) || fixed != 0 ||
        ReadWbmpInteger(reader, width) != kTaskDone || ReadWbmpInteger(reader, height) != kTaskDone)
        return kTaskFailed;
    RasterProgress progress(task);
    if (!progress.Start())
        return kTaskStopped;
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return kTaskFailed;
    const uint32_t rowBytes = uint32_t((uint64_t(width) + 7) / 8);
    if (!RasterInputHolds(reader, uint64_t(rowBytes) * height))
        return kTaskFailed;
    target.Create(1, int32_t(width), int32_t(height));
    if (!target.IsValid())
        return kTaskFailed;
    uint8_t* pixels = target.GetPixels();
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowBytes]);
    if (!pixels || !row)
        return kTaskFailed;
    for (uint32_t y = 0; y < height; ++y) {
        if (!reader.ReadExact(row.get(), rowBytes))
            return kTaskFailed;
        uint8_t* out = pixels + int64_t(y) * target.rowStride0;
        for (uint32_t x = 0; x < width; ++x, out += 3)
            out[0] = out[1] = out[2] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        if (!progress.Report(double(y + 1) / height))
            return kTaskStopped;
    }
    sourceBits = 2;
    return kTaskDone;
}

int EncodeWbmp(LImage& image, DibSink& sink, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Encoding %s image", L"WBMP");
    RasterRows rows;
    if (!rows.Init(image, false))
        return kTaskFailed;
    RasterWriter writer(sink);
    if (!writer.IsValid())
        return kTaskFailed;
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    if (WriteWbmpInteger(writer, 0) != kTaskDone || !writer.WriteByte(0) ||
        WriteWbmpInteger(writer, uint32_t(width)) != kTaskDone ||
        WriteWbmpInteger(writer, uint32_t(height)) != kTaskDone)
        return kTaskFailed;
    const uint32_t rowBytes = uint32_t((int64_t(width) + 7) / 8);
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowBytes]);
    if (!row)
        return kTaskFailed;
    const int32_t step = rows.BytesPerPixel();
    double counter = 0; // pixels so far over the whole image: the phase of the ordered pattern
    // The luminance and the pattern of the last colour seen: neighbours often share their colour.
    uint32_t lastColour = UINT32_MAX;
    double luminance = 0;
    double p = 1;
    double period = 2;
    for (int32_t y = 0; y < height; ++y) {
        std::memset(row.get(), 0, rowBytes);
        const uint8_t* in = rows.Row(y);
        for (int32_t x = 0; x < width; ++x, in += step, counter += 1) {
            const uint32_t colour = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16;
            if (colour != lastColour) {
                lastColour = colour;
                luminance = in[0] / 255.0 * 0.11 + in[1] / 255.0 * 0.59 + in[2] / 255.0 * 0.3;
                p = 1;
                double q = 1;
                if (luminance < 0.5)
                    q = (1 - luminance) / luminance;
                else
                    p = luminance / (1 - luminance);
                period = p + q;
            }
            const double threshold = ((RandomInt() % 1000) / 999.0 + 0.5) * 0.5;
            bool white = false;
            if (luminance >= 0.9) {
                white = true;
            } else if (luminance > 0.1) {
                if (RandomBit())
                    white = counter - period * double(int64_t(counter / period)) < p;
                else
                    white = threshold < luminance;
            }
            if (white)
                row[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
        if (!writer.Write(row.get(), rowBytes))
            return kTaskFailed;
    }
    return writer.Flush() ? kTaskDone : kTaskFailed;
}

namespace {

int DecodeWbmpEntry(LTaskContext* task, ImageDecodeRequest& request)
{
    return RunRasterDecoder(&DecodeWbmp, task, request);
}

int EncodeWbmpWithSaveOptions(LImage& image, const LImageSaveOptions&, DibSink& sink, LTaskContext* task)
{
    return EncodeWbmp(image, sink, task);
}

int EncodeWbmpEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    return RunRasterEncoder(&EncodeWbmpWithSaveOptions, task, request);
}

} // namespace

void RegisterWbmpCodecs()
{
    RegisterImageDecoder(kImageFileWbmp, &DecodeWbmpEntry);
    RegisterImageEncoder(kImageFileWbmp, &EncodeWbmpEntry);
}
