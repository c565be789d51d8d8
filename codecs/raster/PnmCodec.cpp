#include "codecs/raster/PnmCodec.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "codecs/ImageCodecs.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImageSaveOptions.h"
#include "imaging/ops/GreyImage.h"

bool SkipPnmSpace(RasterReader& reader)
{
    uint8_t byte = 0;
    while (reader.PeekByte(byte)) {
        if (byte == '#') {
            while (reader.ReadByte(byte) && byte != '\n' && byte != '\r') {
            }
            continue;
        }
        if (byte >= 33)
            return true;
        reader.ReadByte(byte);
    }
    return false;
}

bool ReadPnmNumber(RasterReader& reader, uint32_t& value)
{
    uint8_t byte = 0;
    uint64_t number = 0;
    bool any = false;
    while (reader.PeekByte(byte) && byte >= '0' && byte <= '9') {
        number = number * 10 + (byte - '0');
        if (number > UINT32_MAX)
            return false;
        reader.ReadByte(byte);
        any = true;
    }
    value = uint32_t(number);
    return any;
}

namespace {

// Sample values scaled to 0..255 by value x 255 / maximum; values above the maximum give 255.
class PnmScale {
public:
    bool Init(uint32_t maximum)
    {
        m_maximum = maximum;
        m_table.reset(new (std::nothrow) uint8_t[maximum + 1]);
        if (!m_table)
            return false;
        for (uint32_t v = 0; v <= maximum; ++v)
            m_table[v] = uint8_t(v * 255 / maximum);
        return true;
    }
    uint8_t operator()(uint32_t value) const { return value > m_maximum ? 255 : m_table[value]; }

private:
    uint32_t m_maximum = 0;
    std::unique_ptr<uint8_t[]> m_table;
};

struct PnmPicture {
    int kind = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t maximum = 1;
    uint8_t* pixels = nullptr;
    int64_t stride = 0;
    uint8_t* Row(int32_t y) const { return pixels + y * stride; }
};

// Progress of the readers other than P4: SetProgress(0) first, then after each group of
// (height + 99) / 100 rows a stop check and a report.
class PnmRowGroups {
public:
    PnmRowGroups(LTaskContext* task, int32_t height) : m_task(task), m_height(height), m_step((height + 99) / 100) {}
    bool Start()
    {
        m_task->SetProgress(0);
        return true;
    }
    // After row y; false when a stop was requested.
    bool RowDone(int32_t y)
    {
        if ((y + 1) % m_step != 0)
            return true;
        if (m_task->IsStopRequested())
            return false;
        m_task->SetProgress(double(y + 1) / m_height);
        return true;
    }

private:
    LTaskContext* m_task;
    int32_t m_height;
    int32_t m_step;
};

int ReadPlain(RasterReader& reader, const PnmPicture& picture, const PnmScale& scale, LTaskContext* task)
{
    PnmRowGroups groups(task, picture.height);
    groups.Start();
    const int channels = picture.kind == 3 ? 3 : 1;
    for (int32_t y = 0; y < picture.height; ++y) {
        uint8_t* out = picture.Row(y);
        for (int32_t x = 0; x < picture.width; ++x, out += 3) {
            if (picture.kind == 1) {
                uint8_t byte = 0;
                if (!reader.ReadByte(byte) || (byte != '0' && byte != '1'))
                    return kTaskFailed;
                out[0] = out[1] = out[2] = byte == '1' ? 0 : 255;
                // The end of the data ends the reading; pixels still missing fail.
                if (!SkipPnmSpace(reader) && (x + 1 < picture.width || y + 1 < picture.height))
                    return kTaskFailed;
                continue;
            }
            uint8_t rgb[3];
            for (int c = 0; c < channels; ++c) {
                uint32_t value = 0;
                if (!ReadPnmNumber(reader, value))
                    return kTaskFailed;
                rgb[c] = scale(value);
                SkipPnmSpace(reader);
            }
            if (channels == 1) {
                out[0] = out[1] = out[2] = rgb[0];
            } else {
                out[0] = rgb[2];
                out[1] = rgb[1];
                out[2] = rgb[0];
            }
        }
        if (!groups.RowDone(y))
            return kTaskStopped;
    }
    return kTaskDone;
}

int ReadBilevelRaw(RasterReader& reader, const PnmPicture& picture, LTaskContext* task)
{
    const uint32_t rowBytes = uint32_t((int64_t(picture.width) + 7) / 8);
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowBytes]);
    if (!row)
        return kTaskFailed;
    RasterProgress progress(task);
    progress.Start();
    for (int32_t y = 0; y < picture.height; ++y) {
        if (!reader.ReadExact(row.get(), rowBytes))
            return kTaskFailed;
        uint8_t* out = picture.Row(y);
        for (int32_t x = 0; x < picture.width; ++x, out += 3)
            out[0] = out[1] = out[2] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255;
        if (!progress.Report(double(y + 1) / picture.height))
            return kTaskStopped;
    }
    return kTaskDone;
}

