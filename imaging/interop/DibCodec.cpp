#include "imaging/interop/DibCodec.h"

#include <cstring>
#include <memory>
#include <new>

#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"

// --- Sources and sinks ---

uint32_t DibMemorySource::Read(void* buffer, uint32_t count)
{
    return uint32_t(m_stream.ReadRaw(buffer, count));
}

uint64_t DibMemorySource::Position()
{
    return m_stream.Position();
}

uint64_t DibMemorySource::Size()
{
    return m_stream.Size();
}

bool DibMemorySource::SkipTo(uint64_t position)
{
    if (position > m_stream.Size())
        return false;
    m_stream.SetPosition(position);
    return true;
}

uint32_t DibFileSource::Read(void* buffer, uint32_t count)
{
    return m_stream.ReadBytes(buffer, count);
}

uint64_t DibFileSource::Position()
{
    return m_stream.Tell();
}

uint64_t DibFileSource::Size()
{
    return m_stream.Size();
}

bool DibFileSource::SkipTo(uint64_t position)
{
    if (position > m_stream.Size())
        return false;
    return m_stream.SeekTo(position);
}

bool DibMemorySink::Write(const void* data, uint32_t count)
{
    return count == 0 || m_stream.Write(data, count) == count;
}

uint64_t DibMemorySink::Position()
{
    return m_stream.Tell();
}

bool DibMemorySink::SeekTo(uint64_t position)
{
    if (position > UINT32_MAX)
        return false;
    m_stream.Seek(uint32_t(position));
    return m_stream.Tell() == position;
}

bool DibFileSink::Write(const void* data, uint32_t count)
{
    return count == 0 || m_stream.WriteBytes(data, count);
}

uint64_t DibFileSink::Position()
{
    return m_stream.Tell();
}

bool DibFileSink::SeekTo(uint64_t position)
{
    return m_stream.Seek(position);
}

// --- Header ---

namespace {

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Reads and drops count bytes; small gaps are read so that a short input is noticed.
bool SkipBytes(DibSource& source, uint64_t count)
{
    uint8_t scratch[256];
    while (count > 0) {
        uint32_t piece = count < sizeof(scratch) ? uint32_t(count) : uint32_t(sizeof(scratch));
        if (count > 4096)
            return source.SkipTo(source.Position() + count);
        if (source.Read(scratch, piece) != piece)
            return false;
        count -= piece;
    }
    return true;
}

bool ReadMasks(DibSource& source, DibInfoHeader& header, int count)
{
    uint8_t bytes[16];
    uint32_t size = uint32_t(count) * 4;
    if (source.Read(bytes, size) != size)
        return false;
    header.redMask = Get32(bytes);
    header.greenMask = Get32(bytes + 4);
    header.blueMask = Get32(bytes + 8);
    header.alphaMask = count > 3 ? Get32(bytes + 12) : 0;
    return true;
}

} // namespace

int ReadDibInfoHeader(DibSource& source, DibInfoHeader& header)
{
    header = DibInfoHeader();
    uint8_t bytes[36];
    if (source.Read(bytes, 4) != 4)
        return kTaskFailed;
    header.size = Get32(bytes);
    if (header.size == 12) {
        if (source.Read(bytes, 8) != 8)
            return kTaskFailed;
        header.width = Get16(bytes);
        header.height = Get16(bytes + 2);
        header.planes = Get16(bytes + 4);
        header.bitCount = Get16(bytes + 6);
        header.coloursUsed = header.bitCount <= 8 ? 1u << header.bitCount : 0;
        return kTaskDone;
    }
    if (header.size < 40)
        return kTaskFailed;
    if (source.Read(bytes, 36) != 36)
        return kTaskFailed;
    header.width = int32_t(Get32(bytes));
    header.height = int32_t(Get32(bytes + 4));
    header.planes = Get16(bytes + 8);
    header.bitCount = Get16(bytes + 10);
    header.compression = Get32(bytes + 12);
    header.imageSize = Get32(bytes + 16);
    header.xPixelsPerMetre = int32_t(Get32(bytes + 20));
    header.yPixelsPerMetre = int32_t(Get32(bytes + 24));
    header.coloursUsed = Get32(bytes + 28);
    header.coloursImportant = Get32(bytes + 32);

    bool read = true;
    if (header.size == 40) {
        if (header.compression == kDibBitFields)
            read = ReadMasks(source, header, 3);
    } else if (header.size < 52) {
        read = SkipBytes(source, header.size - 40);
    } else if (header.size < 56) {
        // The 52-byte header holds the colour masks without the alpha mask.
        read = ReadMasks(source, header, 3) && SkipBytes(source, header.size - 52);
    } else {
        read = ReadMasks(source, header, 4) && SkipBytes(source, uint64_t(header.size) - 56);
    }
    if (!read)
        return kTaskFailed;
    if (header.bitCount <= 8 && header.coloursUsed == 0)
        header.coloursUsed = 1u << header.bitCount;
    return kTaskDone;
}

