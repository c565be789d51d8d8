#include "codecs/FrameSources.h"

#include "codecs/GdiplusCodecs.h"
#include "codecs/ImageCodecs.h"
#include "codecs/TiffPageChain.h"
#include "foundation/files/FileQueries.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/PixelFormat.h"

#include <gdiplus.h>

#include <cstring>
#include <new>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr double kFrameDpiToPixelsPerMetre = 39.37007874015748;
constexpr PROPID kFramePixelUnitTag = 0x5110;
constexpr PROPID kFramePixelsPerUnitXTag = 0x5111;
constexpr PROPID kFramePixelsPerUnitYTag = 0x5112;
constexpr PROPID kFrameXResolutionTag = 282;
constexpr PROPID kFrameYResolutionTag = 283;
constexpr uint32_t kFrameMaxDimensions = 16;

FrameSourceFactory frameSourceFactories[kImageFileTypeCount];

int32_t FramePixelsPerMetre(double dpi)
{
    const double value = dpi * kFrameDpiToPixelsPerMetre;
    return value > 0 && value < 2147483647.0 ? static_cast<int32_t>(value) : 0;
}

void FrameResolutionFromGdiplus(GpBitmap* bitmap, int32_t& x, int32_t& y)
{
    REAL dpi = 0;
    x = GdipGetImageHorizontalResolution(bitmap, &dpi) == Ok ? FramePixelsPerMetre(dpi) : 0;
    dpi = 0;
    y = GdipGetImageVerticalResolution(bitmap, &dpi) == Ok ? FramePixelsPerMetre(dpi) : 0;
}

// A rational property as dots per inch; false for another type or a zero denominator.
bool FrameRationalDpi(const PropertyItem& item, double& dpi)
{
    if (item.type != PropertyTagTypeRational || item.length < 8 || !item.value)
        return false;
    uint32_t parts[2];
    memcpy(parts, item.value, 8);
    if (parts[1] == 0)
        return false;
    dpi = static_cast<double>(parts[0]) / static_cast<double>(parts[1]);
    return true;
}

int32_t FrameLongValue(const PropertyItem& item)
{
    if (!item.value || item.length < 4)
        return 0;
    uint32_t value = 0;
    memcpy(&value, item.value, 4);
    return value <= 0x7FFFFFFFu ? static_cast<int32_t>(value) : 0;
}

// Mode 2: every property in order, a later one overriding an earlier one.
void FrameResolutionFromTags(GpBitmap* bitmap, int32_t& x, int32_t& y)
{
    x = 0;
    y = 0;
    UINT size = 0;
    UINT count = 0;
    if (GdipGetPropertySize(bitmap, &size, &count) != Ok || count == 0 || size < count * sizeof(PropertyItem))
        return;
    auto* items = static_cast<PropertyItem*>(LMalloc(size));
    if (!items)
        return;
    if (GdipGetAllPropertyItems(bitmap, size, count, items) == Ok) {
        for (UINT i = 0; i < count; ++i) {
            const PropertyItem& item = items[i];
            double dpi = 0;
            if (item.id == kFramePixelUnitTag)
                FrameResolutionFromGdiplus(bitmap, x, y);
            else if (item.id == kFramePixelsPerUnitXTag)
                x = FrameLongValue(item);
            else if (item.id == kFramePixelsPerUnitYTag)
                y = FrameLongValue(item);
            else if (item.id == kFrameXResolutionTag && FrameRationalDpi(item, dpi))
                x = FramePixelsPerMetre(dpi);
            else if (item.id == kFrameYResolutionTag && FrameRationalDpi(item, dpi))
                y = FramePixelsPerMetre(dpi);
        }
    }
    LFree(items);
}

bool FrameFormatHasAlpha(PixelFormat format)
{
    return format == PixelFormat16bppARGB1555 || format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB ||
           format == PixelFormat64bppARGB || format == PixelFormat64bppPARGB;
}

