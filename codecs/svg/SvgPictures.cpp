#include "codecs/svg/SvgPictures.h"

#include "codecs/FrameSources.h"
#include "codecs/ImageCodecs.h"
#include "codecs/svg/SvgReader.h"
#include "codecs/svg/SvgRenderer.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"

#include <climits>
#include <cwchar>
#include <new>

namespace {

constexpr double kMetresPerInchInverse = 39.37007874015748;

int RenderDocument(const SvgReadState& svg, LTaskContext* task, LImage& target, double resolution)
{
    SvgRenderRequest request;
    request.resolution = resolution;
    return RenderSvgToImage(target, task, svg, request);
}

int DecodeSvgFile(LFileReadStream& file, LImage& target, LTaskContext* task)
{
    const uint64_t size = file.Size();
    if (size >= static_cast<uint64_t>(INT_MAX) / 2)
        return kTaskFailed;
    uint8_t* bytes = static_cast<uint8_t*>(LMalloc(static_cast<size_t>(size) + 1));
    if (!bytes)
        return kTaskFailed;
    file.SeekTo(0);
    const uint32_t read = file.ReadBytes(bytes, static_cast<uint32_t>(size));
    LMemoryReadStream* memory = new (std::nothrow) LMemoryReadStream;
    int result = kTaskFailed;
    if (memory) {
        memory->SetMemory(bytes, read);
        result = DecodeSvgPicture(*memory, target, task);
        memory->Release();
    }
    LFree(bytes);
    return result;
}

int DecodeSvgEntry(LTaskContext* task, ImageDecodeRequest& request)
{
    if (!request.target)
        return kTaskFailed;
    int result = kTaskFailed;
    if (auto* file = dynamic_cast<LFileReadStream*>(request.stream))
        result = DecodeSvgFile(*file, *request.target, task);
    else if (auto* memory = dynamic_cast<LMemoryReadStreamBase*>(request.stream))
        result = DecodeSvgPicture(*memory, *request.target, task);
    if (result == kTaskDone)
        request.sourceBits = 32;
    return result;
}

FrameSource* MakeSvgFrameSource(ImageFrameSourceHolder& holder, const wchar_t* path, PdfDocumentContext*)
{
    return new (std::nothrow) SvgFrameSource(path, holder.xResolution, holder.yResolution);
}

} // namespace

int DecodeSvgPicture(LMemoryReadStreamBase& source, LImage& target, LTaskContext* task)
{
    SvgReadState svg;
    int result = kTaskFailed;
    {
        LProgressRange reading(task, 0.0, 0.5);
        result = LoadSvgFromMemory(source, &svg, task ? &reading : nullptr);
    }
    if (result != kTaskDone)
        return result;
    LProgressRange drawing(task, 0.5, 0.5);
    return RenderDocument(svg, task ? &drawing : nullptr, target, 96.0);
}

SvgFrameSource::SvgFrameSource(const wchar_t* path, double xResolution, double yResolution)
        : FrameSource(kImageFileSvg), m_xResolution(xResolution), m_yResolution(yResolution)
{
    m_path[0] = 0;
    if (path) {
        std::wcsncpy(m_path, path, kPathChars - 1);
        m_path[kPathChars - 1] = 0;
    }
}

int SvgFrameSource::Render(LTaskContext* task, LImage& target)
{
    SvgReadState svg;
    int result = kTaskFailed;
    {
        LProgressRange reading(task, 0.0, 0.5);
        result = OpenSvgFile(task ? &reading : nullptr, m_path, &svg);
    }
    if (result != kTaskDone)
        return result;
    // Whole dots per inch; a resolution that is not a usable number falls back to 72.
    double dpi = m_xResolution >= 1.0 && m_xResolution < 100000.0
                         ? static_cast<double>(static_cast<int32_t>(m_xResolution))
                         : 72.0;
    LProgressRange drawing(task, 0.5, 0.5);
    result = RenderDocument(svg, task ? &drawing : nullptr, target, dpi);
    if (result == kTaskDone) {
        target.format.xResolution = static_cast<int32_t>(dpi * kMetresPerInchInverse);
        target.format.yResolution = target.format.xResolution;
    }
    return result;
}

int SvgFrameSource::Open(LTaskContext* task)
{
    if (m_frameCount != 0)
        return kTaskFailed;
    const int result = Render(task, m_cached);
    if (result != kTaskDone)
        return result;
    return AppendFrame(m_cached.format, 32) ? kTaskDone : kTaskFailed;
}

int SvgFrameSource::ReadFrame(LTaskContext* task, uint32_t index, LImage& destination)
{
    if (index != 1)
        return kTaskFailed;
    if (m_cached.IsValid()) {
        destination.TakeFrom(m_cached);
        return destination.IsValid() ? kTaskDone : kTaskFailed;
    }
    return Render(task, destination);
}

void RegisterSvgPictures()
{
    RegisterImageDecoder(kImageFileSvg, &DecodeSvgEntry);
    RegisterFrameSourceFactory(kImageFileSvg, &MakeSvgFrameSource);
}
