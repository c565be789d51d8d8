// The decode and encode dispatchers and the table of codecs behind them.
#include "codecs/ImageCodecs.h"

#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

namespace {

// A codec of this table not built yet.
int PendingCodec(LTaskContext*, ImageDecodeRequest&)
{
    return kTaskFailed;
}
int PendingEncoder(LTaskContext*, ImageEncodeRequest&)
{
    return kTaskFailed;
}

// PDF pages and animated PNG come through their own readers, not this dispatch.
bool HasNoDecoder(int32_t code)
{
    return code == kImageFilePdf || code == kImageFileApng;
}
// Camera RAW, PDF and animated PNG are never written here.
bool HasNoEncoder(int32_t code)
{
    return code == kImageFileDng || code == kImageFilePdf || code == kImageFileApng ||
           (code >= kImageFileRaw && code <= kImageFileRawLast);
}

struct CodecTable {
    ImageDecoder decoders[kImageFileTypeCount];
    ImageEncoder encoders[kImageFileTypeCount];

    CodecTable()
    {
        for (int32_t code = 0; code < kImageFileTypeCount; ++code) {
            decoders[code] = HasNoDecoder(code) ? nullptr : &PendingCodec;
            encoders[code] = HasNoEncoder(code) ? nullptr : &PendingEncoder;
        }
    }
};

CodecTable& Table()
{
    static CodecTable table;
    return table;
}

bool InTable(int32_t code)
{
    return code >= 0 && code < kImageFileTypeCount;
}

} // namespace

void ImageDecodeRequest::InitFile(LFileReadStream* source, int32_t formatCode, LImage* image)
{
    stream = source;
    hasSource = source && source->IsOpen();
    code = formatCode;
    target = image;
    sourceBits = 0;
}

void ImageDecodeRequest::InitMemory(LMemoryReadStreamBase* source, int32_t formatCode, LImage* image)
{
    stream = source;
    hasSource = source && source->Size() > 0;
    code = formatCode;
    target = image;
    sourceBits = 0;
}

void ImageEncodeRequest::InitFile(LImage* source, int32_t formatCode, const LImageSaveOptions* saveOptions,
                                  LFileWriteStream* sink)
{
    image = source;
    code = formatCode;
    options = saveOptions;
    stream = sink;
    hasSink = sink && sink->IsOpen();
}

void ImageEncodeRequest::InitMemory(LImage* source, int32_t formatCode, const LImageSaveOptions* saveOptions,
                                    LMemoryWriteStream* sink)
{
    image = source;
    code = formatCode;
    options = saveOptions;
    stream = sink;
    hasSink = sink && sink->IsBound();
}

void RegisterImageDecoder(int32_t code, ImageDecoder decoder)
{
    if (InTable(code) && !HasNoDecoder(code))
        Table().decoders[code] = decoder ? decoder : &PendingCodec;
}

void RegisterImageEncoder(int32_t code, ImageEncoder encoder)
{
    if (InTable(code) && !HasNoEncoder(code))
        Table().encoders[code] = encoder ? encoder : &PendingEncoder;
}

ImageDecoder GetImageDecoder(int32_t code)
{
    return InTable(code) ? Table().decoders[code] : nullptr;
}

ImageEncoder GetImageEncoder(int32_t code)
{
    return InTable(code) ? Table().encoders[code] : nullptr;
}

int DecodeImageStream(LTaskContext* task, ImageDecodeRequest& request)
{
    if (task->IsStopRequested())
        return kTaskStopped;
    if (!request.hasSource || !request.stream || !request.target)
        return kTaskFailed;
    request.sourceBits = 0;
    const ImageDecoder decoder = GetImageDecoder(request.code);
    if (!decoder)
        return kTaskFailed;
    int result = decoder(task, request);
    if (result == kTaskDone && !request.target->IsValid())
        result = kTaskFailed;
    if (result == kTaskFailed)
        task->ReportError(L"The image could not be loaded.");
    return result;
}

int EncodeImageStream(LTaskContext* task, ImageEncodeRequest& request)
{
    if (!request.image || !request.image->IsValid())
        return kTaskFailed;
    if (!request.hasSink || !request.stream)
        return kTaskFailed;
    const ImageEncoder encoder = GetImageEncoder(request.code);
    if (!encoder)
        return kTaskFailed;
    // Encoders read their part of the options; a request without options uses the defaults.
    const LImageSaveOptions* given = request.options;
    LImageSaveOptions defaults;
    if (!given) {
        defaults.SetDefaults();
        request.options = &defaults;
    }
    const int result = encoder(task, request);
    request.options = given;
    if (result == kTaskFailed)
        task->ReportError(L"The image could not be saved");
    return result;
}
