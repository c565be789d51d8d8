// GDI+ codecs on fixtures made with ImageMagick (codecs/tests/data):
//   orient6.jpg   convert -size 640x480 xc:white -fill red -draw "rectangle 0,0 63,47" -quality 60,
//                 then exiftool -n -Orientation=6
//   pages.tif     convert -size 100x10 xc:red -size 200x20 xc:lime -size 150x30 xc:blue -depth 8 -compress lzw
//   ppm2835.png   convert -size 16x8 xc:"#336699" -units PixelsPerCentimeter -density 28.35
//   indexed8.gif  convert -size 8x256 gradient:white-black -rotate 90 -scale 256x8!  (256 greys)
//   rgb48.png     convert -size 8x4 gradient:red-blue -depth 16 -define png:color-type=2 PNG48:
//   cmyk.jpg      convert -size 8x4 xc:"#336699" -colorspace CMYK -quality 90
#include "codecs/GdiplusCodecs.h"
#include "codecs/GifImageAreas.h"
#include "codecs/ImageCodecs.h"
#include "testsupport/ImageCodecsSession.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/TestDataFiles.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

const bool kImageCodecsGdiplusCodecs = RegisterImageCodecsSession();

struct Decoded {
    int result;
    int32_t sourceBits;
    std::wstring errors;
};

Decoded DecodeBytesGdiplusCodecs(const std::string& bytes, int32_t code, LImage& target)
{
    RecordingTaskContext task;
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(bytes.data(), bytes.size());
    ImageDecodeRequest request;
    request.InitMemory(stream, code, &target);
    const int result = DecodeImageStream(&task, request);
    stream->Release();
    std::wstring errors;
    for (const std::wstring& e : task.errors)
        errors += e;
    return {result, request.sourceBits, errors};
}

Decoded DecodeFixture(const wchar_t* name, int32_t code, LImage& target)
{
    const std::string bytes = ReadTestDataFile(name);
    EXPECT_FALSE(bytes.empty()) << name;
    return DecodeBytesGdiplusCodecs(bytes, code, target);
}

std::string EncodeBytesGdiplusCodecs(LImage& image, int32_t code, const LImageSaveOptions* options = nullptr)
{
    RecordingTaskContext task;
    LBuffer buffer;
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    stream->Attach(buffer);
    ImageEncodeRequest request;
    request.InitMemory(&image, code, options, stream);
    const int result = EncodeImageStream(&task, request);
    stream->Release();
    EXPECT_EQ(kTaskDone, result) << code;
    return result == kTaskDone ? std::string(reinterpret_cast<char*>(buffer.data), buffer.size) : std::string();
}

const uint8_t* PixelAt(LImage& image, int32_t x, int32_t y)
{
    return image.GetPixels() + static_cast<size_t>(y) * image.rowStride0 + x * GetBytesPerPixel(image.format.format);
}

// B, G, R of a pixel as one value 0xRRGGBB.
uint32_t RgbAt(LImage& image, int32_t x, int32_t y)
{
    const uint8_t* p = PixelAt(image, x, y);
    return (p[2] << 16) | (p[1] << 8) | p[0];
}

// A 32-bit image with varied colour and alpha.
void MakeArgbImage(LImage& image, int32_t width, int32_t height)
{
    image.Create(kPixelFormatBGRA32, width, height);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.GetPixels() + y * image.rowStride0;
        for (int32_t x = 0; x < width; ++x) {
            row[4 * x] = static_cast<uint8_t>(x * 13);
            row[4 * x + 1] = static_cast<uint8_t>(y * 29);
            row[4 * x + 2] = static_cast<uint8_t>(x * y);
            row[4 * x + 3] = static_cast<uint8_t>(255 - (x + y) * 7);
        }
    }
}

