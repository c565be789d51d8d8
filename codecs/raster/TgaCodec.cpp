#include "codecs/raster/TgaCodec.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "codecs/ImageCodecs.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "imaging/ImageFileTypes.h"

namespace {

uint16_t TgaGet16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint8_t Expand5(uint32_t c)
{
    return uint8_t((c << 3) | (c >> 2));
}

} // namespace

int ReadTgaHeader(RasterReader& reader, TgaHeader& header)
{
    uint8_t bytes[18];
    if (!reader.ReadExact(bytes, sizeof(bytes)))
        return kTaskFailed;
    header.idLength = bytes[0];
    header.colourMapType = bytes[1];
    header.imageType = bytes[2];
    header.mapFirst = TgaGet16(bytes + 3);
    header.mapLength = TgaGet16(bytes + 5);
    header.mapEntryBits = bytes[7];
    header.xOrigin = TgaGet16(bytes + 8);
    header.yOrigin = TgaGet16(bytes + 10);
    header.width = TgaGet16(bytes + 12);
    header.height = TgaGet16(bytes + 14);
    header.depth = bytes[16];
    header.descriptor = bytes[17];
    if (header.imageType >= 16 || header.width == 0 || header.height == 0)
        return kTaskFailed;
    return kTaskDone;
}

int32_t TgaPixelBytes(int32_t mode)
{
    switch (mode) {
    case kTgaMapped:
    case kTgaGrey8:
        return 1;
    case kTgaGrey16:
    case kTgaColour16:
        return 2;
    case kTgaColour24:
        return 3;
    default:
        return 4;
    }
}

bool ConvertTgaPixels(int32_t mode, const uint8_t* in, int32_t count, const TgaColourMap& map, uint32_t* out)
{
    switch (mode) {
    case kTgaMapped:
        for (int32_t i = 0; i < count; ++i) {
            if (in[i] >= map.count)
                return false;
            out[i] = map.entries[in[i]];
        }
        return true;
    case kTgaGrey8:
        for (int32_t i = 0; i < count; ++i)
            out[i] = 0xFF000000u | in[i] * 0x010101u;
        return true;
    case kTgaGrey16:
        for (int32_t i = 0; i < count; ++i, in += 2)
            out[i] = uint32_t(in[1]) << 24 | in[0] * 0x010101u;
        return true;
    case kTgaColour16:
        for (int32_t i = 0; i < count; ++i, in += 2) {
            const uint32_t v = TgaGet16(in);
            out[i] = 0xFF000000u | uint32_t(Expand5(v >> 10 & 31)) << 16 | uint32_t(Expand5(v >> 5 & 31)) << 8 |
                     Expand5(v & 31);
        }
        return true;
    case kTgaColour24:
        for (int32_t i = 0; i < count; ++i, in += 3)
            out[i] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
        return true;
    default:
        for (int32_t i = 0; i < count; ++i, in += 4)
            out[i] = uint32_t(in[3]) << 24 | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
        return true;
    }
}

int ReadTgaPixel(RasterReader& reader, int32_t mode, const TgaColourMap& map, uint32_t& bgra)
{
    uint8_t bytes[4];
    const int32_t size = TgaPixelBytes(mode);
    if (!reader.ReadExact(bytes, uint32_t(size)) || !ConvertTgaPixels(mode, bytes, 1, map, &bgra))
        return kTaskFailed;
    return kTaskDone;
}

namespace {

// Where stored pixels go: rows from the bottom unless the descriptor says top to bottom, and
// within a row from the right when it says right to left.
struct TgaPlacement {
    uint8_t* pixels = nullptr;
    int64_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 3;
    bool bottomUp = true;
    bool rightToLeft = false;