// A GDI+ bitmap over the stream from its start; disposed by the destructor.
class FrameBitmap {
public:
    explicit FrameBitmap(IStream* stream)
    {
        LARGE_INTEGER zero = {};
        if (stream && SUCCEEDED(stream->Seek(zero, STREAM_SEEK_SET, nullptr))) {
            const uint32_t tiffPages = CountTiffPages(stream);
            m_pageLimit = tiffPages ? tiffPages : kMaxImagePages;
            if (CreateBitmapFromOutsideStream(stream, &m_bitmap) != Ok)
                m_bitmap = nullptr;
        }
        if (m_bitmap && !ListDimensions())
            Dispose();
    }
    ~FrameBitmap() { Dispose(); }
    FrameBitmap(const FrameBitmap&) = delete;
    FrameBitmap& operator=(const FrameBitmap&) = delete;

    GpBitmap* Get() const { return m_bitmap; }

    // Calls visit(frame size, pixel format) for every frame of every dimension in order, 1-based;
    // visit answers false to stop the walk. A dimension gives no more frames than the page limit (the
    // TIFF's chain of IFDs, at most kMaxImagePages). False when a frame cannot be selected or read, or
    // when the walk takes longer than kPageWalkTimeMs.
    template <typename Visit>
    bool Walk(Visit&& visit)
    {
        uint32_t number = 0;
        const ULONGLONG started = GetTickCount64();
        for (UINT d = 0; d < m_dimensionCount; ++d) {
            UINT frames = 0;
            if (GdipImageGetFrameCount(m_bitmap, &m_dimensions[d], &frames) != Ok)
                return false;
            if (frames > m_pageLimit)
                frames = m_pageLimit;
            for (UINT f = 0; f < frames; ++f) {
                if (GetTickCount64() - started > kPageWalkTimeMs)
                    return false;
                PixelFormat format = 0;
                UINT width = 0;
                UINT height = 0;
                if (GdipImageSelectActiveFrame(m_bitmap, &m_dimensions[d], f) != Ok ||
                    GdipGetImagePixelFormat(m_bitmap, &format) != Ok || GdipGetImageWidth(m_bitmap, &width) != Ok ||
                    GdipGetImageHeight(m_bitmap, &height) != Ok)
                    return false;
                if (!visit(++number, width, height, format))
                    return true;
            }
        }
        return true;
    }

private:
    bool ListDimensions()
    {
        if (GdipImageGetFrameDimensionsCount(m_bitmap, &m_dimensionCount) != Ok || m_dimensionCount == 0 ||
            m_dimensionCount > kFrameMaxDimensions)
            return false;
        return GdipImageGetFrameDimensionsList(m_bitmap, m_dimensions, m_dimensionCount) == Ok;
    }

    void Dispose()
    {
        if (m_bitmap)
            GdipDisposeImage(m_bitmap);
        m_bitmap = nullptr;
    }

    GpBitmap* m_bitmap = nullptr;
    GUID m_dimensions[kFrameMaxDimensions] = {};
    UINT m_dimensionCount = 0;
    UINT m_pageLimit = kMaxImagePages;
};

} // namespace

void ImageFrameRequest::Init(const wchar_t* sourcePath, LImage* image, PdfDocumentContext* context)
{
    CopyToBufferW(path, sourcePath ? sourcePath : L"", kPathChars);
    openWaitMs = 3000;
    frameNumber = 1;
    pdfContext = context;
    target = image;
    frameBits = 0;
    frameCount = 0;
}

bool ImageFrameSourceHolder::Init()
{
    if (!stream)
        stream = new (std::nothrow) LFileReadStream;
    return stream != nullptr;
}

ImageFrameSourceHolder::~ImageFrameSourceHolder()
{
    CloseImageFrameSource(*this);
    if (stream)
        stream->Release();
}

