// The embedded-image record: an image stored as the bytes of a PNG file in one raw chunk.
#include "document/records/PropertyRecords.h"

#include "foundation/memory/LBuffer.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

#include <cstring>
#include <new>

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool StopRequested(LTaskContext* progress)
{
    return progress && progress->IsStopRequested();
}

} // namespace

int WriteImageRecord(ChunkWriter& writer, LTaskContext* progress, LImage& image, uint16_t tag)
{
    if (!image.IsValid())
        return 2;
    if (StopRequested(progress))
        return 1;
    LBuffer png;
    if (LImage::EncodeToMemory(image, png, kMemoryImagePng) != 0 || !png.data || png.size == 0)
        return 2;
    if (StopRequested(progress))
        return 1;
    writer.WriteBytes(tag, png.data, png.size);
    return StopRequested(progress) ? 1 : 0;
}

LImage* ReadImageRecord(ChunkReader& reader, ChunkHeader& header)
{
    (void)reader;
    const uint64_t length = header.payloadLength;
    LImage* image = nullptr;
    if (length != 0 && length < 0x100000000ull) {
        auto* bytes = static_cast<uint8_t*>(AllocateChecked(static_cast<size_t>(length)));
        // Only the bytes of a PNG file are decoded; anything else, or a short read, is no image.
        if (bytes && header.ReadBytes(bytes, static_cast<uint32_t>(length)) && length >= sizeof(kPngSignature) &&
            std::memcmp(bytes, kPngSignature, sizeof(kPngSignature)) == 0) {
            image = new (std::nothrow) LImage();
            if (image && (LImage::LoadFromMemory(*image, bytes, length, kMemoryImagePng) == 0 || !image->IsValid())) {
                delete image;
                image = nullptr;
            }
        }
        LFree(bytes);
    }
    header.SkipPayload();
    return image;
}