    void StoreRow(int32_t storedRow, const uint32_t* colours) const
    {
        const int32_t y = bottomUp ? height - 1 - storedRow : storedRow;
        uint8_t* out = pixels + y * stride;
        intptr_t step = bytesPerPixel;
        if (rightToLeft) {
            out += intptr_t(width - 1) * bytesPerPixel;
            step = -step;
        }
        if (bytesPerPixel == 4) {
            for (int32_t x = 0; x < width; ++x, out += step)
                std::memcpy(out, colours + x, 4);
        } else {
            for (int32_t x = 0; x < width; ++x, out += step) {
                const uint32_t c = colours[x];
                out[0] = uint8_t(c);
                out[1] = uint8_t(c >> 8);
                out[2] = uint8_t(c >> 16);
            }
        }
    }
};

// Fills a row of colours from run-length packets; a packet may run on into the next row.
class TgaPacketReader {
public:
    TgaPacketReader(RasterReader& reader, int32_t mode, const TgaColourMap& map)
            : m_reader(reader), m_mode(mode), m_map(map), m_pixelBytes(TgaPixelBytes(mode))
    {}
    bool Fill(uint32_t* colours, int32_t count, uint8_t* scratch)
    {
        int32_t x = 0;
        while (x < count) {
            if (m_left == 0) {
                uint8_t header = 0;
                if (!m_reader.ReadByte(header))
                    return false;
                m_left = (header & 0x7F) + 1;
                m_run = (header & 0x80) != 0;
                if (m_run && ReadTgaPixel(m_reader, m_mode, m_map, m_value) != kTaskDone)
                    return false;
            }
            const int32_t span = m_left < count - x ? m_left : count - x;
            if (m_run) {
                std::fill(colours + x, colours + x + span, m_value);
            } else {
                const uint32_t bytes = uint32_t(span * m_pixelBytes);
                if (!m_reader.ReadExact(scratch, bytes) || !ConvertTgaPixels(m_mode, scratch, span, m_map, colours + x))
                    return false;
            }
            x += span;
            m_left -= span;
        }
        return true;
    }

private:
    RasterReader& m_reader;
    int32_t m_mode;
    const TgaColourMap& m_map;
    int32_t m_pixelBytes;
    int32_t m_left = 0;
    bool m_run = false;
    uint32_t m_value = 0;
};

} // namespace

int DecodeTga(DibSource& source, LImage& target, int32_t& sourceBits, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Decoding %s image", L"TGA");
    RasterReader reader(source);
    if (!reader.IsValid())
        return kTaskFailed;
    TgaHeader header;
    if (ReadTgaHeader(reader, header) != kTaskDone)
        return kTaskFailed;
    const int kind = header.imageType & 7;
    const bool encoded = (header.imageType & 8) != 0;
    bool alpha = false;
    int32_t mode = 0;
    if (header.imageType & ~15)
        return kTaskFailed;
    if (kind == 1) {
        if (header.colourMapType != 1 || header.mapLength == 0 || header.depth != 8)
            return kTaskFailed;
        alpha = header.mapEntryBits == 32;
        mode = kTgaMapped;
    } else if (kind == 2) {
        const int alphaBits = header.descriptor & 15;
        if (header.depth == 15 || header.depth == 16)
            mode = kTgaColour16;
        else if (header.depth == 24)
            mode = kTgaColour24;
        else if (header.depth == 32 && (alphaBits == 0 || alphaBits == 8))
            mode = kTgaColour32;
        else
            return kTaskFailed;
        alpha = header.depth == 32 && alphaBits == 8;
    } else if (kind == 3) {
        if (header.depth == 8)
            mode = kTgaGrey8;
        else if (header.depth == 16)
            mode = kTgaGrey16;
        else
            return kTaskFailed;
        alpha = header.depth == 16;
    } else {
        return kTaskFailed;
    }
    if (!reader.Skip(header.idLength))
        return kTaskFailed;

    TgaColourMap map;
    if (header.colourMapType == 1 && header.mapLength != 0) {
        const uint32_t entryBytes = (uint32_t(header.mapEntryBits) + 7) / 8;
        if (kind == 1) {
            int32_t entryMode = 0;
            if (header.mapEntryBits == 15 || header.mapEntryBits == 16)
                entryMode = kTgaColour16;
            else if (header.mapEntryBits == 24)
                entryMode = kTgaColour24;
            else if (header.mapEntryBits == 32)
                entryMode = kTgaColour32;
            else
                return kTaskFailed;
            if (header.mapFirst > header.mapLength)
                return kTaskFailed;
            const uint32_t stored = uint32_t(header.mapLength) - header.mapFirst;
            map.count = stored < 256 ? stored : 256;
            uint8_t bytes[256 * 4];
            if (!reader.Skip(uint64_t(header.mapFirst) * entryBytes) ||
                !reader.ReadExact(bytes, map.count * entryBytes) ||
                !reader.Skip(uint64_t(stored - map.count) * entryBytes))
                return kTaskFailed;
            ConvertTgaPixels(entryMode, bytes, int32_t(map.count), map, map.entries);
        } else if (!reader.Skip(uint64_t(header.mapLength) * entryBytes)) {
            return kTaskFailed;
        }
    } else if (header.colourMapType == 0) {
        if (header.mapLength != 0)
            return kTaskFailed;
    } else if (header.colourMapType != 1) {
        return kTaskFailed;
    }

    // The least input the pixels take: all of them plain, a packet per 128 run-length encoded.
    const int32_t pixelBytes = TgaPixelBytes(mode);
    const uint64_t pixelCount = uint64_t(header.width) * header.height;
    const uint64_t needed = encoded ? (pixelCount + 127) / 128 * uint64_t(1 + pixelBytes) : pixelCount * pixelBytes;
    if (!RasterInputHolds(reader, needed))
        return kTaskFailed;

    target.Create(alpha ? 0 : 1, header.width, header.height);
    if (!target.IsValid())
        return kTaskFailed;
    TgaPlacement placement;
    placement.pixels = target.GetPixels();
    placement.stride = target.rowStride0;
    placement.width = header.width;
    placement.height = header.height;
    placement.bytesPerPixel = alpha ? 4 : 3;
    placement.bottomUp = (header.descriptor & 0x20) == 0;
    placement.rightToLeft = (header.descriptor & 0x10) != 0;
    std::unique_ptr<uint32_t[]> colours(new (std::nothrow) uint32_t[header.width]);
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[size_t(header.width) * 4]);
    if (!placement.pixels || !colours || !scratch)
        return kTaskFailed;
    RasterProgress progress(task);
    if (!progress.Start())
        return kTaskStopped;

    TgaPacketReader packets(reader, mode, map);
    const uint32_t rowBytes = uint32_t(header.width) * uint32_t(pixelBytes);
    for (int32_t row = 0; row < header.height; ++row) {
        if (encoded) {
            if (!packets.Fill(colours.get(), header.width, scratch.get()))
                return kTaskFailed;
        } else if (!reader.ReadExact(scratch.get(), rowBytes) ||
                   !ConvertTgaPixels(mode, scratch.get(), header.width, map, colours.get())) {
            return kTaskFailed;
        }
        placement.StoreRow(row, colours.get());
        if (!progress.Report(double(row + 1) / header.height))
            return kTaskStopped;
    }
    sourceBits = header.depth;
    return kTaskDone;
}

