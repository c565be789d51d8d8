#include "codecs/BmpCodec.h"

#include "codecs/ImageCodecs.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImageSaveOptions.h"

#include <cstring>
#include <memory>
#include <new>

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"
#include "imaging/convert/PixelCodec.h"

int ReadBmpFileHeader(DibSource& source, BmpFileHeader& header)
{
    uint8_t bytes[14];
    if (source.Read(bytes, 14) != 14)
        return kTaskFailed;
    header.type = uint16_t(bytes[0] | (bytes[1] << 8));
    std::memcpy(&header.fileSize, bytes + 2, 4);
    std::memcpy(&header.pixelOffset, bytes + 10, 4);
    return kTaskDone;
}

int WriteBmpFileHeader(DibSink& sink)
{
    const uint8_t bytes[14] = {'B', 'M'};
    return sink.Write(bytes, sizeof(bytes)) ? kTaskDone : kTaskFailed;
}

int DecodeBmp(DibSource& source, LImage& target, int32_t& sourceBitsPerPixel, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Decoding %s image", L"BMP");
    const uint64_t start = source.Position();
    BmpFileHeader header;
    int result = ReadBmpFileHeader(source, header);
    if (result != kTaskDone)
        return result;
    if (header.type != kBmpFileType)
        return kTaskFailed;
    DibDecodeRequest request;
    request.source = &source;
    request.pixelOffset = start + header.pixelOffset;
    request.target = &target;
    LProgressRange range(task, 0, 1);
    result = DecodeDib(request, &range);
    if (result == kTaskDone)
        sourceBitsPerPixel = request.bitCount;
    return result;
}

int DecodeBmp(LMemoryReadStreamBase& stream, LImage& target, int32_t& sourceBitsPerPixel, LTaskContext* task)
{
    DibMemorySource source(stream);
    return DecodeBmp(source, target, sourceBitsPerPixel, task);
}

int DecodeBmp(LFileReadStream& stream, LImage& target, int32_t& sourceBitsPerPixel, LTaskContext* task)
{
    DibFileSource source(stream);
    return DecodeBmp(source, target, sourceBitsPerPixel, task);
}

namespace {

// The pixel format of a choice: 0 gives 5-6-5, 1 24-bit, 2 32-bit; 12 (no such layout) otherwise.
int32_t BmpPixelFormat(int32_t choice)
{
    switch (choice) {
    case 0:
        return 2;
    case 1:
        return 1;
    case 2:
        return 0;
    default:
        return 12;
    }
}

struct BmpRowConversion {
    int32_t pixelFormat; // 0, 1 or 2
    uint8_t background[3];
};

// The conversion of the encoder, row by row: pixels with alpha are laid over the colour for the
// formats without alpha (5-6-5 then keeps only its precision); the 32-bit form is made opaque.
void ConvertBmpRow(uint8_t* bgra, int32_t count, const void* data)
{
    const BmpRowConversion& conversion = *static_cast<const BmpRowConversion*>(data);
    static const PixelWriter pack565 = GetPixelWriter(2);
    static const PixelReader unpack565 = GetPixelReader(2);
    for (int32_t x = 0; x < count; ++x, bgra += 4) {
        const uint32_t a = bgra[3];
        if (conversion.pixelFormat != 0 && a < 255)
            for (int c = 0; c < 3; ++c)
                bgra[c] = uint8_t((bgra[c] * a + conversion.background[c] * (255 - a)) >> 8);
        bgra[3] = 255;
        if (conversion.pixelFormat == 2) {
            uint8_t packed[2];
            pack565(packed, bgra);
            unpack565(packed, bgra);
        }
    }
}

} // namespace

int EncodeBmp(LImage& image, const BmpEncodeOptions& options, DibSink& sink, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    task->SetStatusTextF(0, L"Encoding %s image", L"BMP");
    const int32_t pixelFormat = BmpPixelFormat(options.choice);
    BmpRowConversion conversion = {
            pixelFormat, {uint8_t(options.colour), uint8_t(options.colour >> 8), uint8_t(options.colour >> 16)}};
    const uint64_t start = sink.Position();
    if (WriteBmpFileHeader(sink) != kTaskDone)
        return kTaskFailed;
    DibEncodeRequest request;
    request.image = &image;
    request.layout = pixelFormat;
    request.sink = &sink;
    if (image.format.format != pixelFormat && pixelFormat != 12) {
        request.rowFilter = &ConvertBmpRow;
        request.rowFilterData = &conversion;
    }
    int result = EncodeDib(request, task);
    if (result != kTaskDone)
        return result;

    const uint64_t end = sink.Position();
    const uint64_t fileSize = end - start;
    uint32_t pixelOffset = 14 + 40 + 4 * request.coloursUsed + (pixelFormat == 0 ? 84 : 0);
    if (fileSize > UINT32_MAX)
        return kTaskFailed;
    if (!sink.SeekTo(start + 2) || !sink.WriteUInt32(uint32_t(fileSize)) || !sink.SeekTo(start + 10) ||
        !sink.WriteUInt32(pixelOffset) || !sink.SeekTo(end))
        return kTaskFailed;
    return kTaskDone;
}

int EncodeBmp(LImage& image, const BmpEncodeOptions& options, LMemoryWriteStream& stream, LTaskContext* task)
{
    DibMemorySink sink(stream);
    return EncodeBmp(image, options, sink, task);
}

int EncodeBmp(LImage& image, const BmpEncodeOptions& options, LFileWriteStream& stream, LTaskContext* task)
{
    DibFileSink sink(stream);
    return EncodeBmp(image, options, sink, task);
}

namespace {

// The table's entries: the request's stream is a file or a memory stream of the program.
int DecodeBmpEntry(LTaskContext* task, ImageDecodeRequest& request)
{
    if (!request.target)
        return kTaskFailed;
    if (auto* file = dynamic_cast<LFileReadStream*>(request.stream))
        return DecodeBmp(*file, *request.target, request.sourceBits, task);
    if (auto* memory = dynamic_cast<LMemoryReadStreamBase*>(request.stream))
        return DecodeBmp(*memory, *request.target, request.sourceBits, task);
    return kTaskFailed;
}

int EncodeBmpEntry(LTaskContext* task, ImageEncodeRequest& request)
{
    if (!request.image || !request.options)
        return kTaskFailed;
    BmpEncodeOptions options;
    options.choice = request.options->bmpPixelFormat;
    options.colour = request.options->bmpColour;
    if (auto* file = dynamic_cast<LFileWriteStream*>(request.stream))
        return EncodeBmp(*request.image, options, *file, task);
    if (auto* memory = dynamic_cast<LMemoryWriteStream*>(request.stream))
        return EncodeBmp(*request.image, options, *memory, task);
    return kTaskFailed;
}

} // namespace

void RegisterBmpCodecs()
{
    RegisterImageDecoder(kImageFileBmp, &DecodeBmpEntry);
    RegisterImageEncoder(kImageFileBmp, &EncodeBmpEntry);
}
