// The "libpgf3" component: five plain entry points over libpgf (codecs/pgf/PgfComponentApi.h).
// libpgf reports failures by throwing its IOException; every entry point catches them and answers
// with the error code instead, so nothing is thrown across the DLL boundary.
#include <PGFimage.h>
#include <PGFstream.h>

#include <cstring>
#include <new>

#include "codecs/pgf/PgfComponentApi.h"

#define PGF_EXPORT extern "C" __declspec(dllexport)

namespace {

// libpgf's stream over the program's adapter.
class ForwardingStream : public CPGFStream {
public:
    explicit ForwardingStream(PgfStreamAdapter* adapter) : m_adapter(adapter) {}
    void Write(int* count, void* buffer) override { m_adapter->Write(count, buffer); }
    void Read(int* count, void* buffer) override { m_adapter->Read(count, buffer); }
    void SetPos(short mode, INT64 offset) override { m_adapter->SetPos(mode, offset); }
    UINT64 GetPos() const override { return m_adapter->GetPos(); }
    bool IsValid() const override { return m_adapter->IsValid(); }

private:
    PgfStreamAdapter* m_adapter;
};

struct Decoding {
    explicit Decoding(PgfStreamAdapter* adapter) : stream(adapter) {}
    ForwardingStream stream;
    CPGFImage image;
};

// The caller's callback over one stage of the work: libpgf's 0..1 of the stage mapped onto part of
// the caller's range.
struct ProgressStage {
    PgfProgressCallback callback;
    void* context;
    double offset;
    double scale;
};

bool StageProgress(double fraction, bool escapeAllowed, void* data)
{
    const ProgressStage* stage = static_cast<const ProgressStage*>(data);
    if (!stage->callback)
        return false;
    if (fraction < 0)
        fraction = 0;
    else if (fraction > 1)
        fraction = 1;
    return stage->callback(stage->offset + fraction * stage->scale, escapeAllowed, stage->context) && escapeAllowed;
}

// Modes handed out as 24-bit or 32-bit pixels.
bool IsReadableMode(uint8_t mode, uint8_t channels, uint8_t bitsPerPixel)
{
    switch (mode) {
    case ImageModeRGBColor:
        return channels == 3 && bitsPerPixel == 24;
    case ImageModeRGBA:
        return channels == 4 && bitsPerPixel == 32;
    case ImageModeGrayScale:
        return channels == 1 && bitsPerPixel == 8;
    case ImageModeRGB48:
        return channels == 3 && bitsPerPixel == 48;
    default:
        return false;
    }
}

// The length of libpgf's wavelet filter (its FilterSize, not among the installed headers).
constexpr uint32_t kFilterSize = 5;

uint32_t Le32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The file's header, checked before libpgf reads it:
// - libpgf trusts the channel count when it cleans up after a failed open, so a damaged count above its
//   eight channels makes it free memory it never allocated: only the readable modes pass, with their
//   own channel counts;
// - a header shorter than libpgf's leaves the rest of libpgf's header at its defaults, unchecked here;
// - an image too small for its transform levels (libpgf's encoder keeps the smaller side at least
//   kFilterSize x 2^levels) has empty subbands, and libpgf's inverse transform writes past their
//   buffers (a 23 x 1 picture of one level reads "clean" with the heap corrupt);
// - the declared size must fit the bytes after the header before libpgf allocates for it: pictures
//   coded without a transform are read whole (libpgf writes them only when small) at DataT a value,
//   and coded levels take at least 6 bytes (a block's length and one word) for every BufferSize
//   values of all channels.
// The stream is put back where it was.
bool HeaderIsReadable(PgfStreamAdapter* adapter)
{
    // Pre-header: "PGF", version, header size (32 bits from version 6 on, 16 before); header: width,
    // height, levels, quality, bits per pixel, channels, mode.
    uint8_t bytes[21];
    const uint64_t start = adapter->GetPos();
    int count = int(sizeof(bytes));
    adapter->Read(&count, bytes);
    adapter->SetPos(FSFromEnd, 0);
    const uint64_t end = adapter->GetPos();
    adapter->SetPos(FSFromStart, int64_t(start));
    if (count != int(sizeof(bytes)) || std::memcmp(bytes, "PGF", 3) != 0 || end < start)
        return false;
    const bool longSize = (bytes[3] & Version6) != 0;
    const uint32_t headerSize = longSize ? Le32(bytes + 4) : uint32_t(bytes[4] | bytes[5] << 8);
    const uint8_t* header = bytes + (longSize ? 8 : 6);
    if (headerSize < HeaderSize)
        return false;
    const uint32_t width = Le32(header);
    const uint32_t height = Le32(header + 4);
    const uint8_t levels = header[8];
    const uint8_t channels = header[11];
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF || levels > MaxLevel)
        return false;
    if (!IsReadableMode(header[12], channels, header[10]))
        return false;
    const uint64_t smaller = width < height ? width : height;
    if (levels > 0 && smaller < (uint64_t(kFilterSize) << levels))
        return false;
    if (levels == 0 && (width > 1024 || height > 1024))
        return false;
    const uint64_t headerEnd = uint64_t(header - bytes) + headerSize;
    const uint64_t available = end - start > headerEnd ? end - start - headerEnd : 0;
    const uint64_t values = uint64_t(width) * height;
    if (levels == 0)
        return values * channels * DataTSize <= available;
    // Colour channels after the first are coded at half the size each way when libpgf downsamples
    // them (a quality above its threshold); the values of all channels fill the blocks.
    const bool downsampled = header[9] > DownsampleThreshold && header[12] != ImageModeGrayScale;
    const uint64_t others = downsampled ? uint64_t((width + 1) / 2) * ((height + 1) / 2) : values;
    const uint64_t allValues = values + (channels - 1) * others;
    return 6 * (allValues / BufferSize) <= available;
}

