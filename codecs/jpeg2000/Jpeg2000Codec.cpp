#include "codecs/jpeg2000/Jpeg2000Codec.h"

#include <cstdio>

#include "codecs/ImageCodecs.h"
#include "codecs/jpeg2000/JasperLibrary.h"
#include "codecs/raster/RasterStreams.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LComStream.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

namespace {

constexpr uint32_t kJp2BlockBytes = 8192;
constexpr int32_t kJasGreyFamily = 3;
constexpr int32_t kJasRgbFamily = 4;

// The bytes from the stream's position to its end; false when the stream cannot tell.
bool Jp2RemainingBytes(IStream* stream, uint64_t& count)
{
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    ULARGE_INTEGER at, end;
    if (FAILED(stream->Seek(zero, STREAM_SEEK_CUR, &at)) || FAILED(stream->Seek(zero, STREAM_SEEK_END, &end)))
        return false;
    LARGE_INTEGER back;
    back.QuadPart = LONGLONG(at.QuadPart);
    if (FAILED(stream->Seek(back, STREAM_SEEK_SET, nullptr)))
        return false;
    count = end.QuadPart > at.QuadPart ? end.QuadPart - at.QuadPart : 0;
    return true;
}

// The whole source into one block, 8192 bytes at a time, with a stop check before each block.
int ReadWholeJp2Source(LTaskContext* task, IStream* stream, uint8_t*& block, uint64_t& size)
{
    block = nullptr;
    if (!Jp2RemainingBytes(stream, size) || size == 0 || size > 0xFFFFFFFFull)
        return kTaskFailed;
    block = static_cast<uint8_t*>(AllocateChecked(size_t(size)));
    if (!block)
        return kTaskFailed;
    LProgressRange range(task, 0.0, 0.25);
    RasterProgress progress(&range);
    uint64_t done = 0;
    while (done < size) {
        if (range.IsStopRequested())
            return kTaskStopped;
        const ULONG wanted = ULONG(size - done < kJp2BlockBytes ? size - done : kJp2BlockBytes);
        ULONG got = 0;
        if (FAILED(stream->Read(block + done, wanted, &got)) || got != wanted)
            return kTaskFailed;
        done += got;
        if (!progress.Report(1.0 - double(size - done) / double(size)))
            return kTaskStopped;
    }
    return kTaskDone;
}

// Colour (3 or 4 components: blue from component 2, green 1, red 0, alpha 3) or grey (component 0 in
// all three channels) rows into the target.
int ConvertJasperImage(LTaskContext* task, JasperLibrary& jasper, JasImage* image, bool grey, LImage& target)
{
    const int32_t count = image->numcmpts;
    if (grey ? count < 1 : (count != 3 && count != 4))
        return kTaskFailed;
    const int64_t width = image->brx - image->tlx;
    const int64_t height = image->bry - image->tly;
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return kTaskFailed;
    const int32_t planes = grey ? 1 : count;
    target.Create(planes == 4 ? 0 : 1, int32_t(width), int32_t(height));
    uint8_t* pixels = target.GetPixels();
    if (!target.IsValid() || !pixels)
        return kTaskFailed;
    uint8_t* rows = static_cast<uint8_t*>(AllocateChecked(size_t(width) * size_t(planes)));
    if (!rows)
        return kTaskFailed;
    for (int32_t c = 0; c < planes; ++c)
        jasper.streamRewind(image->cmpts[c]->stream);
    RasterProgress progress(task);
    int result = kTaskDone;
    const int32_t bytesPerPixel = planes == 4 ? 4 : 3;
    for (int64_t y = 0; y < height && result == kTaskDone; ++y) {
        if (task->IsStopRequested()) {
            result = kTaskStopped;
            break;
        }
        for (int32_t c = 0; c < planes; ++c) {
            if (jasper.streamRead(image->cmpts[c]->stream, rows + c * width, int(width)) != int(width)) {
                result = kTaskFailed;
                break;
            }
        }
        if (result != kTaskDone)
            break;
        uint8_t* out = pixels + y * int64_t(target.rowStride0);
        if (grey) {
            for (int64_t x = 0; x < width; ++x, out += 3)
                out[0] = out[1] = out[2] = rows[x];
        } else {
            const uint8_t* red = rows;
            const uint8_t* green = rows + width;
            const uint8_t* blue = rows + 2 * width;
            const uint8_t* alpha = rows + 3 * width;
            for (int64_t x = 0; x < width; ++x, out += bytesPerPixel) {
                out[0] = blue[x];
                out[1] = green[x];
                out[2] = red[x];
                if (bytesPerPixel == 4)
                    out[3] = alpha[x];
            }
        }
        if (!progress.Report(double(y + 1) / double(height)))
            result = kTaskStopped;
    }
    LFree(rows);
    return result;
}

int DecodeJp2Block(LTaskContext* task, JasperLibrary& jasper, uint8_t* block, uint64_t size,
                   ImageDecodeRequest& request)
{
    JasImage* image = nullptr;
    {
        LProgressRange range(task, 0.25, 0.5);
        const int format = jasper.imageLookupFormat("jp2");
        if (format < 0)
            return kTaskFailed;
        range.SetProgress(0.1);
        if (range.IsStopRequested())
            return kTaskStopped;
        JasStream* in = jasper.streamMemopen(reinterpret_cast<char*>(block), size_t(size));
        if (!in)
            return kTaskFailed;
        const bool large = size >= kJpeg2000LargeInput;
        if (large)
            JasperLibrary::EnterLargeOperation();
        image = jasper.imageDecode(in, format, "");
        if (large)
            JasperLibrary::LeaveLargeOperation();
        jasper.streamClose(in);
        if (!image)
            return kTaskFailed;
        range.SetProgress(1.0);
    }
    const int32_t family = image->clrspc >> 8;
    int result = kTaskFailed;
    if (family == kJasGreyFamily || family == kJasRgbFamily)
        result = ConvertJasperImage(task, jasper, image, family == kJasGreyFamily, *request.target);
    if (result == kTaskDone)
        request.sourceBits = 8 * image->numcmpts;
    jasper.imageDestroy(image);
    return result;
}

// Splits the rows into the component planes (red, green, blue and, for 32-bit rows, alpha).
int FillJasperComponents(LTaskContext* task, JasperLibrary& jasper, JasImage* image, RasterRows& rows, int32_t width,
                         int32_t height)
{
    const int32_t count = image->numcmpts;
    uint8_t* planes = static_cast<uint8_t*>(AllocateChecked(size_t(width) * size_t(count)));
    if (!planes)
        return kTaskFailed;
    const int32_t bytesPerPixel = rows.BytesPerPixel();
    RasterProgress progress(task);
    int result = kTaskDone;
    for (int32_t y = 0; y < height && result == kTaskDone; ++y) {
        if (task->IsStopRequested()) {
            result = kTaskStopped;
            break;
        }
        const uint8_t* in = rows.Row(y);
        for (int32_t x = 0; x < width; ++x, in += bytesPerPixel) {
            planes[x] = in[2];
            planes[width + x] = in[1];
            planes[2 * width + x] = in[0];
            if (count == 4)
                planes[3 * width + x] = in[3];
        }
        for (int32_t c = 0; c < count; ++c) {
            if (jasper.streamWrite(image->cmpts[c]->stream, planes + size_t(c) * size_t(width), width) != width) {
                result = kTaskFailed;
                break;
            }
        }
        if (result == kTaskDone && !progress.Report(double(y + 1) / double(height)))
            result = kTaskStopped;
    }
    LFree(planes);
    return result;
}

// The encoded stream into the sink in blocks of 8192 bytes.
int CopyJp2ToSink(LTaskContext* task, JasperLibrary& jasper, JasStream* encoded, IStream* sink)
{
    LProgressRange range(task, 0.25, 0.75);
    RasterProgress progress(&range);
    const int64_t length = jasper.streamLength(encoded);
    if (length <= 0 || jasper.streamRewind(encoded) != 0)
        return kTaskFailed;
    uint8_t block[kJp2BlockBytes];
    int64_t left = length;
    while (left > 0) {
        if (range.IsStopRequested())
            return kTaskStopped;
        const int wanted = int(left < int64_t(kJp2BlockBytes) ? left : int64_t(kJp2BlockBytes));
        if (jasper.streamRead(encoded, block, wanted) != wanted)
            return kTaskFailed;
        ULONG written = 0;
        if (FAILED(sink->Write(block, ULONG(wanted), &written)) || written != ULONG(wanted))
            return kTaskFailed;
        left -= wanted;
        if (!progress.Report(1.0 - double(left) / double(length)))
            return kTaskStopped;
    }
    return kTaskDone;
}

int EncodeWithJasper(LTaskContext* task, JasperLibrary& jasper, ImageEncodeRequest& request)
{
    LImage& source = *request.image;
    // 16-bit 5-6-5 goes through 24 bits, every other format but 24 and 32 bits through 32 bits.
    RasterRows rows;
    if (!rows.Init(source, source.format.format != 2))
        return kTaskFailed;
    const int32_t width = source.format.width;
    const int32_t height = source.format.height;
    const int32_t count = rows.PixelFormat() == 0 ? 4 : 3;
    JasComponentParams params[4];
    for (JasComponentParams& p : params)
        p = {0, 0, 1, 1, width, height, 8, 0};
    JasImage* image = jasper.imageCreate(count, params, kJasColourSpaceRgb);
    if (!image)
        return kTaskFailed;
    image->cmpts[0]->type = kJasComponentRed;
    image->cmpts[1]->type = kJasComponentGreen;
    image->cmpts[2]->type = kJasComponentBlue;
    int result = FillJasperComponents(task, jasper, image, rows, width, height);
    double rate = 1.0;
    if (result == kTaskDone && !Jpeg2000RateFor(request.options->jpeg2000Mode, request.options->jpeg2000Quality, rate))
        result = kTaskFailed;
    JasStream* encoded = result == kTaskDone ? jasper.streamTmpfile() : nullptr;
    if (result == kTaskDone) {
        const int format = jasper.imageLookupFormat("jp2");
        char options[64];
        std::snprintf(options, sizeof(options), "rate=%f", rate);
        const bool large = uint64_t(width) * uint64_t(height) * uint64_t(count) >= kJpeg2000LargeSamples;
        if (large)
            JasperLibrary::EnterLargeOperation();
        const bool encodedOk = encoded && format >= 0 && jasper.imageEncode(image, encoded, format, options) == 0;
        if (large)
            JasperLibrary::LeaveLargeOperation();
        result = encodedOk ? CopyJp2ToSink(task, jasper, encoded, request.stream) : kTaskFailed;
    }
    if (encoded)
        jasper.streamClose(encoded);
    jasper.imageDestroy(image);
    return result;
}

} // namespace

