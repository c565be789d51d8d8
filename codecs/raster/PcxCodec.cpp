#include "codecs/raster/PcxCodec.h"

#include <cstring>
#include <new>

#include "codecs/ImageCodecs.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"

namespace {

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

void Put16(uint8_t* p, uint16_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

} // namespace

int ReadPcxHeader(RasterReader& reader, PcxHeader& header)
{
    uint8_t bytes[128];
    if (!reader.ReadExact(bytes, sizeof(bytes)))
        return kTaskFailed;
    header.manufacturer = bytes[0];
    header.version = bytes[1];
    header.encoding = bytes[2];
    header.bitsPerPixel = bytes[3];
    header.xMin = Get16(bytes + 4);
    header.yMin = Get16(bytes + 6);
    header.xMax = Get16(bytes + 8);
    header.yMax = Get16(bytes + 10);
    header.xDpi = Get16(bytes + 12);
    header.yDpi = Get16(bytes + 14);
    header.planes = bytes[65];
    header.bytesPerLine = Get16(bytes + 66);
    header.paletteInfo = Get16(bytes + 68);
    return kTaskDone;
}

int WritePcxHeader(RasterWriter& writer, const PcxHeader& header)
{
    uint8_t bytes[128] = {};
    bytes[0] = header.manufacturer;
    bytes[1] = header.version;
    bytes[2] = header.encoding;
    bytes[3] = header.bitsPerPixel;
    Put16(bytes + 4, header.xMin);
    Put16(bytes + 6, header.yMin);
    Put16(bytes + 8, header.xMax);
    Put16(bytes + 10, header.yMax);
    Put16(bytes + 12, header.xDpi);
    Put16(bytes + 14, header.yDpi);
    bytes[65] = header.planes;
    Put16(bytes + 66, header.bytesPerLine);
    Put16(bytes + 68, header.paletteInfo);
    return writer.Write(bytes, sizeof(bytes)) ? kTaskDone : kTaskFailed;
}

namespace {

// The plane lines of the pixel data, one at a time; a run may carry on into the next line.
class PcxLineReader {
public:
    PcxLineReader(RasterReader& reader, bool encoded) : m_reader(reader), m_encoded(encoded) {}
    bool Fill(uint8_t* line, uint32_t length)
    {
        uint32_t j = 0;
        while (j < length) {
            if (m_runLeft > 0) {
                const uint32_t span = m_runLeft < length - j ? m_runLeft : length - j;
                std::memset(line + j, m_runValue, span);
                j += span;
                m_runLeft -= span;
                continue;
            }
            uint8_t byte = 0;
            if (!m_reader.ReadByte(byte))
                return false;
            if (m_encoded && byte >= 192) {
                if (!m_reader.ReadByte(m_runValue))
                    return false;
                m_runLeft = byte & 63u;
            } else {
                line[j++] = byte;
            }
        }
        return true;
    }
    bool RunLeft() const { return m_runLeft > 0; }

private:
    RasterReader& m_reader;
    bool m_encoded;
    uint32_t m_runLeft = 0;
    uint8_t m_runValue = 0;
};

} // namespace

int DecodePcx(DibSource& source, LImage& target, int32_t& sourceBits, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Decoding %s image", L"PCX");
    RasterReader reader(source);
    if (!reader.IsValid())
        return kTaskFailed;
    PcxHeader header;
    if (ReadPcxHeader(reader, header) != kTaskDone)
        return kTaskFailed;
    if (header.version == 1 || header.version > 5)
        return kTaskFailed;
    const uint32_t planes = header.planes;
    if (header.bitsPerPixel == 1) {
        if (planes != 1)
            return kTaskFailed;
    } else if (header.bitsPerPixel == 8) {
        if (planes != 1 && planes != 3)
            return kTaskFailed;
    } else {
        return kTaskFailed;
    }
    if (header.xMax < header.xMin || header.yMax < header.yMin)
        return kTaskFailed;
    const int32_t width = int32_t(header.xMax) - header.xMin + 1;
    const int32_t height = int32_t(header.yMax) - header.yMin + 1;
    const uint32_t bytesPerLine = header.bytesPerLine;
    const bool bilevel = header.bitsPerPixel == 1;
    if (bytesPerLine < (bilevel ? uint32_t(width + 7) / 8 : uint32_t(width)))
        return kTaskFailed;

    // The least input the lines take: all of it plain, 2 bytes per 63 when run-length encoded,
    // and the palette marker of a 256-colour file.
    const bool encoded = header.encoding != 0;
    const uint64_t lineBytes = uint64_t(bytesPerLine) * planes * uint64_t(height);
    uint64_t needed = encoded ? (lineBytes * 2 + 62) / 63 : lineBytes;
    const bool paletted = !bilevel && planes == 1;
    if (paletted)
        needed += 1;
    if (!RasterInputHolds(reader, needed))
        return kTaskFailed;

    target.Create(1, width, height);
    if (!target.IsValid())
        return kTaskFailed;
    target.format.xResolution = int32_t(header.xDpi * 39.37007874015748);
    target.format.yResolution = int32_t(header.yDpi * 39.37007874015748);
    uint8_t* pixels = target.GetPixels();
    std::unique_ptr<uint8_t[]> line(new (std::nothrow) uint8_t[bytesPerLine ? bytesPerLine : 1]);
    if (!pixels || !line)
        return kTaskFailed;
    RasterProgress progress(task);
    if (!progress.Start())
        return kTaskStopped;

    PcxLineReader lines(reader, encoded);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = pixels + int64_t(y) * target.rowStride0;
        for (uint32_t k = 0; k < planes; ++k) {
            if (!lines.Fill(line.get(), bytesPerLine))
                return kTaskFailed;
            const uint8_t* in = line.get();
            if (bilevel) {
                uint8_t* out = row;
                for (int32_t x = 0; x < width; ++x, out += 3)
                    out[0] = out[1] = out[2] = (in[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else {
                // Plane 0 red, 1 green, 2 blue; a palette index is parked in the red byte.
                uint8_t* out = row + 2 - k;
                for (int32_t x = 0; x < width; ++x, out += 3)
                    *out = in[x];
            }
        }
        if (y + 1 == height && lines.RunLeft())
            return kTaskFailed;
        if (!progress.Report(double(y + 1) / height))
            return kTaskStopped;
    }

    if (paletted) {
        uint8_t marker = 0;
        if (!reader.ReadByte(marker) || marker != 12)
            return kTaskFailed;
        uint8_t palette[768] = {};
        reader.Read(palette, sizeof(palette));
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* out = pixels + int64_t(y) * target.rowStride0;
            for (int32_t x = 0; x < width; ++x, out += 3) {
                const uint8_t* entry = palette + out[2] * 3;
                out[0] = entry[2];
                out[1] = entry[1];
                out[2] = entry[0];
            }
        }
    }
    sourceBits = int32_t(planes * header.bitsPerPixel);
    return kTaskDone;
}

bool PcxRunEncoder::Init(uint32_t bufferSize)
{
    m_buffer.reset(new (std::nothrow) uint8_t[bufferSize]);
    Clear();
    m_runLength = 0;
    return m_buffer != nullptr;
}

void PcxRunEncoder::Add(uint8_t value)
{
    ++m_fed;
    if (m_runLength > 0 && m_value == value) {
        if (++m_runLength == 63)
            Flush();
        return;
    }
    if (m_runLength > 0)
        Flush();
    m_value = value;
    m_runLength = 1;
}

void PcxRunEncoder::Flush()
{
    if (m_runLength == 0)
        return;
    if (m_runLength == 1 && m_value < 192) {
        m_buffer[m_length++] = m_value;
    } else {
        m_buffer[m_length++] = uint8_t(0xC0 | m_runLength);
        m_buffer[m_length++] = m_value;
    }
    m_runLength = 0;
}

int EncodePcx(LImage& image, DibSink& sink, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Encoding %s image", L"PCX");
    RasterRows rows;
    if (!rows.Init(image, false))
        return kTaskFailed;
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    // The header's corners and line length are 16-bit values.
    if (width > 65534 || height > 65536)
        return kTaskFailed;
    RasterWriter writer(sink);
    if (!writer.IsValid())
        return kTaskFailed;
    PcxHeader header;
    header.xMax = uint16_t(width - 1);
    header.yMax = uint16_t(height - 1);
    header.xDpi = uint16_t(uint32_t(image.format.xResolution > 0 ? image.format.xResolution * 0.0254 : 0));
    header.yDpi = uint16_t(uint32_t(image.format.yResolution > 0 ? image.format.yResolution * 0.0254 : 0));
    header.bytesPerLine = uint16_t(width + (width & 1));
    if (WritePcxHeader(writer, header) != kTaskDone)
        return kTaskFailed;

    PcxRunEncoder encoders[3];
    for (PcxRunEncoder& encoder : encoders)
        if (!encoder.Init(2u * header.bytesPerLine + 1))
            return kTaskFailed;
    const int32_t step = rows.BytesPerPixel();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = rows.Row(y);
        for (int32_t x = 0; x < width; ++x, in += step) {
            encoders[0].Add(in[2]);
            encoders[1].Add(in[1]);
            encoders[2].Add(in[0]);
        }
        for (PcxRunEncoder& encoder : encoders) {
            encoder.Flush();
            if (encoder.Fed() & 1)
                encoder.AddLiteral(0);
            if (!writer.Write(encoder.Data(), encoder.Length()))
                return kTaskFailed;
            encoder.Clear();
        }
        task->SetProgress(double(y + 1) / height);
        if (task->IsStopRequested())
            return kTaskStopped;
    }
    return writer.Flush() ? kTaskDone : kTaskFailed;
}

namespace {

int DecodePcxEntry(LTaskContext* task, ImageDecodeRequest& request)
{
    return RunRasterDecoder(&DecodePcx, task, request);
}

int EncodePcxWithSaveOptions(LImage& image, const LImageSaveOptions&, DibSink& sink, LTaskContext* task)
{
    return EncodePcx(image, sink, task);
}

int EncodePcxEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    return RunRasterEncoder(&EncodePcxWithSaveOptions, task, request);
}

} // namespace

void RegisterPcxCodecs()
{
    RegisterImageDecoder(kImageFilePcx, &DecodePcxEntry);
    RegisterImageEncoder(kImageFilePcx, &EncodePcxEntry);
}
