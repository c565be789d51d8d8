#include "codecs/GdiplusCodecs.h"

#include "codecs/ExifOrientation.h"
#include "codecs/GifColourTable.h"
#include "codecs/GifImageAreas.h"
#include "codecs/ImageCodecs.h"
#include "codecs/TiffPageChain.h"
#include "foundation/memory/LMemory.h"
#include "graphics/SharedGdipFonts.h"
#include "foundation/streams/LComStream.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"
#include "imaging/PixelFormat.h"
#include "imaging/interop/ImageInterop.h"

#include <cstring>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// The page dimension of multi-page files.
const GUID kPageDimension = {0x7462dc86, 0x6180, 0x4c7e, {0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83}};
const GUID kEncoderQuality = {0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};
constexpr PixelFormat kPixelFormat32bppCmyk = 0x0000200F;
constexpr PROPID kOrientationTag = 274;
constexpr PROPID kPixelsPerUnitX = 0x5111;
constexpr PROPID kPixelsPerUnitY = 0x5112;
constexpr double kMetresPerInchInverse = 39.37007874015748; // dots per inch to pixels per metre

CLSID encoderIds[4];
bool encoderFound[4];
ULONG_PTR gdiplusToken = 0;
bool gdiplusStarted = false;

struct PixelMappingRow {
    PixelFormat format;
    GdiplusPixelMapping mapping;
};

const PixelMappingRow kPixelMappings[] = {
        {PixelFormat1bppIndexed, {PixelFormat24bppRGB, kPixelFormatBGR24, 1}},
        {PixelFormat4bppIndexed, {PixelFormat24bppRGB, kPixelFormatBGR24, 4}},
        {PixelFormat8bppIndexed, {PixelFormat24bppRGB, kPixelFormatBGR24, 8}},
        {PixelFormat16bppGrayScale, {PixelFormat24bppRGB, kPixelFormatBGR24, 16}},
        {PixelFormat24bppRGB, {PixelFormat24bppRGB, kPixelFormatBGR24, 24}},
        {PixelFormat32bppRGB, {PixelFormat24bppRGB, kPixelFormatBGR24, 24}},
        {PixelFormat48bppRGB, {PixelFormat24bppRGB, kPixelFormatBGR24, 48}},
        {kPixelFormat32bppCmyk, {PixelFormat24bppRGB, kPixelFormatBGR24, 32}},
        {PixelFormat16bppRGB555, {PixelFormat16bppRGB555, kPixelFormat555, 15}},
        {PixelFormat16bppRGB565, {PixelFormat16bppRGB565, kPixelFormat565, 16}},
        {PixelFormat16bppARGB1555, {PixelFormat16bppARGB1555, kPixelFormat1555, 16}},
        {PixelFormat32bppARGB, {PixelFormat32bppARGB, kPixelFormatBGRA32, 32}},
        {PixelFormat32bppPARGB, {PixelFormat32bppARGB, kPixelFormatBGRA32, 32}},
        {PixelFormat64bppARGB, {PixelFormat32bppARGB, kPixelFormatBGRA32, 64}},
        {PixelFormat64bppPARGB, {PixelFormat32bppARGB, kPixelFormatBGRA32, 64}},
};

// The bitmap's Exif orientation (0 when it has none), its tag then removed so that it is never applied
// twice. Wine's GDI+ lists no Exif properties of a JPEG: the orientation read from the stream stands
// in (streamOrientation, 0 when the stream has none); Wine does not implement the removal either.
// The picture is turned after decoding with the program's own kernels (OrientImage), since Wine's
// rotate-flip swaps orientations 5 and 7.
Status ReadOrientation(GpBitmap* bitmap, uint16_t streamOrientation, uint16_t& orientation)
{
    orientation = streamOrientation;
    UINT count = 0;
    if (GdipGetPropertyCount(bitmap, &count) != Ok)
        count = 0;
    bool hasOrientation = false;
    if (count > 0) {
        PROPID* ids = static_cast<PROPID*>(LMalloc(count * sizeof(PROPID)));
        if (!ids)
            return OutOfMemory;
        if (GdipGetPropertyIdList(bitmap, count, ids) == Ok)
            for (UINT i = 0; i < count; ++i)
                hasOrientation = hasOrientation || ids[i] == kOrientationTag;
        LFree(ids);
    }
    if (!hasOrientation)
        return Ok;
    UINT size = 0;
    Status status = GdipGetPropertyItemSize(bitmap, kOrientationTag, &size);
    if (status != Ok)
        return status;
    if (size < sizeof(PropertyItem))
        return GenericError;
    PropertyItem* item = static_cast<PropertyItem*>(LMalloc(size));
    if (!item)
        return OutOfMemory;
    status = GdipGetPropertyItem(bitmap, kOrientationTag, size, item);
    if (status == Ok && item->value && item->length >= 2)
        memcpy(&orientation, item->value, 2);
    LFree(item);
    if (status != Ok)
        return status;
    GdipRemovePropertyItem(bitmap, kOrientationTag);
    return Ok;
}