namespace {

// A set of up to 256 colours with their positions, open-addressed.
class TgaColourSet {
public:
    TgaColourSet() { Clear(); }
    void Clear() { std::memset(m_used, 0, sizeof(m_used)); }
    // The slot of a colour: found, or the empty slot where it would go.
    uint32_t Find(uint32_t colour) const
    {
        uint32_t slot = (colour * 2654435761u) >> 22;
        while (m_used[slot] && m_keys[slot] != colour)
            slot = (slot + 1) & (kSlots - 1);
        return slot;
    }
    bool Has(uint32_t slot) const { return m_used[slot] != 0; }
    void Put(uint32_t slot, uint32_t colour, uint8_t index)
    {
        m_used[slot] = 1;
        m_keys[slot] = colour;
        m_index[slot] = index;
    }
    uint8_t IndexAt(uint32_t slot) const { return m_index[slot]; }

private:
    static constexpr uint32_t kSlots = 1024;
    uint32_t m_keys[kSlots];
    uint8_t m_index[kSlots];
    uint8_t m_used[kSlots];
};

uint32_t RowColour(const uint8_t* p, int32_t bytesPerPixel)
{
    uint32_t c = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    return c | (bytesPerPixel == 4 ? uint32_t(p[3]) << 24 : 0xFF000000u);
}

void AnalyseRows(const RasterRows& rows, int32_t width, int32_t height, int32_t imageFormat,
                 TgaColourAnalysis& analysis)
{
    analysis = TgaColourAnalysis();
    auto set = std::make_unique<TgaColourSet>();
    const int32_t step = rows.BytesPerPixel();
    const bool noAlphaFormat = imageFormat == 1 || imageFormat == 2;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = rows.Row(y);
        for (int32_t x = 0; x < width; ++x, p += step) {
            const uint32_t colour = RowColour(p, step);
            if ((colour >> 24) < 255)
                analysis.alpha = true;
            if (analysis.grey && (p[0] != p[1] || p[1] != p[2]))
                analysis.grey = false;
            if (analysis.count < 0)
                continue;
            const uint32_t slot = set->Find(colour);
            if (set->Has(slot))
                continue;
            if (analysis.count < 256) {
                set->Put(slot, colour, 0);
                analysis.palette[analysis.count++] = colour;
                continue;
            }
            // A 257th colour ends the palette; the walk goes on only while the flags may change.
            analysis.count = -1;
            if (!analysis.grey && (analysis.alpha || noAlphaFormat))
                return;
        }
    }
    if (analysis.count > 0)
        std::sort(analysis.palette, analysis.palette + analysis.count);
}

