#include "codecs/ImageFileCodecs.h"

#include "codecs/BmpCodec.h"
#include "codecs/GdiplusCodecs.h"
#include "codecs/ImageCodecs.h"
#include "codecs/ImageMetadataTags.h"
#include "codecs/heif/HeifDecoder.h"
#include "codecs/jpeg2000/Jpeg2000Codec.h"
#include "codecs/pgf/PgfCodec.h"
#include "codecs/heif/HeifEncoder.h"
#include "codecs/raster/RasterCodecs.h"
#include "codecs/raw/CameraRawDecoder.h"
#include "codecs/svg/SvgImageEncoder.h"
#include "codecs/svg/SvgPictures.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "imaging/ImageFileHooks.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageMetadata.h"
#include "codecs/libraries/ComponentLookup.h"

#include <atomic>

namespace {

int LoadFileHook(LTaskContext* task, const wchar_t* path, uint32_t openWaitMs, ImageFormatFilter* filter,
                 LImage& target, int32_t* sourceBits)
{
    ImageLoadRequest request;
    request.Init(path, openWaitMs, filter, &target);
    const int result = LoadImageFileByType(task, request);
    if (sourceBits)
        *sourceBits = request.sourceBits;
    return result;
}

int SaveFileHook(LTaskContext* task, LImage& image, const wchar_t* path, const LImageSaveOptions& options)
{
    ImageSaveRequest request;
    request.Init(&image, path, &options);
    return SaveImageFileByType(task, request);
}

int DecodeMemoryHook(LTaskContext* task, const void* bytes, uint64_t count, int32_t code, LImage& target,
                     int32_t* sourceBits)
{
    LMemoryReadStream* stream = new LMemoryReadStream;
    if (!stream)
        return kTaskFailed;
    stream->SetMemory(bytes, count);
    ImageDecodeRequest request;
    request.InitMemory(stream, code, &target);
    const int result = DecodeImageStream(task, request);
    if (sourceBits)
        *sourceBits = request.sourceBits;
    stream->Release();
    return result;
}

int EncodeMemoryHook(LTaskContext* task, LImage& image, int32_t code, const LImageSaveOptions& options, LBuffer& buffer)
{
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    if (!stream)
        return kTaskFailed;
    stream->Attach(buffer);
    ImageEncodeRequest request;
    request.InitMemory(&image, code, &options, stream);
    const int result = EncodeImageStream(task, request);
    stream->Release();
    return result;
}

// One update request per component per run.
std::atomic<bool> componentUpdated[5];

} // namespace

void InstallImageFileCodecs()
{
    FindGdiplusEncoders();
    RegisterGdiplusCodecs();
    RegisterBmpCodecs();
    RegisterRasterCodecs();
    RegisterJpeg2000Codecs();
    RegisterPgfCodecs();
    RegisterSvgImageEncoder();
    RegisterSvgPictures();
    RegisterHeifCodec();
    RegisterHeifEncoder();
    RegisterCameraRawDecoder();
    InstallImageFileHooks({&LoadFileHook, &SaveFileHook, &DecodeMemoryHook, &EncodeMemoryHook});
    InstallImageMetadataWriter(&WriteImageMetadataToFile);
}

bool GetFormatComponentPath(int32_t code, LTaskContext* task, wchar_t* outPath)
{
    outPath[0] = L'\0';
    const ImageFileFormatInfo* info = GetImageFileFormatInfo(code);
    const wchar_t* key = info ? GetImageComponentKey(info->component) : nullptr;
    if (!key)
        return false;
    if (FindComponentPath(key, outPath))
        return true;
    if (componentUpdated[info->component].exchange(true))
        return false;
    UpdateComponent(task, key);
    return FindComponentPath(key, outPath);
}