bool SamePixelsWithin(LImage& a, LImage& b, int tolerance)
{
    if (a.format.format != b.format.format || a.format.width != b.format.width || a.format.height != b.format.height)
        return false;
    const int32_t rowBytes = a.format.width * GetBytesPerPixel(a.format.format);
    for (int32_t y = 0; y < a.format.height; ++y)
        for (int32_t i = 0; i < rowBytes; ++i)
            if (std::abs(a.GetPixels()[y * a.rowStride0 + i] - b.GetPixels()[y * b.rowStride0 + i]) > tolerance)
                return false;
    return true;
}

} // namespace

TEST(GdiplusDecode, OrientationSixTurnsTheImageClockwise)
{
    LImage image;
    const Decoded decoded = DecodeFixture(L"orient6.jpg", kImageFileJpeg, image);
    ASSERT_EQ(kTaskDone, decoded.result);
    EXPECT_EQ(24, decoded.sourceBits);
    EXPECT_EQ(kPixelFormatBGR24, image.format.format);
    EXPECT_EQ(480, image.format.width);
    EXPECT_EQ(640, image.format.height);
    // The red block stored at the top left is now at the top right.
    const uint32_t topRight = RgbAt(image, 470, 10);
    EXPECT_GT(topRight >> 16, 200u);
    EXPECT_LT((topRight >> 8) & 0xFF, 60u);
    EXPECT_GT(RgbAt(image, 10, 10) & 0xFF, 200u); // white
}