enum TgaKind { kTgaKindMapped = 1, kTgaKindTrue = 2, kTgaKindGrey = 3 };

// The stored form of pixels of the chosen kind: 1 to 4 bytes each, compared as one word.
class TgaPixelEncoder {
public:
    TgaPixelEncoder(int kind, const TgaColourAnalysis& analysis) : m_kind(kind), m_alpha(analysis.alpha)
    {
        if (kind == kTgaKindMapped)
            for (int32_t i = 0; i < analysis.count; ++i)
                m_set.Put(m_set.Find(analysis.palette[i]), analysis.palette[i], uint8_t(i));
        m_bytes = kind == kTgaKindMapped ? 1 : kind == kTgaKindTrue ? (m_alpha ? 4 : 3) : (m_alpha ? 2 : 1);
    }
    int32_t Bytes() const { return m_bytes; }
    void EncodeRow(const uint8_t* p, int32_t step, int32_t width, uint32_t* out) const
    {
        for (int32_t x = 0; x < width; ++x, p += step) {
            const uint32_t colour = RowColour(p, step);
            if (m_kind == kTgaKindMapped)
                out[x] = m_set.IndexAt(m_set.Find(colour));
            else if (m_kind == kTgaKindTrue)
                out[x] = m_alpha ? colour : colour & 0xFFFFFFu;
            else
                out[x] = p[2] | (m_alpha ? (colour >> 24) << 8 : 0);
        }
    }
    void Put(uint32_t value, uint8_t* out) const
    {
        for (int32_t i = 0; i < m_bytes; ++i)
            out[i] = uint8_t(value >> (8 * i));
    }

private:
    int m_kind;
    bool m_alpha;
    int32_t m_bytes = 1;
    TgaColourSet m_set;
};

struct TgaEncodeState {
    const RasterRows* rows;
    const TgaPixelEncoder* encoder;
    int32_t width;
    int32_t height;
    uint8_t* buffer;
    uint64_t capacity;
    uint64_t used = 0;
};

// Run-length packets that never cross rows: 2 when the data would reach the capacity; a stop
// request ends it early with 0 (the writing step reports it).
int EncodeTgaRle(TgaEncodeState& state, uint32_t* values, LTaskContext* task)
{
    const int32_t bytes = state.encoder->Bytes();
    for (int32_t y = 0; y < state.height; ++y) {
        state.encoder->EncodeRow(state.rows->Row(y), state.rows->BytesPerPixel(), state.width, values);
        int32_t pos = 0;
        while (pos < state.width) {
            const int32_t n = std::min(128, state.width - pos);
            const uint32_t* v = values + pos;
            int32_t start = n;
            for (int32_t i = 0; i + 2 < n; ++i)
                if (v[i] == v[i + 1] && v[i] == v[i + 2]) {
                    start = i;
                    break;
                }
            const bool run = start == 0;
            int32_t count = start;
            if (run) {
                count = 3;
                while (count < n && v[count] == v[0])
                    ++count;
            }
            const uint64_t packetBytes = uint64_t(run ? 1 : count) * bytes;
            if (packetBytes + state.used + 1 >= state.capacity)
                return kTaskFailed;
            uint8_t* out = state.buffer + state.used;
            *out++ = uint8_t((run ? 0x80 : 0) | (count - 1));
            for (int32_t i = 0; i < (run ? 1 : count); ++i, out += bytes)
                state.encoder->Put(v[i], out);
            state.used += 1 + packetBytes;
            pos += count;
        }
        task->SetProgress(double(y + 1) / state.height);
        if (task->IsStopRequested())
            return kTaskDone;
    }
    return kTaskDone;
}

int EncodeTgaRaw(TgaEncodeState& state, uint32_t* values, LTaskContext* task)
{
    const int32_t bytes = state.encoder->Bytes();
    state.used = 0;
    for (int32_t y = 0; y < state.height; ++y) {
        state.encoder->EncodeRow(state.rows->Row(y), state.rows->BytesPerPixel(), state.width, values);
        if (state.used + uint64_t(state.width) * bytes > state.capacity)
            return kTaskFailed;
        uint8_t* out = state.buffer + state.used;
        for (int32_t x = 0; x < state.width; ++x, out += bytes)
            state.encoder->Put(values[x], out);
        state.used += uint64_t(state.width) * bytes;
        task->SetProgress(double(y + 1) / state.height);
        if (task->IsStopRequested())
            return kTaskStopped;
    }
    return kTaskDone;
}

} // namespace

