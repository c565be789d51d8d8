#include "codecs/raster/IcoCodec.h"

#include <cstring>

#include "codecs/GdiplusCodecs.h"
#include "codecs/ImageCodecs.h"
#include "codecs/raster/RasterStreams.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "imaging/BgraRowReader.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/PaletteGeneration.h"

namespace {

const uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutLe16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint64_t Remaining(DibSource& source)
{
    const uint64_t size = source.Size();
    const uint64_t position = source.Position();
    return size > position ? size - position : 0;
}

// Rows of a DIB are padded to a multiple of 4 bytes.
uint64_t DibRowBytes(uint64_t width, uint32_t bits)
{
    return ((width * bits + 7) / 8 + 3) & ~uint64_t(3);
}

int DecodePngEntry(DibSource& source, uint32_t bytes, LImage& target, int32_t& sourceBits, LTaskContext* task)
{
    if (bytes > Remaining(source))
        return kTaskFailed;
    LBuffer data;
    if (!data.Allocate(bytes) || source.Read(data.data, bytes) != bytes)
        return kTaskFailed;
    LMemoryReadStream* stream = new LMemoryReadStream;
    if (!stream)
        return kTaskFailed;
    stream->SetMemory(data.data, data.size);
    ImageDecodeRequest request;
    request.InitMemory(stream, kImageFilePng, &target);
    const int result = DecodePngWithGdiplus(task, request);
    sourceBits = request.sourceBits;
    stream->Release();
    return result;
}

// Widens one stored XOR row into B,G,R,A pixels.
void ExpandDibRow(const uint8_t* row, uint32_t bits, int32_t width, const uint8_t (*table)[4], uint8_t* out)
{
    for (int32_t x = 0; x < width; ++x, out += 4) {
        switch (bits) {
        case 1:
        case 4:
        case 8: {
            const uint32_t perByte = 8 / bits;
            const uint32_t shift = 8 - bits * (x % perByte + 1);
            const uint32_t index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
            std::memcpy(out, table[index], 4);
            break;
        }
        case 16: {
            // 5-5-5 as stored without bit fields, each field widened by bit replication.
            const uint32_t v = Le16(row + 2 * x);
            const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            out[0] = uint8_t(b << 3 | b >> 2);
            out[1] = uint8_t(g << 3 | g >> 2);
            out[2] = uint8_t(r << 3 | r >> 2);
            out[3] = 255;
            break;
        }
        case 24:
            std::memcpy(out, row + 3 * x, 3);
            out[3] = 255;
            break;
        default:
            std::memcpy(out, row + 4 * x, 4);
            break;
        }
    }
}

int DecodeDibEntry(DibSource& source, LImage& target, int32_t& sourceBits)
{
    uint8_t header[40];
    if (source.Read(header, 40) != 40)
        return kTaskFailed;
    const int32_t width = int32_t(Le32(header + 4));
    const int32_t storedHeight = int32_t(Le32(header + 8));
    const uint32_t bits = Le16(header + 14);
    uint8_t table[256][4] = {};
    if (bits == 1 || bits == 4 || bits == 8) {
        const uint32_t entries = 1u << bits;
        uint8_t stored[256 * 4];
        if (source.Read(stored, entries * 4) != entries * 4)
            return kTaskFailed;
        for (uint32_t i = 0; i < entries; ++i) {
            std::memcpy(table[i], stored + 4 * i, 3);
            table[i][3] = 255;
        }
    } else if (bits != 16 && bits != 24 && bits != 32) {
        return kTaskFailed;
    }
    const int32_t height = storedHeight / 2;
    if (width <= 0 || height <= 0)
        return kTaskFailed;
    // Refuse pixel data longer than the input before anything is allocated.
    const uint64_t xorRow = DibRowBytes(uint64_t(width), bits);
    const uint64_t maskRow = DibRowBytes(uint64_t(width), 1);
    const uint64_t needed = (xorRow + (bits < 32 ? maskRow : 0)) * uint64_t(height);
    if (needed > Remaining(source) || xorRow > UINT32_MAX)
        return kTaskFailed;

    target.Create(kPixelFormatBGRA32, width, height);
    uint8_t* pixels = target.IsValid() ? target.GetPixels() : nullptr;
    uint8_t* row = pixels ? static_cast<uint8_t*>(LMalloc(size_t(xorRow))) : nullptr;
    bool ok = row != nullptr;
    for (int32_t y = height - 1; ok && y >= 0; --y) {
        ok = source.Read(row, uint32_t(xorRow)) == xorRow;
        if (ok)
            ExpandDibRow(row, bits, width, table, pixels + size_t(y) * target.rowStride0);
    }
    for (int32_t y = height - 1; ok && bits < 32 && y >= 0; --y) {
        ok = source.Read(row, uint32_t(maskRow)) == maskRow;
        uint8_t* out = pixels + size_t(y) * target.rowStride0;
        for (int32_t x = 0; ok && x < width; ++x)
            out[4 * x + 3] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
    }
    LFree(row);
    if (!ok) {
        target.Free();
        return kTaskFailed;
    }
    sourceBits = int32_t(bits);
    return kTaskDone;
}

} // namespace