int ReadRaw(RasterReader& reader, const PnmPicture& picture, const PnmScale& scale, LTaskContext* task)
{
    const int channels = picture.kind == 6 ? 3 : 1;
    const int sampleBytes = picture.maximum > 255 ? 2 : 1;
    const int64_t rowBytes = int64_t(picture.width) * channels * sampleBytes;
    if (rowBytes > UINT32_MAX)
        return kTaskFailed;
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[size_t(rowBytes)]);
    if (!row)
        return kTaskFailed;
    const bool identity = picture.maximum == 255;
    PnmRowGroups groups(task, picture.height);
    groups.Start();
    for (int32_t y = 0; y < picture.height; ++y) {
        if (!reader.ReadExact(row.get(), uint32_t(rowBytes)))
            return kTaskFailed;
        const uint8_t* in = row.get();
        uint8_t* out = picture.Row(y);
        const int32_t width = picture.width;
        if (sampleBytes == 2) {
            for (int32_t x = 0; x < width; ++x, out += 3) {
                uint8_t rgb[3];
                for (int c = 0; c < channels; ++c, in += 2)
                    rgb[c] = scale(uint32_t(in[0]) << 8 | in[1]);
                out[0] = rgb[channels == 3 ? 2 : 0];
                out[1] = rgb[channels == 3 ? 1 : 0];
                out[2] = rgb[0];
            }
        } else if (channels == 3 && identity) {
            for (int32_t x = 0; x < width; ++x, out += 3, in += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        } else if (channels == 3) {
            for (int32_t x = 0; x < width; ++x, out += 3, in += 3) {
                out[0] = scale(in[2]);
                out[1] = scale(in[1]);
                out[2] = scale(in[0]);
            }
        } else {
            for (int32_t x = 0; x < width; ++x, out += 3)
                out[0] = out[1] = out[2] = scale(*in++);
        }
        if (!groups.RowDone(y))
            return kTaskStopped;
    }
    return kTaskDone;
}

} // namespace

int DecodePnm(DibSource& source, LImage& target, int32_t& sourceBits, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Decoding %s image", L"PNM");
    RasterReader reader(source);
    if (!reader.IsValid())
        return kTaskFailed;
    uint8_t magic = 0;
    uint8_t digit = 0;
    if (!reader.ReadByte(magic) || magic != 'P' || !reader.ReadByte(digit) || digit < '1' || digit > '6')
        return kTaskFailed;
    PnmPicture picture;
    picture.kind = digit - '0';
    uint32_t width = 0;
    uint32_t height = 0;
    if (!SkipPnmSpace(reader) || !ReadPnmNumber(reader, width) || !SkipPnmSpace(reader) ||
        !ReadPnmNumber(reader, height))
        return kTaskFailed;
    const bool bilevel = picture.kind == 1 || picture.kind == 4;
    if (!bilevel) {
        if (!SkipPnmSpace(reader) || !ReadPnmNumber(reader, picture.maximum))
            return kTaskFailed;
        if (picture.maximum < 1 || picture.maximum > 65535)
            return kTaskFailed;
    }
    if (picture.kind >= 4) {
        uint8_t separator = 0;
        if (!reader.ReadByte(separator) || separator > 32)
            return kTaskFailed;
    } else if (!SkipPnmSpace(reader)) {
        return kTaskFailed;
    }
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return kTaskFailed;
    picture.width = int32_t(width);
    picture.height = int32_t(height);

    // The least input the samples take: a byte per plain sample, the raw rows in full.
    const bool colour = picture.kind == 3 || picture.kind == 6;
    const uint64_t samples = uint64_t(width) * height * (colour ? 3 : 1);
    uint64_t needed = samples;
    if (picture.kind == 4)
        needed = (uint64_t(width) + 7) / 8 * height;
    else if (picture.kind >= 5 && picture.maximum > 255)
        needed = samples * 2;
    if (!RasterInputHolds(reader, needed))
        return kTaskFailed;

    int32_t bits = 1;
    if (!bilevel)
        bits = (colour ? 24 : 8) * (picture.maximum > 255 ? 2 : 1);

    target.Create(1, picture.width, picture.height);
    if (!target.IsValid())
        return kTaskFailed;
    picture.pixels = target.GetPixels();
    picture.stride = target.rowStride0;
    if (!picture.pixels)
        return kTaskFailed;
    PnmScale scale;
    if (!scale.Init(picture.maximum))
        return kTaskFailed;

    int result = kTaskFailed;
    if (picture.kind <= 3)
        result = ReadPlain(reader, picture, scale, task);
    else if (picture.kind == 4)
        result = ReadBilevelRaw(reader, picture, task);
    else
        result = ReadRaw(reader, picture, scale, task);
    if (result != kTaskDone)
        return result;
    task->SetProgress(1.0);
    sourceBits = bits;
    return kTaskDone;
}