void AnalyseTgaColours(LImage& image, TgaColourAnalysis& analysis)
{
    analysis = TgaColourAnalysis();
    RasterRows rows;
    if (!rows.Init(image, true))
        return;
    AnalyseRows(rows, image.format.width, image.format.height, image.format.format, analysis);
}

int EncodeTga(LImage& image, DibSink& sink, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Encoding %s image", L"TGA");
    RasterRows rows;
    if (!rows.Init(image, true))
        return kTaskFailed;
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    // The header holds 16-bit sizes.
    if (width > 65535 || height > 65535)
        return kTaskFailed;
    TgaColourAnalysis analysis;
    AnalyseRows(rows, width, height, image.format.format, analysis);

    const uint64_t pixels = uint64_t(width) * height;
    const uint64_t none = UINT64_MAX;
    const uint64_t mappedSize =
            analysis.count < 0 ? none : pixels + uint64_t(analysis.count) * (analysis.alpha ? 4 : 3);
    const uint64_t trueSize = pixels * (analysis.alpha ? 4 : 3);
    const uint64_t greySize = analysis.grey ? pixels * (analysis.alpha ? 2 : 1) : none;
    int kind = kTgaKindMapped;
    uint64_t size = mappedSize;
    if (trueSize < size) {
        kind = kTgaKindTrue;
        size = trueSize;
    }
    if (greySize < size) {
        kind = kTgaKindGrey;
        size = greySize;
    }
    LBuffer buffer;
    if (size > UINT32_MAX || !buffer.Allocate(uint32_t(size)))
        return kTaskFailed;
    std::unique_ptr<uint32_t[]> values(new (std::nothrow) uint32_t[width]);
    if (!values)
        return kTaskFailed;
    auto encoder = std::make_unique<TgaPixelEncoder>(kind, analysis);
    TgaEncodeState state{&rows, encoder.get(), width, height, buffer.data, size};
    bool encoded = true;
    {
        LProgressRange range(task, 0, 0.333);
        if (EncodeTgaRle(state, values.get(), &range) != kTaskDone) {
            encoded = false;
            LProgressRange rawRange(task, 0.333, 0.333);
            const int result = EncodeTgaRaw(state, values.get(), &rawRange);
            if (result != kTaskDone)
                return result;
        }
    }

    RasterWriter writer(sink);
    if (!writer.IsValid())
        return kTaskFailed;
    uint8_t header[18] = {};
    const bool mapped = kind == kTgaKindMapped;
    header[1] = mapped ? 1 : 0;
    header[2] = uint8_t(kind + (encoded ? 8 : 0));
    if (mapped) {
        header[5] = uint8_t(analysis.count);
        header[6] = uint8_t(analysis.count >> 8);
        header[7] = analysis.alpha ? 32 : 24;
    }
    header[12] = uint8_t(width);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height);
    header[15] = uint8_t(height >> 8);
    header[16] = uint8_t(mapped ? 8 : kind == kTgaKindTrue ? (analysis.alpha ? 32 : 24) : (analysis.alpha ? 16 : 8));
    header[17] = uint8_t(0x20 + (analysis.alpha ? 8 : 0));
    if (!writer.Write(header, sizeof(header)))
        return kTaskFailed;
    if (mapped)
        for (int32_t i = 0; i < analysis.count; ++i)
            if (!writer.Write(&analysis.palette[i], analysis.alpha ? 4 : 3))
                return kTaskFailed;
    if (!writer.Flush())
        return kTaskFailed;

    LProgressRange range(task, 0.666, 0.333);
    uint64_t remaining = state.used;
    const uint8_t* data = buffer.data;
    while (remaining > 0) {
        const uint32_t block = remaining < 8192 ? uint32_t(remaining) : 8192;
        if (!sink.Write(data, block))
            return kTaskFailed;
        data += block;
        remaining -= block;
        range.SetProgress(1.0 - double(remaining) / double(state.used));
        if (range.IsStopRequested())
            return kTaskStopped;
    }
    return kTaskDone;
}

namespace {

int DecodeTgaEntry(LTaskContext* task, ImageDecodeRequest& request)
{
    return RunRasterDecoder(&DecodeTga, task, request);
}

int EncodeTgaWithSaveOptions(LImage& image, const LImageSaveOptions&, DibSink& sink, LTaskContext* task)
{
    return EncodeTga(image, sink, task);
}

int EncodeTgaEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    return RunRasterEncoder(&EncodeTgaWithSaveOptions, task, request);
}

} // namespace

void RegisterTgaCodecs()
{
    RegisterImageDecoder(kImageFileTga, &DecodeTgaEntry);
    RegisterImageEncoder(kImageFileTga, &EncodeTgaEntry);
}