// --- Bit fields ---

uint8_t BitFieldChannel(uint32_t pixel, uint32_t mask)
{
    uint64_t value = 0;
    int bits = 0;
    for (uint32_t bit = 1; bit != 0 && bit <= mask; bit <<= 1) {
        if (!(mask & bit))
            continue;
        if (pixel & bit)
            value |= uint64_t(1) << bits;
        ++bits;
    }
    if (bits == 0)
        return 0;
    uint64_t top = (uint64_t(1) << bits) - 1;
    return uint8_t((value * 255 + top / 2) / top);
}

namespace {

// One channel's mask, with a table of its values when the mask is contiguous and at most 16 bits wide.
class ChannelField {
public:
    bool Init(uint32_t mask)
    {
        m_mask = mask;
        if (mask == 0)
            return true;
        m_shift = 0;
        while (!((mask >> m_shift) & 1))
            ++m_shift;
        uint32_t run = mask >> m_shift;
        m_contiguous = (run & (run + 1)) == 0;
        int bits = 0;
        for (uint32_t m = run; m; m >>= 1)
            ++bits;
        if (m_contiguous && bits <= 16) {
            m_table.reset(new (std::nothrow) uint8_t[size_t(1) << bits]);
            if (!m_table)
                return false;
            uint32_t top = (1u << bits) - 1;
            for (uint32_t v = 0; v <= top; ++v)
                m_table[v] = uint8_t((v * 255u + top / 2) / top);
        }
        return true;
    }
    bool Present() const { return m_mask != 0; }
    uint8_t Get(uint32_t pixel) const
    {
        if (m_table)
            return m_table[(pixel & m_mask) >> m_shift];
        return BitFieldChannel(pixel, m_mask);
    }

private:
    uint32_t m_mask = 0;
    int m_shift = 0;
    bool m_contiguous = false;
    std::unique_ptr<uint8_t[]> m_table;
};

// Reports progress when it moved by at least 0.01, checking for a stop first.
class DibProgress {
public:
    explicit DibProgress(LTaskContext* task) : m_task(task) {}
    bool Start()
    {
        m_task->SetProgress(0);
        return !m_task->IsStopRequested();
    }
    // False when a stop was requested.
    bool Report(double fraction)
    {
        if (fraction - m_last < 0.01)
            return true;
        m_last = fraction;
        if (m_task->IsStopRequested())
            return false;
        m_task->SetProgress(fraction);
        return true;
    }

private:
    LTaskContext* m_task;
    double m_last = 0;
};

struct DibLayout {
    int32_t width = 0;
    int32_t height = 0;
    bool topDown = false;
    uint8_t* pixels = nullptr;
    intptr_t targetStride = 0;
    uint8_t* Row(int64_t fileRow) const
    {
        int64_t row = topDown ? fileRow : height - 1 - fileRow;
        return pixels + row * targetStride;
    }
};

int DecodeRle(DibSource& source, const DibLayout& layout, const DibInfoHeader& header, const uint8_t (*palette)[4],
              DibProgress& progress)
{
    const bool rle8 = header.compression == kDibRle8;
    const int64_t width = layout.width;
    const int64_t height = layout.height;
    // Some writers encode whole stored rows, padding included: pixels past the width but inside
    // the padded row are dropped, and a row ends anywhere in that padding.
    const int64_t paddedWidth = rle8 ? (width + 3) & ~int64_t(3) : (width + 7) & ~int64_t(7);
    int64_t x = 0;
    int64_t y = 0;
    uint8_t* row = layout.Row(0);
    auto put = [&](uint32_t index) {
        if (index >= header.coloursUsed || x >= paddedWidth || y >= height)
            return false;
        if (x < width)
            std::memcpy(row + x * 3, palette[index], 3);
        ++x;
        return true;
    };
    uint8_t absolute[256];
    while (x <= paddedWidth && y <= height) {
        uint8_t pair[2];
        if (source.Read(pair, 2) != 2)
            return kTaskFailed;
        uint32_t count = pair[0];
        uint32_t value = pair[1];
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t index = rle8 ? value : ((i & 1) ? (value & 15) : (value >> 4));
                if (!put(index))
                    return kTaskFailed;
            }
        } else if (value == 0) {
            if (x < width)
                return kTaskFailed;
            ++y;
            x = 0;
            if (y < height)
                row = layout.Row(y);
        } else if (value == 1) {
            if (!(y == height || (y == height - 1 && x >= width)))
                return kTaskFailed;
            return kTaskDone;
        } else if (value == 2) {
            return kTaskFailed; // delta moves are not supported
        } else {
            uint32_t bytes = rle8 ? value : (value + 1) / 2;
            bytes += bytes & 1;
            if (source.Read(absolute, bytes) != bytes)
                return kTaskFailed;
            for (uint32_t i = 0; i < value; ++i) {
                uint32_t index = rle8 ? absolute[i] : ((i & 1) ? (absolute[i / 2] & 15) : (absolute[i / 2] >> 4));
                if (!put(index))
                    return kTaskFailed;
            }
        }
        if (!progress.Report(double(y) / double(height)))
            return kTaskStopped;
    }
    return kTaskFailed;
}

} // namespace