void RegisterFrameSourceFactory(int32_t code, FrameSourceFactory factory)
{
    if (code >= 0 && code < kImageFileTypeCount)
        frameSourceFactories[code] = factory;
}

void CloseImageFrameSource(ImageFrameSourceHolder& holder)
{
    if (holder.source) {
        holder.source->Close();
        delete holder.source;
        holder.source = nullptr;
    }
    if (holder.stream)
        holder.stream->Close();
}

int CreateFrameSource(ImageFrameSourceHolder& holder, LTaskContext* task, const wchar_t* path, uint32_t openWaitMs,
                      int32_t code, PdfDocumentContext* pdfContext)
{
    int result = kTaskFailed;
    CloseImageFrameSource(holder);
    if (code < 0 || code >= kImageFileTypeCount || !holder.Init())
        return kTaskFailed;
    if (code != kImageFilePdf && !holder.stream->OpenWithRetry(path, openWaitMs))
        return kTaskFailed;

    FrameSource* source = nullptr;
    switch (code) {
    case kImageFileHeif:
    case kImageFilePdf:
        if (frameSourceFactories[code])
            source = frameSourceFactories[code](holder, path, pdfContext);
        break;
    case kImageFileSvg:
        // The rendered picture takes many times the file's size: refuse, unread, what memory cannot hold.
        if (frameSourceFactories[code]) {
            const uint64_t available = GetAvailableMemory();
            const uint64_t size = GetFileSizeOfPath(path);
            if (size < available / 20)
                source = frameSourceFactories[code](holder, path, pdfContext);
        }
        break;
    case kImageFileTiff:
        source = new (std::nothrow) TiffFrameSource(static_cast<uint32_t>(code), holder.stream);
        break;
    default:
        source = new (std::nothrow) DecodedImageFrameSource(code, holder.stream);
        break;
    }
    holder.source = source;

    task->SetProgress(0.1);
    if (source) {
        LProgressRange range(task, 0.1, 0.9);
        result = source->Open(&range);
    }
    if (task->IsStopRequested())
        result = kTaskStopped;
    return result;
}

int OpenImageFrameSource(ImageFrameSourceHolder& holder, LTaskContext* task, const wchar_t* path, uint32_t openWaitMs)
{
    int32_t code = -1;
    GetImageFileTypeFromExtension(path, &code);
    if (code < 0 || code >= kImageFileTypeCount)
        return kTaskFailed;
    LProgressRange range(task, 0.0, 0.9);
    return CreateFrameSource(holder, &range, path, openWaitMs, code, nullptr);
}

int LoadImageFrame(LTaskContext* task, ImageFrameRequest& request)
{
    ImageFrameSourceHolder holder;
    LProgressRange opening(task, 0.0, 0.2);
    int result = kTaskFailed;
    if (request.path[0] && holder.Init()) {
        if (request.pdfContext) {
            int32_t code = -1;
            GetImageFileTypeFromExtension(request.path, &code);
            if (code == kImageFilePdf)
                result =
                        CreateFrameSource(holder, &opening, request.path, request.openWaitMs, code, request.pdfContext);
            else if (code >= 0 && code < kImageFileTypeCount)
                result = OpenImageFrameSource(holder, &opening, request.path, request.openWaitMs);
        } else {
            result = OpenImageFrameSource(holder, &opening, request.path, request.openWaitMs);
        }
    }
    if (result == kTaskDone) {
        request.frameCount = holder.source ? holder.source->GetFrameCount() : 0;
        if (request.frameNumber == 0 || request.frameNumber > request.frameCount || !request.target) {
            result = kTaskFailed;
        } else {
            request.frameBits = holder.source->GetFrameBitDepth(request.frameNumber);
            LProgressRange reading(task, 0.2, 0.8);
            result = holder.source->ReadFrame(&reading, request.frameNumber, *request.target);
        }
    }
    CloseImageFrameSource(holder);
    return task->IsStopRequested() ? kTaskStopped : result;
}