// Reads exactly count bytes.
bool ReadExactly(IStream* stream, void* buffer, ULONG count)
{
    ULONG read = 0;
    return SUCCEEDED(stream->Read(buffer, count, &read)) && read == count;
}

uint16_t Get16(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? static_cast<uint16_t>((p[0] << 8) | p[1]) : static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Get32(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? (static_cast<uint32_t>(Get16(p, true)) << 16) | Get16(p + 2, true)
                     : Get16(p, false) | (static_cast<uint32_t>(Get16(p + 2, false)) << 16);
}

// The orientation tag of IFD0 in an Exif block (the bytes after "Exif\0\0"); 0 when there is none.
uint16_t OrientationInExif(const uint8_t* tiff, uint32_t size)
{
    if (size < 8 || !((tiff[0] == 'I' && tiff[1] == 'I') || (tiff[0] == 'M' && tiff[1] == 'M')))
        return 0;
    const bool bigEndian = tiff[0] == 'M';
    const uint32_t ifd = Get32(tiff + 4, bigEndian);
    if (ifd > size - 2)
        return 0;
    const uint32_t entries = Get16(tiff + ifd, bigEndian);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t at = ifd + 2ull + 12ull * i;
        if (at + 12 > size)
            return 0;
        const uint8_t* entry = tiff + at;
        if (Get16(entry, bigEndian) == kOrientationTag && Get16(entry + 2, bigEndian) == 3)
            return Get16(entry + 8, bigEndian);
    }
    return 0;
}

// The Exif orientation of a JPEG stream, read from its APP1 segments before the image data; 0 for a
// stream that is not a JPEG or has none. The stream is put back where it was.
uint16_t ReadJpegOrientation(IStream* stream)
{
    LARGE_INTEGER zero = {};
    ULARGE_INTEGER start = {};
    if (FAILED(stream->Seek(zero, STREAM_SEEK_CUR, &start)))
        return 0;
    uint16_t orientation = 0;
    uint8_t marker[4];
    if (ReadExactly(stream, marker, 2) && marker[0] == 0xFF && marker[1] == 0xD8) {
        // At most 16 segments ahead of the image data.
        for (int segment = 0; segment < 16 && ReadExactly(stream, marker, 4); ++segment) {
            if (marker[0] != 0xFF || marker[1] == 0xDA || marker[1] == 0xD9)
                break;
            const uint32_t length = (marker[2] << 8) | marker[3];
            if (length < 2)
                break;
            const uint32_t body = length - 2;
            if (marker[1] != 0xE1 || body < 14) {
                LARGE_INTEGER skip;
                skip.QuadPart = body;
                if (FAILED(stream->Seek(skip, STREAM_SEEK_CUR, nullptr)))
                    break;
                continue;
            }
            uint8_t* bytes = static_cast<uint8_t*>(LMalloc(body));
            if (!bytes)
                break;
            if (ReadExactly(stream, bytes, body) && memcmp(bytes, "Exif\0\0", 6) == 0)
                orientation = OrientationInExif(bytes + 6, body - 6);
            LFree(bytes);
            if (orientation)
                break;
        }
    }
    LARGE_INTEGER back;
    back.QuadPart = static_cast<LONGLONG>(start.QuadPart);
    stream->Seek(back, STREAM_SEEK_SET, nullptr);
    return orientation;
}

int32_t ResolutionFromDpi(REAL dpi)
{
    const double value = dpi * kMetresPerInchInverse;
    return value > 0 && value < 2147483647.0 ? static_cast<int32_t>(value) : 0;
}

int32_t ReadLongProperty(GpBitmap* bitmap, PROPID id)
{
    UINT size = 0;
    if (GdipGetPropertyItemSize(bitmap, id, &size) != Ok || size < sizeof(PropertyItem))
        return 0;
    PropertyItem* item = static_cast<PropertyItem*>(LMalloc(size));
    if (!item)
        return 0;
    int32_t value = 0;
    if (GdipGetPropertyItem(bitmap, id, size, item) == Ok && item->value && item->length >= 4) {
        uint32_t stored = 0;
        memcpy(&stored, item->value, 4);
        value = stored <= 0x7FFFFFFFu ? static_cast<int32_t>(stored) : 0;
    }
    LFree(item);
    return value;
}