bool Jpeg2000RateFor(int32_t mode, int32_t quality, double& rate)
{
    if (mode == 0) {
        rate = 1.0;
        return true;
    }
    if (mode == 1) {
        rate = quality * 0.01;
        if (rate < 0.01)
            rate = 0.01;
        return true;
    }
    return false;
}

int DecodeJpeg2000(LTaskContext* task, ImageDecodeRequest& request)
{
    task->SetStatusTextF(0, L"Decoding %s image", L"JPEG 2000");
    if (!request.stream || !request.target)
        return kTaskFailed;
    JasperLibrary jasper;
    if (!jasper.Load(task))
        return kTaskFailed;
    uint8_t* block = nullptr;
    uint64_t size = 0;
    int result = ReadWholeJp2Source(task, request.stream, block, size);
    if (result == kTaskDone)
        result = DecodeJp2Block(task, jasper, block, size, request);
    LFree(block);
    return result;
}

int EncodeJpeg2000(LTaskContext* task, ImageEncodeRequest& request)
{
    task->SetStatusTextF(0, L"Encoding %s image", L"JPEG 2000");
    if (!request.image || !request.options || !request.stream)
        return kTaskFailed;
    JasperLibrary jasper;
    if (!jasper.Load(task))
        return kTaskFailed;
    return EncodeWithJasper(task, jasper, request);
}

void RegisterJpeg2000Codecs()
{
    RegisterImageDecoder(kImageFileJpeg2000, &DecodeJpeg2000);
    RegisterImageEncoder(kImageFileJpeg2000, &EncodeJpeg2000);
}