GdiplusFrameSource::GdiplusFrameSource(uint32_t owner, IStream* stream, int32_t resolutionMode)
        : FrameSource(owner), m_stream(stream), m_resolutionMode(resolutionMode)
{}

int GdiplusFrameSource::Open(LTaskContext* task)
{
    task->SetProgress(0.0);
    FrameBitmap bitmap(m_stream);
    if (!bitmap.Get())
        return kTaskFailed;
    task->SetProgress(0.3);
    if (task->IsStopRequested())
        return kTaskStopped;

    int32_t xResolution = 0;
    int32_t yResolution = 0;
    if (m_resolutionMode == 2)
        FrameResolutionFromTags(bitmap.Get(), xResolution, yResolution);
    else if (m_resolutionMode == 1)
        FrameResolutionFromGdiplus(bitmap.Get(), xResolution, yResolution);
    task->SetProgress(0.5);
    if (task->IsStopRequested())
        return kTaskStopped;

    int32_t bitDepth = 0;
    bool alpha = false;
    bool failed = false;
    const bool walked = bitmap.Walk([&](uint32_t, UINT width, UINT height, PixelFormat format) {
        GdiplusPixelMapping mapping;
        if (!MapGdiplusPixelFormat(format, mapping) || width == 0 || height == 0 || width > 0x7FFFFFFF ||
            height > 0x7FFFFFFF) {
            failed = true;
            return false;
        }
        if (mapping.sourceBits > bitDepth)
            bitDepth = mapping.sourceBits;
        alpha = alpha || FrameFormatHasAlpha(format);
        LImageFormat descriptor;
        descriptor.Init(alpha ? kPixelFormatBGRA32 : kPixelFormatBGR24, static_cast<int32_t>(width),
                        static_cast<int32_t>(height));
        descriptor.xResolution = xResolution;
        descriptor.yResolution = yResolution;
        if (!AppendFrame(descriptor, bitDepth)) {
            failed = true;
            return false;
        }
        return true;
    });
    if (!walked || failed)
        return kTaskFailed;
    task->SetProgress(1.0);
    return kTaskDone;
}

int GdiplusFrameSource::ReadFrame(LTaskContext* task, uint32_t index, LImage& destination)
{
    FrameBitmap bitmap(m_stream);
    if (!bitmap.Get())
        return kTaskFailed;
    UINT frameWidth = 0;
    UINT frameHeight = 0;
    bool found = false;
    if (!bitmap.Walk([&](uint32_t number, UINT width, UINT height, PixelFormat) {
            if (number != index)
                return true;
            frameWidth = width;
            frameHeight = height;
            found = true;
            return false;
        }) ||
        !found)
        return kTaskFailed;

    const LImageFormat descriptor = GetFrameFormat(index);
    if (!descriptor.IsValid() || static_cast<UINT>(descriptor.width) < frameWidth ||
        static_cast<UINT>(descriptor.height) < frameHeight)
        return kTaskFailed;
    destination.CreateWithFormat(descriptor);
    uint8_t* pixels = destination.IsValid() ? destination.GetPixels() : nullptr;
    if (!pixels)
        return kTaskFailed;
    const bool withAlpha = descriptor.format == kPixelFormatBGRA32;
    if (withAlpha)
        memset(pixels, 0, static_cast<size_t>(destination.rowStride0) * static_cast<size_t>(descriptor.height));
    const PixelFormat readAs = withAlpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    const uint32_t pixelBytes = withAlpha ? 4 : 3;
    const uint32_t left = (static_cast<uint32_t>(descriptor.width) - frameWidth + 1) / 2;

    task->SetProgress(0.0);
    if (task->IsStopRequested())
        return kTaskStopped;
    const UINT band = frameHeight / 100 > 10 ? frameHeight / 100 : 10;
    for (UINT y = 0; y < frameHeight; y += band) {
        const UINT rows = frameHeight - y < band ? frameHeight - y : band;
        GpRect rect(0, static_cast<INT>(y), static_cast<INT>(frameWidth), static_cast<INT>(rows));
        BitmapData data = {};
        data.Width = frameWidth;
        data.Height = rows;
        data.Stride = static_cast<INT>(destination.rowStride0);
        data.PixelFormat = readAs;
        data.Scan0 = pixels + static_cast<size_t>(y) * destination.rowStride0 + left * pixelBytes;
        if (GdipBitmapLockBits(bitmap.Get(), &rect, ImageLockModeRead | ImageLockModeUserInputBuf, readAs, &data) != Ok)
            return kTaskFailed;
        GdipBitmapUnlockBits(bitmap.Get(), &data);
        if (task->IsStopRequested())
            return kTaskStopped;
        task->SetProgress(static_cast<double>(y + rows) / static_cast<double>(frameHeight));
    }
    return kTaskDone;
}