void ReadResolution(GpBitmap* bitmap, int32_t mode, int32_t& x, int32_t& y)
{
    x = 0;
    y = 0;
    if (mode == 0)
        return;
    if (mode == 2) {
        x = ReadLongProperty(bitmap, kPixelsPerUnitX);
        y = ReadLongProperty(bitmap, kPixelsPerUnitY);
    }
    REAL dpi = 0;
    if (x == 0 && GdipGetImageHorizontalResolution(bitmap, &dpi) == Ok)
        x = ResolutionFromDpi(dpi);
    if (y == 0 && GdipGetImageVerticalResolution(bitmap, &dpi) == Ok)
        y = ResolutionFromDpi(dpi);
}

// The pages GDI+ lists, at most pageLimit.
UINT CountPages(GpBitmap* bitmap, UINT pageLimit)
{
    UINT dimensions = 0;
    if (GdipImageGetFrameDimensionsCount(bitmap, &dimensions) != Ok || dimensions == 0 || dimensions > 16)
        return 1;
    GUID list[16];
    if (GdipImageGetFrameDimensionsList(bitmap, list, dimensions) != Ok)
        return 1;
    for (UINT i = 0; i < dimensions; ++i) {
        if (IsEqualGUID(list[i], kPageDimension)) {
            UINT frames = 0;
            if (GdipImageGetFrameCount(bitmap, &kPageDimension, &frames) == Ok && frames > 0)
                return frames < pageLimit ? frames : pageLimit;
        }
    }
    return 1;
}

struct FrameSize {
    UINT width;
    UINT height;
};

// Selects a frame (when there are several) and reads its size and mapping.
bool ReadFrame(GpBitmap* bitmap, UINT frame, UINT frameCount, FrameSize& size, GdiplusPixelMapping& mapping)
{
    if (frameCount > 1 && GdipImageSelectActiveFrame(bitmap, &kPageDimension, frame) != Ok)
        return false;
    PixelFormat format = 0;
    return GdipGetImagePixelFormat(bitmap, &format) == Ok && MapGdiplusPixelFormat(format, mapping) &&
           GdipGetImageWidth(bitmap, &size.width) == Ok && GdipGetImageHeight(bitmap, &size.height) == Ok;
}

// Reads the pages (at most pageLimit, within kPageWalkTimeMs) into the job's target, stacked from the
// top; a single page is then turned by its orientation.
int DecodeBitmap(GpBitmap* bitmap, ImageDecodeJob& job, LTaskContext* task, uint16_t streamOrientation, UINT pageLimit)
{
    uint16_t orientation = 0;
    if (job.applyOrientation && ReadOrientation(bitmap, streamOrientation, orientation) != Ok)
        return kTaskFailed;
    int32_t xResolution = 0;
    int32_t yResolution = 0;
    ReadResolution(bitmap, job.resolutionMode, xResolution, yResolution);
    const UINT frameCount = job.readAllPages ? CountPages(bitmap, pageLimit) : 1;
    const ULONGLONG started = GetTickCount64();

    GdiplusPixelMapping first;
    FrameSize size;
    if (!ReadFrame(bitmap, 0, frameCount, size, first))
        return kTaskFailed;
    uint64_t totalHeight = 0;
    UINT largestWidth = 0;
    bool widthsDiffer = false;
    for (UINT frame = 0; frame < frameCount; ++frame) {
        GdiplusPixelMapping mapping;
        if (GetTickCount64() - started > kPageWalkTimeMs || !ReadFrame(bitmap, frame, frameCount, size, mapping))
            return kTaskFailed;
        if (mapping.sourceBits > job.sourceBits)
            job.sourceBits = mapping.sourceBits;
        if (frame > 0 && size.width != largestWidth)
            widthsDiffer = true;
        if (size.width > largestWidth)
            largestWidth = size.width;
        totalHeight += size.height;
    }
    if (largestWidth == 0 || largestWidth > 0x7FFFFFFF || totalHeight == 0 || totalHeight > 0x7FFFFFFF)
        return kTaskFailed;

    LImage& target = *job.target;
    LImageFormat descriptor;
    descriptor.Init(first.imageFormat, static_cast<int32_t>(largestWidth), static_cast<int32_t>(totalHeight));
    descriptor.xResolution = xResolution;
    descriptor.yResolution = yResolution;
    target.CreateWithFormat(descriptor);
    uint8_t* pixels = target.IsValid() ? target.GetPixels() : nullptr;
    if (!pixels)
        return kTaskFailed;
    if (widthsDiffer)
        memset(pixels, 0, static_cast<size_t>(target.rowStride0) * descriptor.height);

    task->SetProgress(0.0);
    if (task->IsStopRequested())
        return kTaskStopped;
    const UINT band = totalHeight / 100 > 32 ? static_cast<UINT>(totalHeight / 100) : 32;
    uint64_t rowsDone = 0;
    for (UINT frame = 0; frame < frameCount; ++frame) {
        GdiplusPixelMapping mapping;
        if (!ReadFrame(bitmap, frame, frameCount, size, mapping))
            return kTaskFailed;
        if (frameCount > 1 && GetTickCount64() - started > 2 * kPageWalkTimeMs)
            return kTaskFailed;
        for (UINT y = 0; y < size.height; y += band) {
            const UINT rows = size.height - y < band ? size.height - y : band;
            GpRect rect(0, static_cast<INT>(y), static_cast<INT>(size.width), static_cast<INT>(rows));
            BitmapData data = {};
            data.Width = size.width;
            data.Height = rows;
            data.Stride = static_cast<INT>(target.rowStride0);
            data.PixelFormat = first.readAs;
            data.Scan0 = pixels + rowsDone * target.rowStride0;
            if (GdipBitmapLockBits(bitmap, &rect, ImageLockModeRead | ImageLockModeUserInputBuf, first.readAs, &data) !=
                Ok)
                return kTaskFailed;
            GdipBitmapUnlockBits(bitmap, &data);
            rowsDone += rows;
            if (task->IsStopRequested())
                return kTaskStopped;
            task->SetProgress(static_cast<double>(rowsDone) / static_cast<double>(totalHeight));
        }
    }
    return frameCount == 1 ? OrientImage(target, orientation) : kTaskDone;
}