// The level lengths libpgf read from the file, checked against the file before a picture is made for
// its declared size: all levels must lie within the file's bytes, and each level must be long enough
// for the values of its first channel (which libpgf never downsamples) at 6 bytes for every BufferSize
// of them, as above. A header edited to a large size over the levels of a small picture, or a file cut
// short, fails here instead of after the pixel memory was taken.
bool LevelsFitTheFile(const CPGFImage& image, uint64_t fileBytes)
{
    const PGFHeader* header = image.GetHeader();
    const int levels = header->nLevels;
    uint64_t total = image.GetEncodedHeaderLength();
    uint64_t width = header->width;
    uint64_t height = header->height;
    for (int level = 0; level < levels; ++level) {
        const uint64_t length = image.GetEncodedLevelLength(level);
        total += length;
        const uint64_t nextWidth = (width + 1) / 2;
        const uint64_t nextHeight = (height + 1) / 2;
        // The coarsest level holds the low band too; every other level the three detail bands.
        const uint64_t values = level == levels - 1 ? width * height : width * height - nextWidth * nextHeight;
        if (6 * (values / BufferSize) > length)
            return false;
        width = nextWidth;
        height = nextHeight;
    }
    return total <= fileBytes;
}

int64_t RowBytes(int32_t width, int bitsPerPixel)
{
    return ((int64_t(width) * bitsPerPixel / 8) + 3) & ~int64_t(3);
}

int32_t StatusOf(const IOException& failure)
{
    return failure.error ? int32_t(failure.error) : kPgfStatusCannotRead;
}

} // namespace

PGF_EXPORT void* WINAPI Load(PgfStreamAdapter* adapter)
{
    if (!adapter || !adapter->IsValid() || !HeaderIsReadable(adapter))
        return nullptr;
    const uint64_t start = adapter->GetPos();
    adapter->SetPos(FSFromEnd, 0);
    const uint64_t end = adapter->GetPos();
    adapter->SetPos(FSFromStart, int64_t(start));
    Decoding* decoding = new (std::nothrow) Decoding(adapter);
    if (!decoding)
        return nullptr;
    try {
        decoding->image.Open(&decoding->stream);
        const PGFHeader* header = decoding->image.GetHeader();
        if (IsReadableMode(header->mode, header->channels, header->bpp) && header->width > 0 && header->height > 0 &&
            header->width <= 0x7FFFFFFF && header->height <= 0x7FFFFFFF &&
            LevelsFitTheFile(decoding->image, end > start ? end - start : 0))
            return decoding;
    } catch (const IOException&) {
    } catch (const std::bad_alloc&) {
    }
    delete decoding;
    return nullptr;
}