TiffFrameSource::TiffFrameSource(uint32_t owner, IStream* stream)
        : FrameSource(owner), m_pages(new (std::nothrow) GdiplusFrameSource(owner, stream, 2))
{}

TiffFrameSource::~TiffFrameSource()
{
    delete m_pages;
}

int TiffFrameSource::Open(LTaskContext* task)
{
    return m_pages ? m_pages->Open(task) : kTaskFailed;
}

void TiffFrameSource::GetSelfPair(FrameSourcePair& out)
{
    if (m_pages) {
        m_pages->GetSelfPair(out);
    } else {
        out.source = nullptr;
        out.value = 1;
    }
}

uint32_t TiffFrameSource::GetFrameCount() const
{
    return m_pages ? m_pages->GetFrameCount() : 0;
}

LImageFormat TiffFrameSource::GetFrameFormat(uint32_t index) const
{
    if (m_pages)
        return m_pages->GetFrameFormat(index);
    LImageFormat empty;
    empty.Reset();
    return empty;
}

int32_t TiffFrameSource::GetFrameBitDepth(uint32_t index) const
{
    return m_pages ? m_pages->GetFrameBitDepth(index) : 0;
}

int TiffFrameSource::ReadFrame(LTaskContext* task, uint32_t index, LImage& destination)
{
    return m_pages ? m_pages->ReadFrame(task, index, destination) : kTaskFailed;
}

void TiffFrameSource::Close()
{
    if (m_pages)
        m_pages->Close();
}

DecodedImageFrameSource::DecodedImageFrameSource(int32_t code, LFileReadStream* stream)
        : FrameSource(static_cast<uint32_t>(code)), m_stream(stream)
{}

int DecodedImageFrameSource::Decode(LTaskContext* task, LImage& target, int32_t* sourceBits)
{
    if (!m_stream || !m_stream->SeekTo(0))
        return kTaskFailed;
    ImageDecodeRequest request;
    request.InitFile(m_stream, static_cast<int32_t>(m_owner), &target);
    const int result = DecodeImageStream(task, request);
    if (sourceBits)
        *sourceBits = request.sourceBits;
    return result;
}

int DecodedImageFrameSource::Open(LTaskContext* task)
{
    if (GetFrameCount() != 0)
        return kTaskFailed;
    int32_t sourceBits = 0;
    int result = Decode(task, m_cached, &sourceBits);
    if (result == kTaskDone && !(m_cached.IsValid() && AppendFrame(m_cached.format, sourceBits)))
        result = kTaskFailed;
    return result;
}

int DecodedImageFrameSource::ReadFrame(LTaskContext* task, uint32_t index, LImage& destination)
{
    if (index != 1)
        return kTaskFailed;
    if (m_cached.IsValid()) {
        destination.TakeFrom(m_cached);
        return destination.IsValid() ? kTaskDone : kTaskFailed;
    }
    const int result = Decode(task, destination, nullptr);
    return result == kTaskDone && !destination.IsValid() ? kTaskFailed : result;
}