int DecodeRequest(LTaskContext* task, ImageDecodeRequest& request, const wchar_t* name, bool jpegSettings)
{
    task->SetStatusTextF(0, L"Decoding %s image", name);
    ImageDecodeJob job;
    if (jpegSettings)
        job.InitJpeg(request.stream, request.target);
    else
        job.Init(request.stream, request.target);
    const int result = DecodeWithGdiplus(job, task);
    job.resultBits = job.sourceBits;
    request.sourceBits = job.sourceBits;
    return result;
}

int EncodeFlattened(LTaskContext* task, LImage& image, IStream* sink, const PngSaveOptions* options,
                    GdiplusEncoderKind kind)
{
    GdiplusEncodeJob job = {&image, GetGdiplusEncoderId(kind), nullptr, sink, PixelFormatUndefined};
    LImage flattened;
    if (options) {
        if (!options->keepTransparency && image.format.format == kPixelFormatBGRA32) {
            const uint32_t colour = options->background;
            if (!LImage::FlattenOntoColour(image, flattened, static_cast<uint8_t>(colour),
                                           static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour >> 16)))
                return kTaskFailed;
            job.image = &flattened;
        }
        job.requested = PngRequestedPixelFormat(options->paletteSize);
    }
    return EncodeWithGdiplus(task, job);
}

// An 8-bit indexed copy of a 24- or 32-bit image for the GIF encoder: the exact colours when there
// are at most 256 of them, else a uniform palette of 6 x 7 x 6 levels.
struct IndexedImage {
    uint8_t* indices = nullptr;
    uint32_t stride = 0;
    ColorPalette* palette = nullptr;

    IndexedImage() = default;
    IndexedImage(const IndexedImage&) = delete;
    IndexedImage& operator=(const IndexedImage&) = delete;
    ~IndexedImage()
    {
        LFree(indices);
        LFree(palette);
    }

    bool Build(LImage& image)
    {
        const int32_t width = image.format.width;
        const int32_t height = image.format.height;
        const int32_t bytes = GetBytesPerPixel(image.format.format);
        const uint8_t* pixels = image.GetPixels();
        stride = (static_cast<uint32_t>(width) + 3) & ~3u;
        const uint64_t total = static_cast<uint64_t>(stride) * height;
        if (!pixels || total > 0xFFFFFFFFu)
            return false;
        indices = static_cast<uint8_t*>(AllocateChecked(static_cast<size_t>(total)));
        palette = static_cast<ColorPalette*>(LMalloc(sizeof(ColorPalette) + 255 * sizeof(ARGB)));
        if (!indices || !palette)
            return false;
        palette->Flags = 0;
        palette->Count = 0;
        const bool exact = IndexExactly(pixels, image.rowStride0, width, height, bytes);
        if (!exact)
            IndexUniformly(pixels, image.rowStride0, width, height, bytes);
        return true;
    }

private:
    static uint32_t Rgb(const uint8_t* p) { return (p[2] << 16) | (p[1] << 8) | p[0]; }