bool GetIconImageKind(int32_t bit, IconImageKind& kind)
{
    static const IconImageKind kinds[kIconImageBits] = {
            {16, 4, false},  {16, 8, false}, {16, 32, false}, {32, 4, false},  {32, 8, false},
            {32, 32, false}, {48, 4, false}, {48, 8, false},  {48, 32, false}, {256, 32, true},
            {24, 4, false},  {24, 8, false}, {24, 32, false},
    };
    if (bit < 0 || bit >= kIconImageBits)
        return false;
    kind = kinds[bit];
    return true;
}

uint32_t PeekFileBytes(DibSource& source, void* buffer, uint32_t count)
{
    const uint64_t position = source.Position();
    const uint32_t read = source.Read(buffer, count);
    source.SkipTo(position);
    return read;
}

int DecodeIco(DibSource& source, LImage& target, int32_t& sourceBitsPerPixel, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Decoding %s image", L"ICO");
    uint8_t header[6];
    if (source.Read(header, 6) != 6 || Le16(header) != 0 || Le16(header + 2) != 1 || Le16(header + 4) == 0)
        return kTaskFailed;
    const uint32_t count = Le16(header + 4);
    if (uint64_t(count) * 16 > Remaining(source))
        return kTaskFailed;
    IconDirEntry* entries = new IconDirEntry[count];
    if (!entries)
        return kTaskFailed;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t bytes[16];
        if (source.Read(bytes, 16) != 16 || bytes[3] != 0) {
            delete[] entries;
            return kTaskFailed;
        }
        IconDirEntry& e = entries[i];
        e.width = bytes[0];
        e.height = bytes[1];
        e.colourCount = bytes[2];
        e.planes = Le16(bytes + 4);
        e.bitsPerPixel = Le16(bytes + 6);
        e.bytesInResource = Le32(bytes + 8);
        e.imageOffset = Le32(bytes + 12);
    }
    // The largest entry among those with at least the best colour count so far; later ones win ties.
    auto area = [](const IconDirEntry& e) {
        return uint32_t(e.width ? e.width : 256) * uint32_t(e.height ? e.height : 256);
    };
    uint32_t best = 0;
    uint32_t bestArea = area(entries[0]);
    uint32_t bestColours = entries[0].colourCount;
    for (uint32_t i = 0; i < count; ++i) {
        const IconDirEntry& e = entries[i];
        if ((e.colourCount == 0 || e.colourCount >= bestColours) && area(e) >= bestArea) {
            best = i;
            bestArea = area(e);
            bestColours = e.colourCount;
        }
    }
    // The data are taken to follow the directory in entry order; the offset fields are not read.
    uint64_t position = source.Position();
    for (uint32_t i = 0; i < best; ++i)
        position += entries[i].bytesInResource;
    const uint32_t bytes = entries[best].bytesInResource;
    delete[] entries;
    if (position > source.Size() || !source.SkipTo(position))
        return kTaskFailed;
    uint8_t signature[8];
    if (PeekFileBytes(source, signature, 8) == 8 && std::memcmp(signature, kPngSignature, 8) == 0)
        return DecodePngEntry(source, bytes, target, sourceBitsPerPixel, task);
    return DecodeDibEntry(source, target, sourceBitsPerPixel);
}

