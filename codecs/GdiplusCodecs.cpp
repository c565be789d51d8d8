#include "codecs/GdiplusCodecs.h"

#include "codecs/ImageCodecs.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LComStream.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"
#include "imaging/PixelFormat.h"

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

// Turns the bitmap by its Exif orientation, then removes the tag so that it is never turned twice.
// Wine does not implement the removal; the pixels are turned all the same.
Status ApplyOrientation(GpBitmap* bitmap)
{
    UINT count = 0;
    if (GdipGetPropertyCount(bitmap, &count) != Ok || count == 0)
        return Ok;
    PROPID* ids = static_cast<PROPID*>(LMalloc(count * sizeof(PROPID)));
    if (!ids)
        return OutOfMemory;
    bool hasOrientation = false;
    if (GdipGetPropertyIdList(bitmap, count, ids) == Ok)
        for (UINT i = 0; i < count; ++i)
            hasOrientation = hasOrientation || ids[i] == kOrientationTag;
    LFree(ids);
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
    uint16_t orientation = 1;
    if (status == Ok && item->value && item->length >= 2)
        memcpy(&orientation, item->value, 2);
    LFree(item);
    if (status != Ok)
        return status;
    RotateFlipType turn = RotateNoneFlipNone;
    switch (orientation) {
    case 2:
        turn = RotateNoneFlipX;
        break;
    case 3:
        turn = Rotate180FlipNone;
        break;
    case 4:
        turn = Rotate180FlipX;
        break;
    case 5:
        turn = Rotate90FlipX;
        break;
    case 6:
        turn = Rotate90FlipNone;
        break;
    case 7:
        turn = Rotate270FlipX;
        break;
    case 8:
        turn = Rotate270FlipNone;
        break;
    default:
        break;
    }
    if (turn != RotateNoneFlipNone) {
        status = GdipImageRotateFlip(bitmap, turn);
        if (status != Ok)
            return status;
    }
    GdipRemovePropertyItem(bitmap, kOrientationTag);
    return Ok;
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

UINT CountPages(GpBitmap* bitmap)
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
                return frames;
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

int DecodeBitmap(GpBitmap* bitmap, ImageDecodeJob& job, LTaskContext* task)
{
    if (job.applyOrientation && ApplyOrientation(bitmap) != Ok)
        return kTaskFailed;
    int32_t xResolution = 0;
    int32_t yResolution = 0;
    ReadResolution(bitmap, job.resolutionMode, xResolution, yResolution);
    const UINT frameCount = job.readAllPages ? CountPages(bitmap) : 1;

    GdiplusPixelMapping first;
    FrameSize size;
    if (!ReadFrame(bitmap, 0, frameCount, size, first))
        return kTaskFailed;
    uint64_t totalHeight = 0;
    UINT largestWidth = 0;
    bool widthsDiffer = false;
    for (UINT frame = 0; frame < frameCount; ++frame) {
        GdiplusPixelMapping mapping;
        if (!ReadFrame(bitmap, frame, frameCount, size, mapping))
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
    return kTaskDone;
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
    GpBitmap* bitmap = nullptr;
    int result = kTaskFailed;
    if (GdipCreateBitmapFromStream(job.stream, &bitmap) == Ok && bitmap)
        result = DecodeBitmap(bitmap, job, task);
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
    PixelFormat format;
    switch (image.format.format) {
    case kPixelFormatBGRA32:
        format = PixelFormat32bppARGB;
        break;
    case kPixelFormatBGR24:
        format = PixelFormat24bppRGB;
        break;
    case kPixelFormat565:
        format = PixelFormat16bppRGB565;
        break;
    case kPixelFormat1555:
        format = PixelFormat16bppARGB1555;
        break;
    default:
        return kTaskFailed;
    }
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
    const GdiplusEncodeJob job = {&image, GetGdiplusEncoderId(kGdiplusGif), nullptr, sink, PixelFormatUndefined};
    return EncodeWithGdiplus(task, job);
}

int EncodePngWithGdiplus(LTaskContext* task, LImage& image, IStream* sink, const PngSaveOptions* options)
{
    task->SetStatusTextF(0, L"Encoding %s image", L"PNG");
    return EncodeFlattened(task, image, sink, options, kGdiplusPng);
}

int EncodeTiffWithGdiplus(LTaskContext* task, LImage& image, IStream* sink)
{
    task->SetStatusTextF(0, L"Encoding %s image", L"TIFF");
    return EncodeFlattened(task, image, sink, nullptr, kGdiplusTiff);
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