    bool IndexExactly(const uint8_t* pixels, uint32_t sourceStride, int32_t width, int32_t height, int32_t bytes)
    {
        // Open addressing over 1024 slots holding palette index + 1.
        uint16_t slots[1024] = {};
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* in = pixels + static_cast<size_t>(y) * sourceStride;
            uint8_t* out = indices + static_cast<size_t>(y) * stride;
            for (int32_t x = 0; x < width; ++x, in += bytes) {
                const uint32_t rgb = Rgb(in);
                uint32_t slot = (rgb * 2654435761u) >> 22;
                while (slots[slot] && (palette->Entries[slots[slot] - 1] & 0xFFFFFF) != rgb)
                    slot = (slot + 1) & 1023;
                if (!slots[slot]) {
                    if (palette->Count == 256)
                        return false;
                    palette->Entries[palette->Count] = 0xFF000000u | rgb;
                    slots[slot] = static_cast<uint16_t>(++palette->Count);
                }
                out[x] = static_cast<uint8_t>(slots[slot] - 1);
            }
        }
        return true;
    }

    void IndexUniformly(const uint8_t* pixels, uint32_t sourceStride, int32_t width, int32_t height, int32_t bytes)
    {
        palette->Count = 6 * 7 * 6;
        for (uint32_t r = 0; r < 6; ++r)
            for (uint32_t g = 0; g < 7; ++g)
                for (uint32_t b = 0; b < 6; ++b)
                    palette->Entries[(r * 7 + g) * 6 + b] =
                            0xFF000000u | ((r * 51) << 16) | (((g * 255 + 3) / 6) << 8) | (b * 51);
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* in = pixels + static_cast<size_t>(y) * sourceStride;
            uint8_t* out = indices + static_cast<size_t>(y) * stride;
            for (int32_t x = 0; x < width; ++x, in += bytes) {
                const uint32_t r = (in[2] * 5 + 127) / 255;
                const uint32_t g = (in[1] * 6 + 127) / 255;
                const uint32_t b = (in[0] * 5 + 127) / 255;
                out[x] = static_cast<uint8_t>((r * 7 + g) * 6 + b);
            }
        }
    }
};

// Copies everything the staging stream holds into the sink at its position.
bool CopyStagedStream(IStream* staging, IStream* sink)
{
    HGLOBAL memory = nullptr;
    STATSTG stat = {};
    if (GetHGlobalFromStream(staging, &memory) != S_OK || staging->Stat(&stat, STATFLAG_NONAME) != S_OK ||
        stat.cbSize.QuadPart > 0xFFFFFFFFu)
        return false;
    const ULONG size = static_cast<ULONG>(stat.cbSize.QuadPart);
    const void* bytes = GlobalLock(memory);
    if (!bytes)
        return false;
    ULONG written = 0;
    const bool copied = sink->Write(bytes, size, &written) == S_OK && written == size;
    GlobalUnlock(memory);
    return copied;
}

// The dispatcher's entries.
int DecodeJpegEntry(LTaskContext* task, ImageDecodeRequest& request)
{
    return DecodeJpegWithGdiplus(task, request);
}
int EncodeGifEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    return EncodeGifWithGdiplus(task, *request.image, request.stream);
}
int EncodeJpegEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    return EncodeJpegImage(task, *request.image, request.stream, request.options->jpegQuality);
}
int EncodePngEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    const PngSaveOptions part = {request.options->pngPaletteSize, request.options->pngKeepTransparency,
                                 request.options->pngBackground};
    return EncodePngWithGdiplus(task, *request.image, request.stream, &part);
}
int EncodeTiffEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    return EncodeTiffWithGdiplus(task, *request.image, request.stream);
}

} // namespace

void TakeGdiplusEncoderIds(const ImageCodecInfo* encoders, uint32_t count)
{
    static const wchar_t* const kNames[4] = {L"JPEG", L"GIF", L"TIFF", L"PNG"};
    memset(encoderIds, 0, sizeof(encoderIds));
    memset(encoderFound, 0, sizeof(encoderFound));
    for (uint32_t i = 0; i < count; ++i) {
        if (!encoders[i].FormatDescription)
            continue;
        for (int kind = 0; kind < 4; ++kind) {
            if (wcscmp(encoders[i].FormatDescription, kNames[kind]) == 0) {
                encoderIds[kind] = encoders[i].Clsid;
                encoderFound[kind] = true;
            }
        }
    }
}