int DecodeDib(DibDecodeRequest& request, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Decoding %s image", L"DIB");
    if (!request.source || !request.target)
        return kTaskFailed;
    DibSource& source = *request.source;
    LImage& target = *request.target;

    DibInfoHeader header;
    int result = ReadDibInfoHeader(source, header);
    if (result != kTaskDone)
        return result;

    const uint32_t bitCount = header.bitCount;
    const uint32_t compression = header.compression;
    if (compression > kDibBitFields || header.coloursUsed > 256)
        return kTaskFailed;
    if ((compression == kDibRle8 && bitCount != 8) || (compression == kDibRle4 && bitCount != 4) ||
        (compression == kDibBitFields && bitCount != 16 && bitCount != 32))
        return kTaskFailed;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return kTaskFailed;

    uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    if (compression == kDibBitFields) {
        uint32_t given[4] = {header.redMask, header.greenMask, header.blueMask, header.alphaMask};
        for (int i = 0; i < 4; ++i) {
            if (bitCount == 16 && given[i] > 0xFFFF)
                return kTaskFailed;
            for (int j = i + 1; j < 4; ++j)
                if (given[i] & given[j])
                    return kTaskFailed;
            masks[i] = given[i];
        }
    } else if (bitCount == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }

    const bool topDown = header.height < 0;
    const int64_t height = topDown ? -int64_t(header.height) : int64_t(header.height);
    const bool rle = compression == kDibRle8 || compression == kDibRle4;
    if (topDown && rle)
        return kTaskFailed;
    if (header.width <= 0 || height <= 0 || height > INT32_MAX)
        return kTaskFailed;

    uint8_t palette[256][4] = {};
    if (header.coloursUsed > 0) {
        uint32_t entry = header.size == 12 ? 3 : 4;
        uint8_t bytes[256 * 4];
        uint32_t size = header.coloursUsed * entry;
        if (source.Read(bytes, size) != size)
            return kTaskFailed;
        for (uint32_t i = 0; i < header.coloursUsed; ++i)
            std::memcpy(palette[i], bytes + i * entry, entry);
    }

    if (request.pixelOffset != 0) {
        uint64_t position = source.Position();
        if (position > request.pixelOffset)
            return kTaskFailed;
        if (position < request.pixelOffset && !source.SkipTo(request.pixelOffset))
            return kTaskFailed;
    }

    // Rows of the file: whole bytes rounded up to 4. Uncompressed data the input cannot hold is
    // refused before the image is allocated.
    const int64_t rowBytes = (int64_t(bitCount) * header.width + 7) / 8;
    const int64_t stride = (rowBytes + 3) & ~int64_t(3);
    if (stride > INT32_MAX)
        return kTaskFailed;
    // Run-length data must write every pixel: each row takes at least one two-byte run per 255
    // pixels and an end-of-line or end-of-bitmap pair.
    uint64_t needed = uint64_t(stride) * uint64_t(height);
    if (rle)
        needed = (uint64_t(header.width + 254) / 255 * 2 + 2) * uint64_t(height);
    {
        uint64_t size = source.Size();
        uint64_t position = source.Position();
        uint64_t left = size > position ? size - position : 0;
        if (needed > left)
            return kTaskFailed;
    }

    target.Create(bitCount == 32 ? 0 : 1, header.width, int32_t(height));
    if (!target.IsValid())
        return kTaskFailed;
    DibLayout layout;
    layout.width = header.width;
    layout.height = int32_t(height);
    layout.topDown = topDown;
    layout.pixels = target.GetPixels();
    layout.targetStride = intptr_t(target.rowStride0);
    if (!layout.pixels)
        return kTaskFailed;

    DibProgress progress(task);
    if (!progress.Start())
        return kTaskStopped;

    if (rle) {
        result = DecodeRle(source, layout, header, palette, progress);
        if (result != kTaskDone)
            return result;
    } else if (compression == kDibUncompressed && (bitCount == 24 || bitCount == 32)) {
        // Whole rows straight into the image's rows.
        for (int64_t y = 0; y < height; ++y) {
            uint8_t* row = layout.Row(y);
            uint32_t want = uint32_t(layout.targetStride < stride ? rowBytes : stride);
            if (source.Read(row, want) != want)
                return kTaskFailed;
            if (want < stride && !SkipBytes(source, uint64_t(stride - want)))
                return kTaskFailed;
            if (!progress.Report(double(y + 1) / double(height)))
                return kTaskStopped;
        }
    } else {
        ChannelField fields[4];
        for (int i = 0; i < 4; ++i)
            if (!fields[i].Init(masks[i]))
                return kTaskFailed;
        std::unique_ptr<uint8_t[]> fileRow(new (std::nothrow) uint8_t[size_t(stride)]);
        if (!fileRow)
            return kTaskFailed;
        const int32_t width = header.width;
        const uint32_t indexMask = (1u << (bitCount < 16 ? bitCount : 0)) - 1;
        for (int64_t y = 0; y < height; ++y) {
            const uint32_t want = uint32_t(stride);
            if (source.Read(fileRow.get(), want) != want)
                return kTaskFailed;
            const uint8_t* in = fileRow.get();
            uint8_t* out = layout.Row(y);
            if (bitCount == 16 || bitCount == 32) {
                const int step = bitCount / 8;
                const int outStep = bitCount == 32 ? 4 : 3;
                for (int32_t x = 0; x < width; ++x, in += step, out += outStep) {
                    uint32_t pixel = step == 2 ? Get16(in) : Get32(in);
                    uint8_t bgra[4] = {0, 0, 0, 255};
                    if (fields[2].Present())
                        bgra[0] = fields[2].Get(pixel);
                    if (fields[1].Present())
                        bgra[1] = fields[1].Get(pixel);
                    if (fields[0].Present())
                        bgra[2] = fields[0].Get(pixel);
                    if (fields[3].Present())
                        bgra[3] = fields[3].Get(pixel);
                    std::memcpy(out, bgra, size_t(outStep));
                }
            } else {
                const int perByte = 8 / int(bitCount);
                uint32_t byte = 0;
                for (int32_t x = 0; x < width; ++x, out += 3) {
                    int shift = int(bitCount) * (x % perByte);
                    if (shift == 0)
                        byte = *in++;
                    uint32_t index = (byte >> (8 - int(bitCount) - shift)) & indexMask;
                    if (index >= header.coloursUsed)
                        return kTaskFailed;
                    std::memcpy(out, palette[index], 3);
                }
            }
            if (!progress.Report(double(y + 1) / double(height)))
                return kTaskStopped;
        }
    }

    target.format.xResolution = header.xPixelsPerMetre;
    target.format.yResolution = header.yPixelsPerMetre;

    if (target.format.format == 0) {
        // All-zero alpha means the file carries no alpha: load opaque.
        bool anyAlpha = false;
        for (int64_t y = 0; y < height && !anyAlpha; ++y) {
            const uint8_t* row = layout.pixels + y * layout.targetStride;
            for (int32_t x = 0; x < header.width; ++x)
                if (row[x * 4 + 3]) {
                    anyAlpha = true;
                    break;
                }
        }
        if (!anyAlpha)
            for (int64_t y = 0; y < height; ++y) {
                uint8_t* row = layout.pixels + y * layout.targetStride;
                for (int32_t x = 0; x < header.width; ++x)
                    row[x * 4 + 3] = 255;
            }
    }
    request.bitCount = int32_t(bitCount);
    return kTaskDone;
}