PGF_EXPORT void WINAPI GetImageSize(void* handle, int32_t* width, int32_t* height, uint8_t* hasAlpha)
{
    const Decoding* decoding = static_cast<const Decoding*>(handle);
    const PGFHeader* header = decoding ? decoding->image.GetHeader() : nullptr;
    if (width)
        *width = header ? int32_t(header->width) : 0;
    if (height)
        *height = header ? int32_t(header->height) : 0;
    if (hasAlpha)
        *hasAlpha = header && header->mode == ImageModeRGBA ? 1 : 0;
}

PGF_EXPORT int32_t WINAPI GetImage(void* handle, uint8_t* pixels, int32_t layout, PgfProgressCallback callback,
                                   void* context)
{
    Decoding* decoding = static_cast<Decoding*>(handle);
    if (!decoding || !pixels || layout != kPgfPixelLayout)
        return kPgfStatusBadArguments;
    const PGFHeader* header = decoding->image.GetHeader();
    const int32_t width = int32_t(header->width);
    const int32_t height = int32_t(header->height);
    const bool alpha = header->mode == ImageModeRGBA;
    const int bits = alpha ? 32 : 24;
    const int64_t stride = RowBytes(width, bits);
    uint8_t* grey = nullptr;
    try {
        ProgressStage reading{callback, context, 0.0, 0.8};
        decoding->image.Read(0, &StageProgress, &reading);
        ProgressStage copying{callback, context, 0.8, 0.2};
        if (header->mode == ImageModeGrayScale) {
            // One byte a pixel from libpgf, spread over blue, green and red here.
            const int64_t greyStride = RowBytes(width, 8);
            grey = new (std::nothrow) uint8_t[size_t(greyStride * height)];
            if (!grey)
                return kPgfStatusNoMemory;
            decoding->image.GetBitmap(int(greyStride), grey, 8, nullptr, &StageProgress, &copying);
            for (int32_t y = 0; y < height; ++y) {
                const uint8_t* in = grey + y * greyStride;
                uint8_t* out = pixels + y * stride;
                for (int32_t x = 0; x < width; ++x, out += 3)
                    out[0] = out[1] = out[2] = in[x];
            }
            delete[] grey;
        } else {
            // libpgf hands colour channels as B, G, R(, A): the order of the pixels.
            decoding->image.GetBitmap(int(stride), pixels, BYTE(bits), nullptr, &StageProgress, &copying);
        }
    } catch (const IOException& failure) {
        delete[] grey;
        return StatusOf(failure);
    } catch (const std::bad_alloc&) {
        delete[] grey;
        return kPgfStatusNoMemory;
    }
    return kPgfStatusDone;
}

PGF_EXPORT int32_t WINAPI Save(PgfStreamAdapter* adapter, const uint8_t* pixels, uint8_t hasAlpha, int32_t layout,
                               int32_t width, int32_t height, uint8_t quality, PgfProgressCallback callback,
                               void* context)
{
    if (!adapter || !adapter->IsValid() || !pixels || layout != kPgfPixelLayout || width <= 0 || height <= 0)
        return kPgfStatusBadArguments;
    const int bits = hasAlpha ? 32 : 24;
    const int64_t stride = RowBytes(width, bits);
    if (stride > 0x7FFFFFFF)
        return kPgfStatusBadArguments;
    ForwardingStream stream(adapter);
    try {
        CPGFImage image;
        PGFHeader header;
        header.width = UINT32(width);
        header.height = UINT32(height);
        header.nLevels = 0; // as many as the size allows
        header.quality = quality > MaxQuality ? BYTE(MaxQuality) : quality;
        header.bpp = BYTE(bits);
        header.channels = hasAlpha ? 4 : 3;
        header.mode = hasAlpha ? ImageModeRGBA : ImageModeRGBColor;
        image.SetHeader(header);
        ProgressStage importing{callback, context, 0.0, 0.2};
        // libpgf takes the rows as given and does not write to them.
        image.ImportBitmap(int(stride), const_cast<uint8_t*>(pixels), BYTE(bits), nullptr, &StageProgress, &importing);
        ProgressStage writing{callback, context, 0.2, 0.8};
        UINT32 written = 0;
        image.Write(&stream, &written, &StageProgress, &writing);
    } catch (const IOException& failure) {
        return StatusOf(failure);
    } catch (const std::bad_alloc&) {
        return kPgfStatusNoMemory;
    }
    return kPgfStatusDone;
}

PGF_EXPORT void WINAPI Close(void* handle)
{
    delete static_cast<Decoding*>(handle);
}