void FindGdiplusEncoders()
{
    memset(encoderIds, 0, sizeof(encoderIds));
    memset(encoderFound, 0, sizeof(encoderFound));
    if (!gdiplusStarted) {
        GdiplusStartupInput input;
        if (GdiplusStartup(&gdiplusToken, &input, nullptr) != Ok)
            return;
        gdiplusStarted = true;
    }
    UINT count = 0;
    UINT bytes = 0;
    if (GdipGetImageEncodersSize(&count, &bytes) != Ok || count == 0 || bytes == 0)
        return;
    ImageCodecInfo* encoders = static_cast<ImageCodecInfo*>(LMalloc(bytes));
    if (!encoders)
        return;
    if (GdipGetImageEncoders(count, bytes, encoders) == Ok)
        TakeGdiplusEncoderIds(encoders, count);
    LFree(encoders);
}

void ShutdownGdiplusEncoders()
{
    if (gdiplusStarted) {
        ReleaseSharedGdipFonts();
        GdiplusShutdown(gdiplusToken);
        gdiplusStarted = false;
    }
}

const CLSID* GetGdiplusEncoderId(GdiplusEncoderKind kind)
{
    return kind >= 0 && kind < 4 && encoderFound[kind] ? &encoderIds[kind] : nullptr;
}

bool MapGdiplusPixelFormat(PixelFormat format, GdiplusPixelMapping& out)
{
    for (const PixelMappingRow& row : kPixelMappings) {
        if (row.format == format) {
            out = row.mapping;
            return true;
        }
    }
    return false;
}

Status CreateBitmapFromOutsideStream(IStream* stream, GpBitmap** bitmap)
{
    *bitmap = nullptr;
    if (!GifAreasFitTheirBytes(stream))
        return InvalidParameter;
    IStream* repaired = MakeGifWithDefaultColourTable(stream);
    const Status status = GdipCreateBitmapFromStream(repaired ? repaired : stream, bitmap);
    // GDI+ holds its own reference to the stream it reads.
    if (repaired)
        repaired->Release();
    if (status != Ok && *bitmap) {
        GdipDisposeImage(*bitmap);
        *bitmap = nullptr;
    }
    return status;
}

void ImageDecodeJob::Init(IStream* source, LImage* image)
{
    resultBits = 0;
    stream = source;
    resolutionMode = 2;
    applyOrientation = 1;
    readAllPages = 1;
    target = image;
    sourceBits = 0;
}

void ImageDecodeJob::InitJpeg(IStream* source, LImage* image)
{
    Init(source, image);
    resolutionMode = 1;
}

int DecodeWithGdiplus(ImageDecodeJob& job, LTaskContext* task)
{
    if (!job.stream || !job.target)
        return kTaskFailed;
    job.stream->AddRef();
    // Read ahead of GDI+, which may go on reading the stream while the bitmap lives.
    const uint16_t streamOrientation = job.applyOrientation ? ReadJpegOrientation(job.stream) : 0;
    const UINT tiffPages = CountTiffPages(job.stream);
    GpBitmap* bitmap = nullptr;
    int result = kTaskFailed;
    if (CreateBitmapFromOutsideStream(job.stream, &bitmap) == Ok && bitmap)
        result = DecodeBitmap(bitmap, job, task, streamOrientation, tiffPages ? tiffPages : kMaxImagePages);
    if (bitmap)
        GdipDisposeImage(bitmap);
    job.stream->Release();
    return result;
}

int DecodeJpegWithGdiplus(LTaskContext* task, ImageDecodeRequest& request)
{
    return DecodeRequest(task, request, L"JPEG", true);
}

int DecodePngWithGdiplus(LTaskContext* task, ImageDecodeRequest& request)
{
    return DecodeRequest(task, request, L"PNG", false);
}

int DecodeGifWithGdiplus(LTaskContext* task, ImageDecodeRequest& request)
{
    task->SetStatusTextF(0, L"Decoding %s image", L"GIF");
    ImageDecodeJob job;
    job.Init(request.stream, request.target);
    job.resolutionMode = 0;
    const int result = DecodeWithGdiplus(job, task);
    request.sourceBits = job.sourceBits;
    return result;
}

