#include "codecs/svg/SvgCodec.h"

#include "codecs/ImageCodecs.h"
#include "codecs/svg/SvgReader.h"
#include "codecs/svg/SvgRenderer.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "ui/graphics/LImageGraphics.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int RenderSvgToImage(LImage& image, LTaskContext* task, const SvgReadState& state, const SvgRenderRequest& request)
{
    const double dpmm = request.resolution / 25.4;
    double w = request.width > 0 ? request.width : state.width * state.millimetresPerUnitX * dpmm;
    double h = request.height > 0 ? request.height : state.height * state.millimetresPerUnitY * dpmm;
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0)
        return 2;
    if (w * h > kSvgMaxPixels) {
        const double shrink = std::sqrt(kSvgMaxPixels / (w * h));
        w *= shrink;
        h *= shrink;
    }
    const double vw = state.viewWidth != 0 ? state.viewWidth : state.width;
    const double vh = state.viewHeight != 0 ? state.viewHeight : state.height;
    const double m = state.millimetresPerUnitX < state.millimetresPerUnitY ? state.millimetresPerUnitX
                                                                           : state.millimetresPerUnitY;
    if (!(vw > 0 && vh > 0))
        return 2;
    double k = std::fmin(state.width / vw, state.height / vh) * dpmm * m;
    const double docW = state.width * m * dpmm;
    const double docH = state.height * m * dpmm;
    if (w > 0 && h > 0 && docW > 0 && docH > 0)
        k *= std::fmin(w / docW, h / docH);
    // The stored 0.26458332 mm per unit falls just short of 25.4 / 96: a side a hair below a whole
    // pixel count keeps that count instead of losing a pixel.
    double pw = std::floor(vw * k + 1e-3);
    double ph = std::floor(vh * k + 1e-3);
    pw = pw < 1 ? 1 : pw;
    ph = ph < 1 ? 1 : ph;
    if (!std::isfinite(pw) || !std::isfinite(ph) || pw * ph > kSvgMaxPixels + pw + ph)
        return 2;
    image.Create(state.bitsPerPixel == 32 ? 0 : 1, static_cast<int32_t>(pw), static_cast<int32_t>(ph));
    if (!image.IsValid())
        return 2;
    image.Fill(0x00FFFFFFu);
    LImageGraphics graphics(image);
    SvgRenderer renderer;
    renderer.Init(&state, &graphics, static_cast<int>(pw), static_cast<int>(ph), request.resolution);
    return renderer.Render(task);
}

int EncodeSvgWrappedImage(LImage& image, IStream* output, LTaskContext* task)
{
    LByteString base64;
    {
        LProgressRange step(task, 0.0, 0.8);
        LBuffer png;
        if (LImage::EncodeToMemory(image, png, kMemoryImagePng) != 0 || png.size == 0)
            return 2;
        EncodeBase64(base64, png.data, png.size, kBase64NoLineBreaks);
        if (task && step.IsStopRequested())
            return 1;
    }
    char width[16];
    char height[16];
    std::snprintf(width, sizeof(width), "%u", static_cast<unsigned>(image.format.width));
    std::snprintf(height, sizeof(height), "%u", static_cast<unsigned>(image.format.height));
    LByteString text("<svg\r\n xmlns=\"http://www.w3.org/2000/svg\"\r\n"
                     " xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n version=\"1.1\"\r\n");
    const char* const parts[] = {" width=\"",
                                 width,
                                 "\"\r\n height=\"",
                                 height,
                                 "\">\r\n <g>\r\n",
                                 "    <image x=\"0\" y=\"0\" width=\"",
                                 width,
                                 "\" height=\"",
                                 height,
                                 "\"\r\n       xlink:href=\"data:image/png;base64,",
                                 base64.Text(),
                                 "\"/>\r\n </g>\r\n</svg>\r\n"};
    for (const char* part : parts) {
        const uint32_t before = text.length;
        if (text.Append(part) != before + std::strlen(part))
            return 2; // no memory for the whole document
    }
    if (task && task->IsStopRequested())
        return 1;
    const uint32_t length = text.length;
    ULONG written = 0;
    if (!output || FAILED(output->Write(text.Text(), length, &written)) || written != length)
        return 2;
    return 0;
}

namespace {

int DecodeSvgEntry(LTaskContext* task, ImageDecodeRequest& request)
{
    if (!request.target || !request.stream)
        return kTaskFailed;
    STATSTG stat{};
    if (FAILED(request.stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart >= 0x7FFFFFFFull / 20)
        return kTaskFailed;
    const uint32_t size = static_cast<uint32_t>(stat.cbSize.QuadPart);
    LBuffer bytes;
    if (!bytes.Allocate(size ? size : 1))
        return kTaskFailed;
    LARGE_INTEGER start{};
    request.stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (size && FAILED(request.stream->Read(bytes.data, size, &read)))
        return kTaskFailed;
    LMemoryReadStream* memory = new LMemoryReadStream;
    if (!memory)
        return kTaskFailed;
    memory->SetMemory(bytes.data, read);
    SvgReadState state;
    int result = LoadSvgFromMemory(*memory, &state, task);
    memory->Release();
    if (result != 0)
        return result;
    result = RenderSvgToImage(*request.target, task, state, SvgRenderRequest{});
    if (result == 0)
        request.sourceBits = 32;
    return result;
}

int EncodeSvgEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    if (!request.image)
        return kTaskFailed;
    return EncodeSvgWrappedImage(*request.image, request.stream, task);
}

} // namespace

void RegisterSvgCodecs()
{
    RegisterImageDecoder(kImageFileSvg, &DecodeSvgEntry);
    RegisterImageEncoder(kImageFileSvg, &EncodeSvgEntry);
}