bool EncodeIconDib(LImage& image, int32_t bitsPerPixel, DibSink& sink)
{
    if (!image.IsValid() || (bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 32))
        return false;
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    BgraRowReader rows;
    if (!rows.Init(image))
        return false;
    const uint32_t xorRow = uint32_t(DibRowBytes(uint32_t(width), uint32_t(bitsPerPixel)));
    const uint32_t maskRow = uint32_t(DibRowBytes(uint32_t(width), 1));
    const uint32_t tableBytes = bitsPerPixel == 32 ? 0 : 4u << bitsPerPixel;
    const uint32_t xorBytes = tableBytes + xorRow * uint32_t(height);

    uint8_t header[40] = {};
    PutLe32(header, 40);
    PutLe32(header + 4, uint32_t(width));
    PutLe32(header + 8, uint32_t(height) * 2);
    PutLe16(header + 12, 1);
    PutLe16(header + 14, uint32_t(bitsPerPixel));
    PutLe32(header + 20, xorBytes);
    if (!sink.Write(header, 40))
        return false;

    LBuffer row;
    if (!row.Allocate(xorRow > maskRow ? xorRow : maskRow))
        return false;
    if (bitsPerPixel == 32) {
        for (int32_t y = height - 1; y >= 0; --y)
            if (!sink.Write(rows.Row(y), xorRow))
                return false;
    } else {
        // Reduced through an octree palette of 16 or 256 colours, transparency ignored.
        ColourPalette palette;
        LNullTaskContext quiet;
        PaletteRequest paletteRequest;
        paletteRequest.source = &image;
        paletteRequest.maximumColours = bitsPerPixel == 4 ? 16 : 256;
        paletteRequest.opaque = 1;
        paletteRequest.palette = &palette;
        if (GeneratePalette(paletteRequest, &quiet) != kTaskDone)
            return false;
        LImage indices;
        IndexedConversionRequest mapRequest{&image, &palette, &indices, 0};
        if (ConvertToIndexed(mapRequest, &quiet) != kTaskDone)
            return false;
        uint8_t table[256 * 4] = {};
        for (uint32_t i = 0; i < palette.count && i < (1u << bitsPerPixel); ++i)
            std::memcpy(table + 4 * i, palette.entries + 3 * i, 3);
        if (!sink.Write(table, tableBytes))
            return false;
        const uint8_t* pixels = indices.GetPixels();
        for (int32_t y = height - 1; y >= 0; --y) {
            const uint8_t* in = pixels + size_t(y) * indices.rowStride0;
            std::memset(row.data, 0, xorRow);
            if (bitsPerPixel == 8)
                std::memcpy(row.data, in, size_t(width));
            else
                for (int32_t x = 0; x < width; ++x)
                    row.data[x / 2] |= uint8_t((in[x] & 15) << (x % 2 ? 0 : 4));
            if (!sink.Write(row.data, xorRow))
                return false;
        }
    }
    // The AND mask: 1 marks a pixel whose alpha is below 127.
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint8_t* in = rows.Row(y);
        std::memset(row.data, 0, maskRow);
        for (int32_t x = 0; x < width; ++x)
            if (in[4 * x + 3] < 127)
                row.data[x / 8] |= uint8_t(0x80 >> (x % 8));
        if (!sink.Write(row.data, maskRow))
            return false;
    }
    return true;
}