int DecodeTiffWithGdiplus(LTaskContext* task, ImageDecodeRequest& request)
{
    const int result = DecodeRequest(task, request, L"TIFF", true);
    if (result != kTaskFailed || task->IsStopRequested())
        return result;
    // A TIFF that GDI+ cannot read goes to the camera RAW decoder, once that codec is registered.
    const ImageDecoder raw = GetImageDecoder(kImageFileRaw);
    if (!raw)
        return kTaskFailed;
    LARGE_INTEGER start = {};
    request.stream->Seek(start, STREAM_SEEK_SET, nullptr);
    LProgressRange range(task, 0.6, 0.2);
    const int rawResult = raw(&range, request);
    if (rawResult != kTaskDone)
        return rawResult == kTaskStopped ? kTaskStopped : kTaskFailed;
    static const int32_t kBitsOfFormat[] = {32, 24, 16, 16, 16, 32, 24, 16, 12, 12, 12, 4, 8};
    const int32_t format = request.target->format.format;
    request.sourceBits = format >= 0 && format < kPixelFormatCount ? kBitsOfFormat[format] : 0;
    return kTaskDone;
}

int CreateGdiplusBitmapForImage(LImage& image, LTaskContext* task, GpBitmap** bitmap, PixelFormat requested)
{
    (void)requested; // indexed requests are written in full colour: no palette reduction is made
    *bitmap = nullptr;
    uint8_t* pixels = image.IsValid() ? image.GetPixels() : nullptr;
    if (!pixels)
        return kTaskFailed;
    // Only the formats GDI+ can read as they are: 32-bit ARGB, 24-bit RGB, 565 and 1555.
    const int32_t code = image.format.format;
    const PixelFormat format = code >= kPixelFormatBGRA32 && code <= kPixelFormat1555 ? GetGdiplusPixelFormat(code) : 0;
    if (format == 0)
        return kTaskFailed;
    GpBitmap* made = nullptr;
    if (GdipCreateBitmapFromScan0(image.format.width, image.format.height, static_cast<INT>(image.rowStride0), format,
                                  pixels, &made) != Ok ||
        !made)
        return kTaskFailed;
    if (task && task->IsStopRequested()) {
        GdipDisposeImage(made);
        return kTaskStopped;
    }
    if (image.format.xResolution && image.format.yResolution &&
        GdipBitmapSetResolution(made, static_cast<REAL>(image.format.xResolution * 0.0254),
                                static_cast<REAL>(image.format.yResolution * 0.0254)) != Ok) {
        GdipDisposeImage(made);
        return kTaskFailed;
    }
    *bitmap = made;
    return kTaskDone;
}

int EncodeWithGdiplus(LTaskContext* task, const GdiplusEncodeJob& job)
{
    if (!job.image || !job.image->IsValid() || !job.encoder || !job.sink)
        return kTaskFailed;
    job.sink->AddRef();
    GpBitmap* bitmap = nullptr;
    int result = CreateGdiplusBitmapForImage(*job.image, task, &bitmap, job.requested);
    if (result == kTaskDone && !bitmap)
        result = kTaskFailed;
    if (result == kTaskDone) {
        if (GdipSaveImageToStream(bitmap, job.sink, job.encoder, job.parameters) == Ok)
            task->SetProgress(1.0);
        else
            result = kTaskFailed;
    }
    if (bitmap)
        GdipDisposeImage(bitmap);
    job.sink->Release();
    return result;
}

int EncodeGifWithGdiplus(LTaskContext* task, LImage& image, IStream* sink)
{
    task->SetStatusTextF(0, L"Encoding %s image", L"GIF");
    const int32_t format = image.format.format;
    if (format != kPixelFormatBGRA32 && format != kPixelFormatBGR24) {
        const GdiplusEncodeJob job = {&image, GetGdiplusEncoderId(kGdiplusGif), nullptr, sink, PixelFormatUndefined};
        return EncodeWithGdiplus(task, job);
    }
    // Wine's GIF encoder writes no pixels from a full-colour bitmap: the image is handed over indexed.
    const CLSID* encoder = GetGdiplusEncoderId(kGdiplusGif);
    if (!encoder || !sink || !image.IsValid())
        return kTaskFailed;
    IndexedImage indexed;
    if (!indexed.Build(image))
        return kTaskFailed;
    if (task->IsStopRequested())
        return kTaskStopped;
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(image.format.width, image.format.height, static_cast<INT>(indexed.stride),
                                  PixelFormat8bppIndexed, indexed.indices, &bitmap) != Ok ||
        !bitmap)
        return kTaskFailed;
    int result = GdipSetImagePalette(bitmap, indexed.palette) == Ok ? kTaskDone : kTaskFailed;
    if (result == kTaskDone && image.format.xResolution && image.format.yResolution)
        GdipBitmapSetResolution(bitmap, static_cast<REAL>(image.format.xResolution * 0.0254),
                                static_cast<REAL>(image.format.yResolution * 0.0254));
    sink->AddRef();
    if (result == kTaskDone && GdipSaveImageToStream(bitmap, sink, encoder, nullptr) != Ok)
        result = kTaskFailed;
    sink->Release();
    GdipDisposeImage(bitmap);
    if (result == kTaskDone)
        task->SetProgress(1.0);
    return result;
}