// Every Exif orientation, applied by the program's kernels: where the red block stored at the top left
// of the 640 x 480 picture lands (Wine's rotate-flip swapped 5 and 7).
TEST(GdiplusDecode, EveryOrientationTurnsThePictureUpright)
{
    const std::string fixture = ReadTestDataFile(L"orient6.jpg");
    ASSERT_FALSE(fixture.empty());
    // The orientation entry (big-endian): tag 274, SHORT, count 1, value 6.
    const size_t entry = fixture.find(std::string("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06", 10));
    ASSERT_NE(std::string::npos, entry);
    const struct {
        char orientation;
        int32_t width;
        bool right; // the red block at the right
        bool bottom;
    } cases[] = {
            {1, 640, false, false}, {2, 640, true, false}, {3, 640, true, true}, {4, 640, false, true},
            {5, 480, false, false}, {6, 480, true, false}, {7, 480, true, true}, {8, 480, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        std::string bytes = fixture;
        bytes[entry + 9] = c.orientation;
        LImage image;
        ASSERT_EQ(kTaskDone, DecodeBytesGdiplusCodecs(bytes, kImageFileJpeg, image).result);
        ASSERT_EQ(c.width, image.format.width);
        ASSERT_EQ(c.width == 640 ? 480 : 640, image.format.height);
        const int32_t x = c.right ? image.format.width - 10 : 10;
        const int32_t y = c.bottom ? image.format.height - 10 : 10;
        const uint32_t corner = RgbAt(image, x, y);
        EXPECT_GT(corner >> 16, 200u);
        EXPECT_LT((corner >> 8) & 0xFF, 60u) << "red";
        const uint32_t opposite = RgbAt(image, image.format.width - 1 - x, image.format.height - 1 - y);
        EXPECT_GT(opposite & 0xFF, 200u) << "white";
        // The block is 64 x 48 stored: turned by a quarter it is 48 wide.
        const int32_t blockWidth = c.width == 640 ? 64 : 48;
        const uint32_t inside = RgbAt(image, c.right ? image.format.width - blockWidth + 6 : blockWidth - 6, y);
        const uint32_t outside = RgbAt(image, c.right ? image.format.width - blockWidth - 6 : blockWidth + 6, y);
        EXPECT_LT((inside >> 8) & 0xFF, 60u) << "red within the block";
        EXPECT_GT((outside >> 8) & 0xFF, 150u) << "white past the block";
    }
}

// A GIF without a global colour table: an image with no local table either brought Wine's decoder down
// inside GDI+. The file is decoded with the default table (black, white, greys); one whose image has
// a local table keeps its colours.
TEST(GdiplusDecode, GifWithoutGlobalColourTableDecodes)
{
    const std::string original = ReadTestDataFile(L"indexed8.gif");
    ASSERT_GT(original.size(), 13u + 768u);
    ASSERT_EQ(0xF7, static_cast<uint8_t>(original[10])) << "a global table of 256 entries";
    const std::string table = original.substr(13, 768);
    std::string rest = original.substr(13 + 768);
    std::string bare = original.substr(0, 10) + char(original[10] & 0x70) + original.substr(11, 2);
    const size_t image = rest.find('\x2C');
    ASSERT_NE(std::string::npos, image);
    std::string withLocal = bare + rest;
    withLocal[13 + image + 9] = char(0x80 | 7);
    withLocal.insert(13 + image + 10, table);
    const std::string withNone = bare + rest;

    LImage reference;
    ASSERT_EQ(kTaskDone, DecodeBytesGdiplusCodecs(original, kImageFileGif, reference).result);
    LImage local;
    ASSERT_EQ(kTaskDone, DecodeBytesGdiplusCodecs(withLocal, kImageFileGif, local).result);
    EXPECT_TRUE(SamePixelsWithin(reference, local, 0));
    LImage none;
    ASSERT_EQ(kTaskDone, DecodeBytesGdiplusCodecs(withNone, kImageFileGif, none).result);
    EXPECT_EQ(reference.format.width, none.format.width);
    EXPECT_EQ(reference.format.height, none.format.height);
}

// A GIF declaring a picture far larger than its bytes can code made Wine's decoder commit gigabytes.
TEST(GdiplusDecode, GifDeclaringMoreThanItsBytesHoldIsRefused)
{
    const std::string original = ReadTestDataFile(L"indexed8.gif");
    const size_t image = original.find('\x2C', 13 + 768);
    ASSERT_NE(std::string::npos, image);
    std::string tallImage = original; // 65,535 x 65,535 at the image descriptor
    tallImage.replace(image + 5, 4, "\xFF\xFF\xFF\xFF");
    std::string wideScreen = original; // the logical screen
    wideScreen.replace(6, 4, "\xFF\xFF\xFF\xFF");
    std::string fitting = original; // 1 x 1 fits any data
    fitting.replace(image + 5, 4, std::string("\x01\x00\x01\x00", 4));
    const struct {
        const char* what;
        const std::string& bytes;
        bool fits;
    } cases[] = {{"as made", original, true},
                 {"tall image", tallImage, false},
                 {"wide screen", wideScreen, false},
                 {"small image", fitting, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(c.bytes.data()), UINT(c.bytes.size()));
        ASSERT_NE(nullptr, stream);
        EXPECT_EQ(c.fits, GifAreasFitTheirBytes(stream));
        stream->Release();
        LImage decoded;
        if (!c.fits) {
            EXPECT_EQ(kTaskFailed, DecodeBytesGdiplusCodecs(c.bytes, kImageFileGif, decoded).result);
        }
    }
}

// Little-endian TIFF pages of 1 x 1 grey pixels, each IFD followed by its pixel; the last page's next
// IFD offset is loopTo (0 ends the chain).
std::string GreyTiffPages(uint32_t pages, uint32_t loopTo)
{
    std::string bytes("II*\0\x08\0\0\0", 8);
    auto put16 = [&](uint16_t value) { bytes += char(value & 0xFF), bytes += char(value >> 8); };
    auto put32 = [&](uint32_t value) { put16(uint16_t(value)), put16(uint16_t(value >> 16)); };
    const uint16_t tags[9][2] = {{256, 1}, {257, 1}, {258, 8}, {259, 1}, {262, 1},
                                 {273, 0}, {277, 1}, {278, 1}, {279, 1}};
    for (uint32_t page = 0; page < pages; ++page) {
        const uint32_t at = uint32_t(bytes.size());
        const uint32_t pixel = at + 2 + 12 * 9 + 4;
        put16(9);
        for (const auto& tag : tags) {
            put16(tag[0]);
            put16(tag[0] == 273 || tag[0] == 279 ? 4 : 3);
            put32(1);
            put32(tag[0] == 273 ? pixel : tag[1]);
        }
        put32(page + 1 < pages ? pixel + 2 : loopTo);
        bytes += char(0x40 + 0x40 * page);
        bytes += '\0';
    }
    return bytes;
}

// A chain of IFDs that leads back into itself made Wine's GDI+ list 65,535 pages.
TEST(GdiplusDecode, TiffPagesStopWhereTheirChainLoops)
{
    const struct {
        uint32_t pages;
        uint32_t loopTo;
        int32_t height;
    } cases[] = {{1, 8, 1}, {2, 8, 2}, {3, 8 + 2 + 108 + 4 + 2, 3}, {2, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        LImage image;
        ASSERT_EQ(kTaskDone, DecodeBytesGdiplusCodecs(GreyTiffPages(c.pages, c.loopTo), kImageFileTiff, image).result);
        EXPECT_EQ(1, image.format.width);
        EXPECT_EQ(c.height, image.format.height);
    }
}

TEST(GdiplusDecode, TiffPagesAreStackedFromTheTop)
{
    LImage image;
    const Decoded decoded = DecodeFixture(L"pages.tif", kImageFileTiff, image);
    ASSERT_EQ(kTaskDone, decoded.result);
    EXPECT_EQ(200, image.format.width);
    EXPECT_EQ(60, image.format.height);
    const int32_t bytes = GetBytesPerPixel(image.format.format);
    const struct {
        int32_t x, y;
        uint32_t rgb;
    } samples[] = {
            {0, 0, 0xFF0000},  {99, 9, 0xFF0000},   {100, 0, 0},  {199, 9, 0},  // page 1 and its uncovered part
            {0, 10, 0x00FF00}, {199, 29, 0x00FF00},                             // page 2, full width
            {0, 30, 0x0000FF}, {149, 59, 0x0000FF}, {150, 30, 0}, {199, 59, 0}, // page 3
    };
    for (const auto& s : samples) {
        EXPECT_EQ(s.rgb, RgbAt(image, s.x, s.y)) << s.x << "," << s.y;
        if (s.rgb == 0 && bytes == 4) {
            EXPECT_EQ(0, PixelAt(image, s.x, s.y)[3]) << s.x << "," << s.y;
        }
    }
}

TEST(GdiplusDecode, PixelsPerUnitAreReadAndWrittenBack)
{
    LImage image;
    ASSERT_EQ(kTaskDone, DecodeFixture(L"ppm2835.png", kImageFilePng, image).result);
    EXPECT_EQ(2835, image.format.xResolution);
    EXPECT_EQ(2835, image.format.yResolution);
    EXPECT_EQ(0x336699u, RgbAt(image, 5, 5));

    const std::string saved = EncodeBytesGdiplusCodecs(image, kImageFilePng);
    ASSERT_FALSE(saved.empty());
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(saved.data()), static_cast<UINT>(saved.size()));
    ASSERT_NE(nullptr, stream);
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(Ok, GdipCreateBitmapFromStream(stream, &bitmap));
    REAL dpiX = 0, dpiY = 0;
    GdipGetImageHorizontalResolution(bitmap, &dpiX);
    GdipGetImageVerticalResolution(bitmap, &dpiY);
    GdipDisposeImage(bitmap);
    stream->Release();
    EXPECT_NEAR(72.009, dpiX, 0.001);
    EXPECT_NEAR(72.009, dpiY, 0.001);
    LImage again;
    ASSERT_EQ(kTaskDone, DecodeBytesGdiplusCodecs(saved, kImageFilePng, again).result);
    EXPECT_EQ(2835, again.format.xResolution);
}

TEST(GdiplusDecode, SourceBitsAndFormatsOfTheFixtures)
{
    // Wine's GDI+ hands 48-bit and CMYK images over as 32-bit ARGB.
    const struct {
        const wchar_t* name;
        int32_t code;
        int32_t format;
        int32_t bits;
        int32_t width;
    } cases[] = {
            {L"indexed8.gif", kImageFileGif, kPixelFormatBGR24, 8, 256},
            {L"ppm2835.png", kImageFilePng, kPixelFormatBGR24, 1, 16}, // one colour: ImageMagick writes a 1-bit palette
            {L"rgb48.png", kImageFilePng, kPixelFormatBGRA32, 32, 8},
            {L"cmyk.jpg", kImageFileJpeg, kPixelFormatBGRA32, 32, 8},
    };
    for (const auto& c : cases) {
        LImage image;
        const Decoded decoded = DecodeFixture(c.name, c.code, image);
        ASSERT_EQ(kTaskDone, decoded.result) << c.name;
        EXPECT_EQ(c.format, image.format.format) << c.name;
        EXPECT_EQ(c.bits, decoded.sourceBits) << c.name;
        EXPECT_EQ(c.width, image.format.width) << c.name;
    }
    LImage grey;
    ASSERT_EQ(kTaskDone, DecodeFixture(L"indexed8.gif", kImageFileGif, grey).result);
    EXPECT_EQ(0u, RgbAt(grey, 0, 0));
    EXPECT_EQ(0xFCFCFCu, RgbAt(grey, 255, 7));
}

TEST(GdiplusDecode, PixelFormatTable)
{
    const struct {
        PixelFormat format;
        PixelFormat readAs;
        int32_t code;
        int32_t bits;
    } cases[] = {
            {PixelFormat1bppIndexed, PixelFormat24bppRGB, 1, 1},
            {PixelFormat4bppIndexed, PixelFormat24bppRGB, 1, 4},
            {PixelFormat8bppIndexed, PixelFormat24bppRGB, 1, 8},
            {PixelFormat16bppGrayScale, PixelFormat24bppRGB, 1, 16},
            {PixelFormat24bppRGB, PixelFormat24bppRGB, 1, 24},
            {PixelFormat32bppRGB, PixelFormat24bppRGB, 1, 24},
            {PixelFormat48bppRGB, PixelFormat24bppRGB, 1, 48},
            {0x200F, PixelFormat24bppRGB, 1, 32}, // 32-bit CMYK
            {PixelFormat16bppRGB555, PixelFormat16bppRGB555, 4, 15},
            {PixelFormat16bppRGB565, PixelFormat16bppRGB565, 2, 16},
            {PixelFormat16bppARGB1555, PixelFormat16bppARGB1555, 3, 16},
            {PixelFormat32bppARGB, PixelFormat32bppARGB, 0, 32},
            {PixelFormat32bppPARGB, PixelFormat32bppARGB, 0, 32},
            {PixelFormat64bppARGB, PixelFormat32bppARGB, 0, 64},
            {PixelFormat64bppPARGB, PixelFormat32bppARGB, 0, 64},
    };
    for (const auto& c : cases) {
        GdiplusPixelMapping mapping = {};
        ASSERT_TRUE(MapGdiplusPixelFormat(c.format, mapping)) << std::hex << c.format;
        EXPECT_EQ(c.readAs, mapping.readAs) << std::hex << c.format;
        EXPECT_EQ(c.code, mapping.imageFormat) << std::hex << c.format;
        EXPECT_EQ(c.bits, mapping.sourceBits) << std::hex << c.format;
    }
    GdiplusPixelMapping mapping = {};
    EXPECT_FALSE(MapGdiplusPixelFormat(PixelFormatUndefined, mapping));
    EXPECT_FALSE(MapGdiplusPixelFormat(0x0000300F, mapping));
}

TEST(GdiplusEncode, RoundTripsOfTheFourFormats)
{
    LImage argb;
    MakeArgbImage(argb, 23, 17);
    // PNG and TIFF keep alpha and every byte.
    for (int32_t code : {kImageFilePng, kImageFileTiff}) {
        LImage back;
        const Decoded decoded = DecodeBytesGdiplusCodecs(EncodeBytesGdiplusCodecs(argb, code), code, back);
        ASSERT_EQ(kTaskDone, decoded.result) << code;
        EXPECT_TRUE(SamePixelsWithin(argb, back, 0)) << code;
    }
    // A JPEG of smooth colour comes back close; a GIF of few colours exactly.
    LImage rgb;
    rgb.Create(kPixelFormatBGR24, 32, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            uint8_t* p = rgb.GetPixels() + y * rgb.rowStride0 + 3 * x;
            p[0] = static_cast<uint8_t>(x * 8);
            p[1] = static_cast<uint8_t>(128);
            p[2] = static_cast<uint8_t>(y * 16);
        }
    LImage jpeg;
    ASSERT_EQ(kTaskDone,
              DecodeBytesGdiplusCodecs(EncodeBytesGdiplusCodecs(rgb, kImageFileJpeg), kImageFileJpeg, jpeg).result);
    EXPECT_TRUE(SamePixelsWithin(rgb, jpeg, 24));
    LImage few;
    few.Create(kPixelFormatBGR24, 9, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            uint8_t* p = few.GetPixels() + y * few.rowStride0 + 3 * x;
            p[0] = (x & 1) ? 255 : 0;
            p[1] = (y & 1) ? 255 : 0;
            p[2] = 0;
        }
    LImage gif;
    const std::string gifBytes = EncodeBytesGdiplusCodecs(few, kImageFileGif);
    const Decoded decoded = DecodeBytesGdiplusCodecs(gifBytes, kImageFileGif, gif);
    ASSERT_EQ(kTaskDone, decoded.result);
    EXPECT_EQ(8, decoded.sourceBits);
    EXPECT_TRUE(SamePixelsWithin(few, gif, 0));
}

TEST(GdiplusEncode, PngOptions)
{
    LImage argb;
    MakeArgbImage(argb, 5, 4);
    LImageSaveOptions options;
    options.SetDefaults();
    // Every palette size writes full colour with alpha.
    for (uint32_t palette : {1u, 2u, 16u, 17u, 256u}) {
        options.pngPaletteSize = palette;
        LImage back;
        ASSERT_EQ(kTaskDone,
                  DecodeBytesGdiplusCodecs(EncodeBytesGdiplusCodecs(argb, kImageFilePng, &options), kImageFilePng, back)
                          .result);
        EXPECT_TRUE(SamePixelsWithin(argb, back, 0)) << palette;
    }
    EXPECT_EQ(PixelFormat1bppIndexed, PngRequestedPixelFormat(2));
    EXPECT_EQ(PixelFormat4bppIndexed, PngRequestedPixelFormat(3));
    EXPECT_EQ(PixelFormat8bppIndexed, PngRequestedPixelFormat(17));
    EXPECT_EQ(PixelFormatUndefined, PngRequestedPixelFormat(257));
    // Without transparency the image is flattened over the background colour.
    options.pngPaletteSize = 0;
    options.pngKeepTransparency = 0;
    options.pngBackground = 0xFFFFFFFFu;
    LImage flat;
    ASSERT_EQ(kTaskDone,
              DecodeBytesGdiplusCodecs(EncodeBytesGdiplusCodecs(argb, kImageFilePng, &options), kImageFilePng, flat)
                      .result);
    ASSERT_EQ(kPixelFormatBGR24, flat.format.format);
    LImage expected;
    ASSERT_TRUE(LImage::FlattenOntoColour(argb, expected, 255, 255, 255));
    EXPECT_TRUE(SamePixelsWithin(expected, flat, 0));
}

TEST(GdiplusEncode, FlattenOntoColourBlendsStraightAlpha)
{
    LImage pixel;
    pixel.Create(kPixelFormatBGRA32, 1, 1);
    const uint8_t bgra[4] = {30, 20, 10, 128};
    memcpy(pixel.GetPixels(), bgra, 4);
    LImage flat;
    ASSERT_TRUE(LImage::FlattenOntoColour(pixel, flat, 255, 255, 255));
    EXPECT_EQ(0x84898Eu, RgbAt(flat, 0, 0)); // R, G, B (10, 20, 30) at alpha 128 over white
    LImage rgb;
    rgb.Create(kPixelFormatBGR24, 1, 1);
    EXPECT_FALSE(LImage::FlattenOntoColour(rgb, flat, 0, 0, 0));
}

TEST(GdiplusEncode, EncoderIdentifiersMatchDescriptionsExactly)
{
    ImageCodecInfo codecs[3] = {};
    codecs[0].Clsid = {1, 0, 0, {0}};
    wchar_t jpeg[] = L"jpeg";
    wchar_t png[] = L"PNG";
    codecs[0].FormatDescription = jpeg;
    codecs[1].Clsid = {2, 0, 0, {0}};
    codecs[1].FormatDescription = png;
    codecs[2].Clsid = {3, 0, 0, {0}};
    codecs[2].FormatDescription = nullptr;
    TakeGdiplusEncoderIds(codecs, 3);
    EXPECT_EQ(nullptr, GetGdiplusEncoderId(kGdiplusJpeg));
    ASSERT_NE(nullptr, GetGdiplusEncoderId(kGdiplusPng));
    EXPECT_EQ(2u, GetGdiplusEncoderId(kGdiplusPng)->Data1);
    // A missing encoder makes its saves fail.
    LImage image;
    MakeArgbImage(image, 2, 2);
    RecordingTaskContext task;
    LBuffer buffer;
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    stream->Attach(buffer);
    EXPECT_EQ(kTaskFailed, EncodeJpegImage(&task, image, stream, 90));
    stream->Release();
    FindGdiplusEncoders();
    EXPECT_NE(nullptr, GetGdiplusEncoderId(kGdiplusJpeg));
    EXPECT_NE(nullptr, GetGdiplusEncoderId(kGdiplusGif));
    EXPECT_NE(nullptr, GetGdiplusEncoderId(kGdiplusTiff));
    EXPECT_NE(nullptr, GetGdiplusEncoderId(kGdiplusPng));
}

TEST(GdiplusEncode, DibHeaderForDrawing)
{
    const struct {
        int32_t format;
        WORD bits;
        DWORD compression;
        DWORD red, green, blue, alpha;
    } cases[] = {
            {0, 32, BI_RGB, 0, 0, 0, 0},
            {5, 32, BI_RGB, 0, 0, 0, 0},
            {1, 24, BI_RGB, 0, 0, 0, 0},
            {6, 24, BI_RGB, 0, 0, 0, 0},
            {2, 16, BI_BITFIELDS, 0xF800, 0x07E0, 0x001F, 0},
            {3, 16, BI_BITFIELDS, 0x7C00, 0x03E0, 0x001F, 0x8000},
            {4, 0, BI_RGB, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        LImage image;
        image.format.Init(c.format, 7, 3);
        BITMAPV4HEADER header;
        BuildDibHeaderForImage(image, header);
        EXPECT_EQ(108u, header.bV4Size);
        EXPECT_EQ(7, header.bV4Width);
        EXPECT_EQ(-3, header.bV4Height);
        EXPECT_EQ(1, header.bV4Planes);
        EXPECT_EQ(c.bits, header.bV4BitCount) << c.format;
        EXPECT_EQ(c.compression, header.bV4V4Compression) << c.format;
        EXPECT_EQ(c.red, header.bV4RedMask) << c.format;
        EXPECT_EQ(c.green, header.bV4GreenMask) << c.format;
        EXPECT_EQ(c.blue, header.bV4BlueMask) << c.format;
        EXPECT_EQ(c.alpha, header.bV4AlphaMask) << c.format;
    }
}

// Stands in for the camera RAW decoder: reports progress at both ends and makes a 16-bit image.
int FakeRawDecoder(LTaskContext* task, ImageDecodeRequest& request)
{
    task->SetProgress(0.0);
    task->SetProgress(1.0);
    request.target->Create(kPixelFormat565, 3, 2);
    return kTaskDone;
}

TEST(GdiplusDecode, TiffThatGdiplusCannotReadGoesToTheCameraRawDecoder)
{
    const std::string notTiff = "II*\0 this is no image GDI+ can read";
    LImage image;
    // While that codec is not built, the fallback fails like the GDI+ decode.
    EXPECT_EQ(kTaskFailed, DecodeBytesGdiplusCodecs(notTiff, kImageFileTiff, image).result);

    RegisterImageDecoder(kImageFileRaw, &FakeRawDecoder);
    RecordingTaskContext task;
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(notTiff.data(), notTiff.size());
    ImageDecodeRequest request;
    request.InitMemory(stream, kImageFileTiff, &image);
    const int result = DecodeImageStream(&task, request);
    stream->Release();
    RegisterImageDecoder(kImageFileRaw, nullptr);
    ASSERT_EQ(kTaskDone, result);
    EXPECT_EQ(16, request.sourceBits); // the bits of format 2
    ASSERT_EQ(2u, task.progress.size());
    EXPECT_DOUBLE_EQ(0.6, task.progress[0]);
    EXPECT_DOUBLE_EQ(0.8, task.progress[1]);
    EXPECT_TRUE(task.errors.empty());
}

// Damaged copies of the fixtures, made here: cut short, or with one byte changed. Headers that cannot be
// read fail with the dispatcher's message; damage further in may still decode (Wine's GDI+ reads what
// it can of a TIFF or a PNG missing its end), but never crashes or reports success without an image.
TEST(GdiplusDecode, DamagedFilesFailWithoutCrashing)
{
    const struct {
        const wchar_t* name;
        int32_t code;
        bool halfFails;
    } fixtures[] = {
            {L"orient6.jpg", kImageFileJpeg, true},
            {L"ppm2835.png", kImageFilePng, true},
            {L"pages.tif", kImageFileTiff, false},
            {L"indexed8.gif", kImageFileGif, true},
    };
    for (const auto& f : fixtures) {
        const std::string whole = ReadTestDataFile(f.name);
        ASSERT_GT(whole.size(), 64u);
        for (size_t length : {size_t(0), size_t(1), size_t(8), size_t(20), whole.size() / 2, whole.size() - 1}) {
            LImage image;
            const Decoded decoded = DecodeBytesGdiplusCodecs(whole.substr(0, length), f.code, image);
            if (length <= 20 || (length == whole.size() / 2 && f.halfFails)) {
                EXPECT_EQ(kTaskFailed, decoded.result) << f.name << " cut to " << length;
                EXPECT_EQ(length ? L"The image could not be loaded." : L"", decoded.errors) << f.name;
            }
            EXPECT_EQ(decoded.result == kTaskDone, image.IsValid()) << f.name << " cut to " << length;
        }
        for (size_t at = 0; at < whole.size(); at += whole.size() / 16 + 1) {
            std::string changed = whole;
            changed[at] = static_cast<char>(changed[at] ^ 0x5A);
            LImage image;
            const Decoded decoded = DecodeBytesGdiplusCodecs(changed, f.code, image);
            if (at == 0) {
                EXPECT_EQ(kTaskFailed, decoded.result) << f.name;
            }
            EXPECT_NE(kTaskStopped, decoded.result) << f.name << " changed at " << at;
            EXPECT_EQ(decoded.result == kTaskDone, image.IsValid()) << f.name << " changed at " << at;
        }
    }
}