// --- Encoding ---

int WriteDibInfoHeader(DibInfoHeader& header, DibSink& sink)
{
    header.planes = 1;
    header.size = header.bitCount == 32 ? 124 : 40;
    if (header.bitCount > 8)
        header.coloursUsed = 0;
    header.coloursImportant = header.coloursUsed;
    header.imageSize = 0;
    uint8_t bytes[124] = {};
    uint8_t* p = bytes;
    auto put32 = [&p](uint32_t v) {
        std::memcpy(p, &v, 4);
        p += 4;
    };
    auto put16 = [&p](uint16_t v) {
        std::memcpy(p, &v, 2);
        p += 2;
    };
    put32(header.size);
    put32(uint32_t(header.width));
    put32(uint32_t(header.height));
    put16(header.planes);
    put16(header.bitCount);
    put32(header.compression);
    put32(header.imageSize);
    put32(uint32_t(header.xPixelsPerMetre));
    put32(uint32_t(header.yPixelsPerMetre));
    put32(header.coloursUsed);
    put32(header.coloursImportant);
    if (header.bitCount == 32) {
        header.redMask = 0x00FF0000;
        header.greenMask = 0x0000FF00;
        header.blueMask = 0x000000FF;
        header.alphaMask = 0xFF000000;
        put32(header.redMask);
        put32(header.greenMask);
        put32(header.blueMask);
        put32(header.alphaMask);
        put32(0x73524742); // colour space "sRGB"; end points, gammas, intent and profile stay 0
    }
    return sink.Write(bytes, header.size) ? kTaskDone : kTaskFailed;
}