namespace {

struct IconSizeImage {
    IconSizeImage* next = nullptr;
    int32_t size = 0;
    LImage image;
};

void FreeSizeImages(IconSizeImage* list)
{
    while (list) {
        IconSizeImage* next = list->next;
        delete list;
        list = next;
    }
}

IconSizeImage* FindSize(IconSizeImage* list, int32_t size)
{
    for (; list; list = list->next)
        if (list->size == size)
            return list;
    return nullptr;
}

int32_t RoundHalfUp(double value)
{
    return int32_t(value + 0.5);
}

// The picture resampled to fit S x S with its aspect, centred between transparent margins.
int MakeSizeImage(LImage& picture, int32_t size, LImage& out)
{
    const double w0 = picture.format.width;
    const double h0 = picture.format.height;
    int32_t w = size;
    int32_t h = RoundHalfUp(size / w0 * h0);
    if (size < h) {
        w = RoundHalfUp(w0 * (size / h0));
        h = size;
    }
    // A very wide or tall picture keeps at least one pixel across.
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    LImage resampled;
    if (LImage::ResizeTo(picture, resampled, w, h, false, 1) != kTaskDone || !resampled.IsValid())
        return kTaskFailed;
    if (w == size && h == size) {
        out.TakeFrom(resampled);
        return kTaskDone;
    }
    out.Create(kPixelFormatBGRA32, size, size);
    if (!out.IsValid() || out.Fill(0) != kTaskDone)
        return kTaskFailed;
    const int32_t left = w == size ? 0 : (size - w) / 2;
    const int32_t top = h == size ? 0 : (size - h) / 2;
    return LImage::CopyRect(resampled, out, left, top, 0, 0, w, h) == kTaskDone ? kTaskDone : kTaskFailed;
}

int EncodePngEntry(LImage& image, LBuffer& buffer, LTaskContext* task)
{
    LImage converted;
    LImage* source = &image;
    if (image.format.format != kPixelFormatBGRA32) {
        converted.Create(kPixelFormatBGRA32, image.format.width, image.format.height);
        if (!converted.IsValid() || !LImage::CopyConvert(converted, image))
            return kTaskFailed;
        source = &converted;
    }
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    if (!stream)
        return kTaskFailed;
    stream->Attach(buffer);
    const int result = EncodePngWithGdiplus(task, *source, stream, nullptr);
    stream->Release();
    return result;
}

int EncodeIcoImages(LImage& image, uint32_t imageSet, DibSink& sink, LTaskContext* task, IconSizeImage*& sizes,
                    LBuffer* buffers)
{
    for (int32_t bit = 0; bit < kIconImageBits; ++bit) {
        if (task->IsStopRequested())
            return kTaskStopped;
        IconImageKind kind;
        if (!(imageSet >> bit & 1) || !GetIconImageKind(bit, kind) || FindSize(sizes, kind.size))
            continue;
        IconSizeImage* node = new IconSizeImage;
        if (!node)
            return kTaskFailed;
        node->size = kind.size;
        node->next = sizes;
        sizes = node;
        if (MakeSizeImage(image, kind.size, node->image) != kTaskDone)
            return kTaskFailed;
    }
    task->SetProgress(0.25);
    uint32_t n = 0;
    for (int32_t bit = 0; bit < kIconImageBits; ++bit)
        n += imageSet >> bit & 1;
    uint8_t header[6] = {0, 0, 1, 0};
    PutLe16(header + 4, n);
    if (n == 0 || !sink.Write(header, 6))
        return kTaskFailed;

    for (int32_t bit = 0; bit < kIconImageBits; ++bit) {
        IconImageKind kind;
        if (!(imageSet >> bit & 1) || !GetIconImageKind(bit, kind))
            continue;
        if (task->IsStopRequested())
            return kTaskStopped;
        LImage& sized = FindSize(sizes, kind.size)->image;
        if (kind.png) {
            LProgressRange range(task, 0.25 + bit / 52.0, 1 / 52.0);
            const int result = EncodePngEntry(sized, buffers[bit], &range);
            if (result != kTaskDone)
                return result;
        } else {
            LMemoryWriteStream* stream = new LMemoryWriteStream;
            if (!stream)
                return kTaskFailed;
            stream->Attach(buffers[bit]);
            DibMemorySink entrySink(*stream);
            const bool ok = EncodeIconDib(sized, kind.bitsPerPixel, entrySink);
            stream->Release();
            if (!ok)
                return kTaskFailed;
        }
    }

    task->SetProgress(0.5);
    uint32_t offset = 6 + 16 * n;
    for (int32_t bit = 0; bit < kIconImageBits; ++bit) {
        IconImageKind kind;
        if (!(imageSet >> bit & 1) || !GetIconImageKind(bit, kind))
            continue;
        if (task->IsStopRequested())
            return kTaskStopped;
        uint8_t entry[16] = {};
        entry[0] = uint8_t(kind.size % 256);
        entry[1] = uint8_t(kind.size % 256);
        entry[2] = kind.bitsPerPixel == 4 ? 16 : 0;
        PutLe16(entry + 4, 1);
        PutLe16(entry + 6, uint32_t(kind.bitsPerPixel));
        PutLe32(entry + 8, buffers[bit].size);
        PutLe32(entry + 12, offset);
        if (!sink.Write(entry, 16))
            return kTaskFailed;
        offset += buffers[bit].size;
    }
    task->SetProgress(0.75);
    for (int32_t bit = 0; bit < kIconImageBits; ++bit) {
        if (!(imageSet >> bit & 1))
            continue;
        if (task->IsStopRequested())
            return kTaskStopped;
        if (!sink.Write(buffers[bit].data, buffers[bit].size))
            return kTaskFailed;
    }
    task->SetProgress(1.0);
    return kTaskDone;
}

} // namespace

int EncodeIco(LImage& image, uint32_t imageSet, DibSink& sink, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Encoding %s image", L"ICO");
    if (!image.IsValid())
        return kTaskFailed;
    imageSet &= (1u << kIconImageBits) - 1;
    IconSizeImage* sizes = nullptr;
    LBuffer buffers[kIconImageBits];
    const int result = EncodeIcoImages(image, imageSet, sink, task, sizes, buffers);
    FreeSizeImages(sizes);
    return result;
}

namespace {

int EncodeIcoWithOptions(LImage& image, const LImageSaveOptions& options, DibSink& sink, LTaskContext* task)
{
    return EncodeIco(image, options.icoImageSet, sink, task);
}

int DecodeIcoEntry(LTaskContext* task, ImageDecodeRequest& request)
{
    return RunRasterDecoder(&DecodeIco, task, request);
}

int EncodeIcoEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    return RunRasterEncoder(&EncodeIcoWithOptions, task, request);
}

} // namespace

void RegisterIcoCodecs()
{
    RegisterImageDecoder(kImageFileIco, &DecodeIcoEntry);
    RegisterImageEncoder(kImageFileIco, &EncodeIcoEntry);
}