int EncodePngWithGdiplus(LTaskContext* task, LImage& image, IStream* sink, const PngSaveOptions* options)
{
    task->SetStatusTextF(0, L"Encoding %s image", L"PNG");
    return EncodeFlattened(task, image, sink, options, kGdiplusPng);
}

int EncodeTiffWithGdiplus(LTaskContext* task, LImage& image, IStream* sink)
{
    task->SetStatusTextF(0, L"Encoding %s image", L"TIFF");
    // The TIFF encoder seeks past the end of what it has written, which the program's memory write
    // stream does not follow: it writes into a system memory stream that does, copied afterwards.
    IStream* staging = nullptr;
    if (!sink || CreateStreamOnHGlobal(nullptr, TRUE, &staging) != S_OK)
        return kTaskFailed;
    int result = EncodeFlattened(task, image, staging, nullptr, kGdiplusTiff);
    if (result == kTaskDone)
        result = CopyStagedStream(staging, sink) ? kTaskDone : kTaskFailed;
    staging->Release();
    return result;
}

int EncodeJpegImage(LTaskContext* task, LImage& image, IStream* sink, int32_t quality)
{
    task->SetStatusTextF(0, L"Encoding %s image", L"JPEG");
    LONG value = quality;
    EncoderParameters parameters;
    parameters.Count = 1;
    parameters.Parameter[0].Guid = kEncoderQuality;
    parameters.Parameter[0].NumberOfValues = 1;
    parameters.Parameter[0].Type = EncoderParameterValueTypeLong;
    parameters.Parameter[0].Value = &value;
    const GdiplusEncodeJob job = {&image, GetGdiplusEncoderId(kGdiplusJpeg), &parameters, sink, PixelFormatUndefined};
    return EncodeWithGdiplus(task, job);
}

PixelFormat PngRequestedPixelFormat(uint32_t paletteSize)
{
    if (paletteSize == 0 || paletteSize > 256)
        return PixelFormatUndefined;
    if (paletteSize <= 2)
        return PixelFormat1bppIndexed;
    if (paletteSize <= 16)
        return PixelFormat4bppIndexed;
    return PixelFormat8bppIndexed;
}

void RegisterGdiplusCodecs()
{
    RegisterImageDecoder(kImageFileJpeg, &DecodeJpegEntry);
    RegisterImageDecoder(kImageFilePng, &DecodePngWithGdiplus);
    RegisterImageDecoder(kImageFileGif, &DecodeGifWithGdiplus);
    RegisterImageDecoder(kImageFileTiff, &DecodeTiffWithGdiplus);
    RegisterImageEncoder(kImageFileJpeg, &EncodeJpegEntry);
    RegisterImageEncoder(kImageFilePng, &EncodePngEntry);
    RegisterImageEncoder(kImageFileGif, &EncodeGifEntry);
    RegisterImageEncoder(kImageFileTiff, &EncodeTiffEntry);
}

void BuildDibHeaderForImage(const LImage& image, BITMAPV4HEADER& header)
{
    memset(&header, 0, sizeof(header));
    header.bV4Size = sizeof(BITMAPV4HEADER);
    header.bV4Width = image.format.width;
    header.bV4Height = -image.format.height;
    header.bV4Planes = 1;
    header.bV4V4Compression = BI_RGB;
    switch (image.format.format) {
    case kPixelFormatBGRA32:
    case kPixelFormatRGBA32:
        header.bV4BitCount = 32;
        break;
    case kPixelFormatBGR24:
    case kPixelFormatRGB24:
        header.bV4BitCount = 24;
        break;
    case kPixelFormat565:
        header.bV4BitCount = 16;
        header.bV4V4Compression = BI_BITFIELDS;
        header.bV4RedMask = 0xF800;
        header.bV4GreenMask = 0x07E0;
        header.bV4BlueMask = 0x001F;
        break;
    case kPixelFormat1555:
        header.bV4BitCount = 16;
        header.bV4V4Compression = BI_BITFIELDS;
        header.bV4RedMask = 0x7C00;
        header.bV4GreenMask = 0x03E0;
        header.bV4BlueMask = 0x001F;
        header.bV4AlphaMask = 0x8000;
        break;
    default:
        break;
    }
}