int EncodeDib(DibEncodeRequest& request, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Encoding %s image", L"DIB");
    if (!request.image || !request.sink || !request.image->IsValid())
        return kTaskFailed;
    LImage& image = *request.image;
    DibSink& sink = *request.sink;
    const uint64_t start = sink.Position();

    DibInfoHeader header;
    if (request.layout == 0) {
        header.bitCount = 32;
        header.compression = kDibBitFields;
    } else if (request.layout == 1 || request.layout == 2) {
        header.bitCount = 24;
        header.compression = kDibUncompressed;
    } else {
        return kTaskFailed;
    }
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    header.width = width;
    header.height = height;
    header.xPixelsPerMetre = image.format.xResolution;
    header.yPixelsPerMetre = image.format.yResolution;
    if (WriteDibInfoHeader(header, sink) != kTaskDone)
        return kTaskFailed;
    const uint64_t pixelStart = sink.Position();

    const int64_t rowBytes = (int64_t(header.bitCount) * width + 7) / 8;
    const int64_t stride = (rowBytes + 3) & ~int64_t(3);
    if (stride > INT32_MAX)
        return kTaskFailed;
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[size_t(stride)]);
    std::unique_ptr<uint8_t[]> quads(new (std::nothrow) uint8_t[size_t(width) * 4]);
    if (!row || !quads)
        return kTaskFailed;
    std::memset(row.get(), 0, size_t(stride));

    // Rows whose memory already has the file's layout are copied; others are read as quadruples.
    const int32_t pixelFormat = image.format.format;
    const bool direct = !request.rowFilter &&
                        ((header.bitCount == 32 && pixelFormat == 0) || (header.bitCount == 24 && pixelFormat == 1));
    uint8_t* pixels = direct ? image.GetPixels() : nullptr;
    ImagePixelIterator walk;
    if (!direct)
        walk.Init(image, 5); // bottom row first, left to right
    if (direct && !pixels)
        return kTaskFailed;

    LProgressRange range(task, 0.2, 0.8);
    for (int32_t i = 0; i < height; ++i) {
        if (direct) {
            std::memcpy(row.get(), pixels + int64_t(height - 1 - i) * image.rowStride0, size_t(rowBytes));
        } else {
            if (walk.ReadRun(quads.get(), width) != width)
                return kTaskFailed;
            if (request.rowFilter)
                request.rowFilter(quads.get(), width, request.rowFilterData);
            uint8_t* out = row.get();
            const uint8_t* in = quads.get();
            if (header.bitCount == 32)
                std::memcpy(out, in, size_t(width) * 4);
            else
                for (int32_t x = 0; x < width; ++x, in += 4, out += 3) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                }
        }
        if (!sink.Write(row.get(), uint32_t(stride)))
            return kTaskFailed;
        range.SetProgress(double(i + 1) / double(height));
        if (range.IsStopRequested())
            return kTaskStopped;
    }

    request.coloursUsed = header.coloursUsed;
    const uint64_t end = sink.Position();
    const uint64_t pixelBytes = end - pixelStart;
    if (pixelBytes > UINT32_MAX)
        return kTaskFailed;
    if (!sink.SeekTo(start + 20) || !sink.WriteUInt32(uint32_t(pixelBytes)) || !sink.SeekTo(end))
        return kTaskFailed;
    return kTaskDone;
}
