#include "codecs/pgf/PgfCodec.h"

#include "codecs/ImageCodecs.h"
#include "codecs/pgf/PgfLibrary.h"
#include "codecs/pgf/PgfStreams.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LComStream.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

namespace {

// The size of the whole stream; 0 when it cannot tell.
uint64_t PgfStreamBytes(IStream* stream)
{
    STATSTG stat;
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return 0;
    return stat.cbSize.QuadPart;
}

int PgfResultOfStatus(int32_t status)
{
    if (status == kPgfStatusDone)
        return kTaskDone;
    return status == kPgfStatusStopped ? kTaskStopped : kTaskFailed;
}

// The row length the component assumes: bits x width / 8 rounded up to 4 bytes, as LImage's own.
int64_t PgfRowBytes(int32_t width, int32_t bytesPerPixel)
{
    return (int64_t(width) * bytesPerPixel + 3) & ~int64_t(3);
}

} // namespace

bool PgfQualityFor(int32_t mode, int32_t rate, uint8_t& quality)
{
    if (mode == 0) {
        quality = 0;
        return true;
    }
    if (mode == 1) {
        quality = uint8_t(rate & 0xFF);
        return true;
    }
    return false;
}

bool PgfPictureFits(int32_t bytesPerPixel, int32_t width, int32_t height, uint64_t availableMemory)
{
    if (bytesPerPixel <= 0 || width <= 0 || height <= 0)
        return false;
    // At most 4 x 2^31 x 2^31 x 8 = 2^67: checked in two steps so nothing overflows.
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (pixels > availableMemory / 8 / uint64_t(bytesPerPixel))
        return false;
    return pixels * uint64_t(bytesPerPixel) * 8 <= availableMemory;
}

bool PgfInputCanHold(uint64_t fileBytes, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    const uint64_t blocks = (uint64_t(width) * uint64_t(height) + 16383) / 16384;
    return blocks * 2 <= fileBytes;
}

bool PgfTaskProgress(double fraction, bool, void* context)
{
    LTaskContext* task = static_cast<LTaskContext*>(context);
    task->SetProgress(fraction);
    return task->IsStopRequested();
}

int DecodePgf(LTaskContext* task, ImageDecodeRequest& request)
{
    task->SetStatusTextF(0, L"Decoding %s image", L"PGF");
    if (!request.stream || !request.target)
        return kTaskFailed;
    {
        LProgressRange loading(task, 0.0, 0.2);
        if (!LoadPgfComponent(&loading))
            return kTaskFailed;
    }
    const PgfEntryPoints& pgf = GetPgfEntryPoints();
    PgfDecodeStream stream(request.stream, request.hasSource);
    void* handle = pgf.load(&stream);
    if (!handle)
        return kTaskFailed;
    int result = kTaskFailed;
    if (task->IsStopRequested()) {
        result = kTaskStopped;
    } else {
        int32_t width = 0;
        int32_t height = 0;
        uint8_t hasAlpha = 0;
        pgf.getImageSize(handle, &width, &height, &hasAlpha);
        const int32_t bytesPerPixel = hasAlpha ? 4 : 3;
        // The same bound as for saving, so that a damaged header cannot make libpgf take all memory.
        if (PgfInputCanHold(PgfStreamBytes(request.stream), width, height) &&
            PgfPictureFits(bytesPerPixel, width, height, GetAvailableMemory())) {
            LImage& target = *request.target;
            target.Create(hasAlpha ? 0 : 1, width, height);
            uint8_t* pixels = target.IsValid() ? target.GetPixels() : nullptr;
            if (pixels && int64_t(target.rowStride0) == PgfRowBytes(width, bytesPerPixel)) {
                request.sourceBits = hasAlpha ? 32 : 24;
                LProgressRange reading(task, 0.2, 0.8);
                result = PgfResultOfStatus(pgf.getImage(handle, pixels, kPgfPixelLayout, &PgfTaskProgress, &reading));
            }
        }
    }
    pgf.close(handle);
    if (result != kTaskDone)
        request.sourceBits = 0;
    return result;
}

int EncodePgf(LTaskContext* task, ImageEncodeRequest& request)
{
    task->SetStatusTextF(0, L"Encoding %s image", L"PGF");
    if (!request.image || !request.options || !request.stream)
        return kTaskFailed;
    if (!LoadPgfComponent(task))
        return kTaskFailed;
    LImage& image = *request.image;
    const int32_t code = image.format.format;
    const bool hasAlpha = code == 0 || code == 3;
    const int32_t bytesPerPixel = code == 0 ? 4 : 3;
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    if (!PgfPictureFits(bytesPerPixel, width, height, GetAvailableMemory()))
        return kTaskFailed;
    uint8_t quality = 0;
    if (!PgfQualityFor(request.options->pgfMode, request.options->pgfCompressionRate, quality))
        return kTaskFailed;
    // Rows as the component takes them: 32-bit with alpha or 24-bit, LImage's own row length. Other
    // formats (16-bit among them) and other row lengths go through a copy.
    LImage copy;
    LImage* rows = &image;
    const int32_t wanted = hasAlpha ? 0 : 1;
    if (code != wanted || int64_t(image.rowStride0) != PgfRowBytes(width, hasAlpha ? 4 : 3)) {
        copy.Create(wanted, width, height);
        if (!copy.IsValid() || !LImage::CopyConvert(copy, image))
            return kTaskFailed;
        rows = &copy;
    }
    const uint8_t* pixels = rows->GetPixels();
    if (!pixels)
        return kTaskFailed;
    PgfEncodeStream stream(request.stream, request.hasSink);
    const int32_t status = GetPgfEntryPoints().save(&stream, pixels, hasAlpha ? 1 : 0, kPgfPixelLayout, width, height,
                                                    quality, &PgfTaskProgress, task);
    return PgfResultOfStatus(status);
}

void RegisterPgfCodecs()
{
    RegisterImageDecoder(kImageFilePgf, &DecodePgf);
    RegisterImageEncoder(kImageFilePgf, &EncodePgf);
}
