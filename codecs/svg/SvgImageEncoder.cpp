#include "codecs/svg/SvgImageEncoder.h"

#include "codecs/ImageCodecs.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

#include <cstdio>
#include <cstring>

namespace {

const char kSvgHead[] = "<svg\r\n"
                        " xmlns=\"http://www.w3.org/2000/svg\"\r\n"
                        " xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n"
                        " version=\"1.1\"\r\n";
const char kImageStart[] = "    <image x=\"0\" y=\"0\" width=\"";
const char kHrefStart[] = "       xlink:href=\"data:image/png;base64,";
const char kHrefEnd[] = "\"/>\r\n";

// Encodes the PNG and its base64 text under the first step; 0, 1 or 2 as the encoder answers.
int EncodePngText(LImage& image, LTaskContext* task, LByteString& base64)
{
    LProgressRange step(task, 0.0, 0.8);
    LBuffer png;
    if (LImage::EncodeToMemory(image, png, kMemoryImagePng) != kTaskDone || png.size == 0)
        return kTaskFailed;
    // Four characters for every three bytes, then the terminator: refuse what a 32-bit length cannot hold.
    const uint64_t expected = (static_cast<uint64_t>(png.size) + 2) / 3 * 4;
    if (expected >= 0xFFFFFFFFull)
        return kTaskFailed;
    EncodeBase64(base64, png.data, png.size, kBase64NoLineBreaks);
    png.Free();
    if (base64.length != expected)
        return kTaskFailed;
    if (step.IsStopRequested())
        return kTaskStopped;
    step.SetProgress(1.0);
    return kTaskDone;
}

// Both steps; the document text on success.
int MakeDocument(LImage& image, LTaskContext* task, LByteString& document)
{
    LNullTaskContext silent;
    if (!task)
        task = &silent;
    if (!image.IsValid())
        return kTaskFailed;
    LByteString base64;
    const int encoded = EncodePngText(image, task, base64);
    if (encoded != kTaskDone)
        return encoded;
    LProgressRange step(task, 0.8, 0.2);
    if (!BuildSvgWrappedImage(document, static_cast<uint32_t>(image.format.width),
                              static_cast<uint32_t>(image.format.height), base64))
        return kTaskFailed;
    if (step.IsStopRequested())
        return kTaskStopped;
    return kTaskDone;
}

int EncodeSvgEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    if (!request.image)
        return kTaskFailed;
    if (auto* file = dynamic_cast<LFileWriteStream*>(request.stream))
        return EncodeSvgWrappedImage(*request.image, *file, task);
    if (auto* memory = dynamic_cast<LMemoryWriteStream*>(request.stream))
        return EncodeSvgWrappedImage(*request.image, *memory, task);
    return kTaskFailed;
}

} // namespace

bool BuildSvgWrappedImage(LByteString& document, uint32_t width, uint32_t height, const LByteString& base64)
{
    document.Free();
    char widthText[16];
    char heightText[16];
    std::snprintf(widthText, sizeof(widthText), "%u", static_cast<unsigned>(width));
    std::snprintf(heightText, sizeof(heightText), "%u", static_cast<unsigned>(height));
    const char* const pieces[] = {kSvgHead,  " width=\"", widthText,   "\"\r\n",  " height=\"",   heightText,
                                  "\">\r\n", " <g>\r\n",  kImageStart, widthText, "\" height=\"", heightText,
                                  "\"\r\n",  kHrefStart,  nullptr,     kHrefEnd,  " </g>\r\n",    "</svg>\r\n"};
    uint64_t total = 0;
    for (const char* piece : pieces)
        total += piece ? std::strlen(piece) : base64.length;
    if (total >= 0xFFFFFFFFull || !document.Reserve(static_cast<uint32_t>(total) + 1))
        return false;
    for (const char* piece : pieces) {
        if (piece)
            document.Append(piece);
        else
            document.Append(base64);
    }
    // A text cut short would be a broken file reported as written.
    return document.length == total;
}

int EncodeSvgWrappedImage(LImage& image, LMemoryWriteStream& stream, LTaskContext* task)
{
    LByteString document;
    const int result = MakeDocument(image, task, document);
    if (result != kTaskDone)
        return result;
    return stream.Write(document.Text(), document.length) == document.length ? kTaskDone : kTaskFailed;
}

int EncodeSvgWrappedImage(LImage& image, LFileWriteStream& stream, LTaskContext* task)
{
    LByteString document;
    const int result = MakeDocument(image, task, document);
    if (result != kTaskDone)
        return result;
    return stream.WriteBytes(document.Text(), document.length) ? kTaskDone : kTaskFailed;
}

void RegisterSvgImageEncoder()
{
    RegisterImageEncoder(kImageFileSvg, &EncodeSvgEntry);
}