namespace {

// Decimal text of a byte value after the separator (none for the first of a row).
char* PutDecimal(char* out, uint32_t value, bool first)
{
    if (!first)
        *out++ = ' ';
    if (value >= 100)
        *out++ = char('0' + value / 100);
    if (value >= 10)
        *out++ = char('0' + value / 10 % 10);
    *out++ = char('0' + value % 10);
    return out;
}

} // namespace

int EncodePnm(LImage& image, const PnmEncodeOptions& options, DibSink& sink, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Encoding %s image", L"PNM");
    if (options.format < 0 || options.format > 5)
        return kTaskFailed;
    const int n = options.format + 1;
    const bool colour = n % 3 == 0;
    const bool bilevel = n % 3 == 1;
    const bool plain = options.format < 3;
    RasterRows rows;
    if (!rows.Init(image, false))
        return kTaskFailed;
    RasterWriter writer(sink);
    if (!writer.IsValid())
        return kTaskFailed;
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    char header[64];
    if (bilevel)
        std::snprintf(header, sizeof(header), "P%d\n%d %d\n", n, width, height);
    else
        std::snprintf(header, sizeof(header), "P%d\n%d %d\n255\n", n, width, height);
    if (!writer.WriteText(header))
        return kTaskFailed;

    const int channels = colour ? 3 : 1;
    const size_t rowBytes = size_t(width) * channels;
    std::unique_ptr<uint8_t[]> samples(new (std::nothrow) uint8_t[rowBytes]);
    std::unique_ptr<char[]> text(plain ? new (std::nothrow) char[rowBytes * 4 + 1] : nullptr);
    if (!samples || (plain && !text))
        return kTaskFailed;
    const int32_t step = rows.BytesPerPixel();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = rows.Row(y);
        uint8_t* out = samples.get();
        if (colour) {
            for (int32_t x = 0; x < width; ++x, in += step, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        } else {
            for (int32_t x = 0; x < width; ++x, in += step) {
                const uint8_t grey = GreyOfRgb(in[2], in[1], in[0]);
                *out++ = bilevel ? (grey < options.threshold ? 1 : 0) : grey;
            }
        }
        bool written = false;
        if (plain) {
            char* end = text.get();
            for (size_t i = 0; i < rowBytes; ++i)
                end = PutDecimal(end, samples[i], i == 0);
            *end++ = '\n';
            written = writer.Write(text.get(), uint32_t(end - text.get()));
        } else if (bilevel) {
            const size_t packedBytes = (rowBytes + 7) / 8;
            for (size_t i = 0; i < packedBytes; ++i) {
                uint8_t byte = 0;
                for (size_t bit = 0; bit < 8 && i * 8 + bit < rowBytes; ++bit)
                    byte |= uint8_t(samples[i * 8 + bit] << (7 - bit));
                samples[i] = byte;
            }
            written = writer.Write(samples.get(), uint32_t(packedBytes));
        } else {
            written = writer.Write(samples.get(), uint32_t(rowBytes));
        }
        if (!written)
            return kTaskFailed;
        task->SetProgress(double(y + 1) / height);
        if (task->IsStopRequested())
            return kTaskStopped;
    }
    return writer.Flush() ? kTaskDone : kTaskFailed;
}

namespace {

int DecodePnmEntry(LTaskContext* task, ImageDecodeRequest& request)
{
    return RunRasterDecoder(&DecodePnm, task, request);
}

int EncodePnmWithSaveOptions(LImage& image, const LImageSaveOptions& saveOptions, DibSink& sink, LTaskContext* task)
{
    PnmEncodeOptions options;
    options.format = saveOptions.pnmFormat;
    options.threshold = saveOptions.pnmThreshold;
    return EncodePnm(image, options, sink, task);
}

int EncodePnmEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    return RunRasterEncoder(&EncodePnmWithSaveOptions, task, request);
}

} // namespace

void RegisterPnmCodecs()
{
    for (int32_t code : {kImageFilePnm, kImageFilePbm, kImageFilePgm, kImageFilePpm}) {
        RegisterImageDecoder(code, &DecodePnmEntry);
        RegisterImageEncoder(code, &EncodePnmEntry);
    }
}
