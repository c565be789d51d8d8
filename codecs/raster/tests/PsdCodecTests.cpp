#include "codecs/raster/PackBits.h"
#include "codecs/raster/PsdReader.h"
#include "codecs/raster/PsdWriter.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/PixelFormat.h"
#include "testsupport/RecordingTaskContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

// Fixtures in codecs/raster/tests/data, from src.ppm, a 7 x 5 bilinear blend of red, blue, yellow and
// white (`convert -size 7x5 xc: -sparse-color bilinear "0,0 red 6,0 blue 0,4 yellow 6,4 white"`):
//   rgb-rle.psd  convert src.ppm -compress RLE rgb-rle.psd
//   rgb-raw.psd  convert src.ppm -compress None rgb-raw.psd
//   cmyk.psd     convert src.ppm -colorspace CMYK -compress RLE cmyk.psd
//   grey.psd     convert src.ppm -colorspace Gray -compress RLE grey.psd
//   indexed.psd  convert src.ppm -type Palette -colors 6 -compress RLE indexed.psd
//   rgb16.psd    convert src.ppm -depth 16 -compress None rgb16.psd
//   rgba.psd     convert src.ppm \( -size 7x5 gradient:white-black \) -alpha off -compose CopyOpacity
//                -composite -compress RLE rgba.psd
// Each X.rgba is `convert 'X.psd[0]' -colorspace sRGB -depth 8 RGBA:X.rgba`, except indexed.rgba and
// rgba.rgba, the pictures the tool was given (RGBA: in place of the file name above; it cannot read
// its own indexed document back, and reads the document with alpha with other colours).

using namespace rastertest;

namespace {

const bool kImageCodecsPsdCodec = RegisterImageCodecsSession();

void Put16PsdCodec(std::string& s, uint32_t v)
{
    s += char(v >> 8);
    s += char(v);
}

void Put32PsdCodec(std::string& s, uint32_t v)
{
    Put16PsdCodec(s, v >> 16);
    Put16PsdCodec(s, v & 0xFFFF);
}

// A raw document: header, colour mode data, empty resources and layers, then the planes, each a
// channel's samples (one or two bytes each) row by row.
std::string RawPsd(uint16_t mode, uint16_t depth, uint32_t width, uint32_t height,
                   const std::vector<std::string>& planes, const std::string& colourData = "", uint16_t version = 1)
{
    std::string s = "8BPS";
    Put16PsdCodec(s, version);
    s.append(6, '\0');
    Put16PsdCodec(s, uint32_t(planes.size()));
    Put32PsdCodec(s, height);
    Put32PsdCodec(s, width);
    Put16PsdCodec(s, depth);
    Put16PsdCodec(s, mode);
    Put32PsdCodec(s, uint32_t(colourData.size()));
    s += colourData;
    Put32PsdCodec(s, 0);
    Put32PsdCodec(s, 0);
    Put16PsdCodec(s, 0);
    for (const std::string& plane : planes)
        s += plane;
    return s;
}

std::string Plane(uint32_t count, uint8_t value)
{
    return std::string(count, char(value));
}

uint32_t BgraPsdCodec(LImage& image, int32_t x, int32_t y)
{
    uint32_t v = 0;
    std::memcpy(&v, PixelAt(image, x, y), image.format.format == 0 ? 4 : 3);
    if (image.format.format != 0)
        v |= 0xFF000000u;
    return v;
}

// A picture whose rows mix runs and changing bytes, with alpha.
void MakePicturePsdCodec(LImage& image, int32_t width, int32_t height)
{
    image.Create(kPixelFormatBGRA32, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image.GetPixels() + size_t(y) * image.rowStride0 + 4 * x;
            p[0] = uint8_t(x < width / 2 ? 200 : x * 3);
            p[1] = uint8_t(y * 9);
            p[2] = uint8_t((x / 4) * 20);
            p[3] = uint8_t(y % 3 == 0 ? 255 : 128);
        }
}

int DecodePsdBytes(const std::string& bytes, LImage& image, int32_t* bits = nullptr)
{
    return DecodeRasterBytes(bytes, kImageFilePsd, image, bits);
}

} // namespace

TEST(PsdDecode, AnotherToolsDocumentsReadWithTheirPixels)
{
    struct Case {
        const wchar_t* file;
        const wchar_t* expected;
        int32_t format;
        int32_t bits;
        int tolerance;
    };
    const Case cases[] = {
            {L"rgb-rle.psd", L"rgb-rle.rgba", 1, 24, 0}, {L"rgb-raw.psd", L"rgb-raw.rgba", 1, 24, 0},
            {L"cmyk.psd", L"cmyk.rgba", 1, 32, 1},       {L"grey.psd", L"grey.rgba", 1, 8, 0},
            {L"indexed.psd", L"indexed.rgba", 1, 8, 1},  {L"rgb16.psd", L"rgb16.rgba", 1, 48, 1},
            {L"rgba.psd", L"rgba.rgba", 0, 32, 1},
    };
    for (const Case& c : cases) {
        const std::string bytes = Fixture(c.file);
        const std::string expected = Fixture(c.expected);
        ASSERT_FALSE(bytes.empty()) << "QUORVEL_TEST_DATA must name codecs/tests/data";
        ASSERT_EQ(expected.size(), 7u * 5 * 4);
        LImage image;
        int32_t bits = 0;
        ASSERT_EQ(DecodePsdBytes(bytes, image, &bits), kTaskDone) << c.file;
        EXPECT_EQ(bits, c.bits) << c.file;
        ASSERT_EQ(image.format.format, c.format) << c.file;
        ASSERT_EQ(image.format.width, 7);
        ASSERT_EQ(image.format.height, 5);
        int largest = 0;
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 7; ++x) {
                const uint32_t v = BgraPsdCodec(image, x, y);
                const uint8_t* e = reinterpret_cast<const uint8_t*>(expected.data()) + (y * 7 + x) * 4;
                const int got[4] = {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255), int(v >> 24)};
                for (int k = 0; k < 4; ++k)
                    largest = std::max(largest, std::abs(got[k] - int(e[k])));
            }
        EXPECT_LE(largest, c.tolerance) << c.file;
    }
}

TEST(PsdDecode, ChannelsByColourMode)
{
    std::string palette(768, '\0');
    palette[5] = 10, palette[256 + 5] = 20, palette[512 + 5] = 30; // entry 5: red 10, green 20, blue 30
    struct Case {
        const char* name;
        std::string bytes;
        int32_t format;
        uint32_t bgra;
    };
    const Case cases[] = {
            {"CMYK with C = M = Y = 255 and K = 128",
             RawPsd(4, 8, 2, 2, {Plane(4, 255), Plane(4, 255), Plane(4, 255), Plane(4, 128)}), 1, 0xFF808080u},
            {"CMYK with a fifth channel as alpha",
             RawPsd(4, 8, 2, 2, {Plane(4, 255), Plane(4, 0), Plane(4, 255), Plane(4, 255), Plane(4, 9)}), 0,
             0x09FF00FFu},
            {"RGB with five channels reads four",
             RawPsd(3, 8, 2, 2, {Plane(4, 1), Plane(4, 2), Plane(4, 3), Plane(4, 4), Plane(4, 5)}), 0, 0x04010203u},
            {"16-bit grey keeps the high byte",
             RawPsd(1, 16, 2, 2, {std::string("\x12\xFF\x12\xFF\x12\xFF\x12\xFF", 8)}), 1, 0xFF121212u},
            {"grey with alpha", RawPsd(1, 8, 2, 2, {Plane(4, 7), Plane(4, 99)}), 0, 0x63070707u},
            {"indexed", RawPsd(2, 8, 2, 2, {Plane(4, 5)}, palette), 1, 0xFF0A141Eu},
    };
    for (const Case& c : cases) {
        LImage image;
        ASSERT_EQ(DecodePsdBytes(c.bytes, image), kTaskDone) << c.name;
        EXPECT_EQ(image.format.format, c.format) << c.name;
        EXPECT_EQ(BgraPsdCodec(image, 1, 1), c.bgra) << c.name;
    }
}

TEST(PsdDecode, RefusesWhatItCannotRead)
{
    std::string wrongPalette(767, '\0');
    std::string huge = "8BPS";
    Put16PsdCodec(huge, 1);
    huge.append(6, '\0');
    Put16PsdCodec(huge, 3);
    Put32PsdCodec(huge, 30000);
    Put32PsdCodec(huge, 30000);
    Put16PsdCodec(huge, 8);
    Put16PsdCodec(huge, 3);
    huge.append(12, '\0'); // three empty sections
    std::string packedHuge = huge;
    Put16PsdCodec(huge, 0);       // raw: 2.7 GB promised by a 40-byte file
    Put16PsdCodec(packedHuge, 1); // packed: its count table alone is longer than the file
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
            {"indexed colour data of 767 bytes", RawPsd(2, 8, 2, 2, {Plane(4, 5)}, wrongPalette)},
            {"bitmap mode, depth 1", RawPsd(0, 1, 8, 2, {Plane(2, 0)})},
            {"Lab", RawPsd(9, 8, 2, 2, {Plane(4, 0), Plane(4, 0), Plane(4, 0)})},
            {"version 2", RawPsd(3, 8, 2, 2, {Plane(4, 0), Plane(4, 0), Plane(4, 0)}, "", 2)},
            {"RGB with two channels", RawPsd(3, 8, 2, 2, {Plane(4, 0), Plane(4, 0)})},
            {"25 channels", RawPsd(1, 8, 1, 1, std::vector<std::string>(25, Plane(1, 0)))},
            {"width 30001", RawPsd(1, 8, 30001, 1, {Plane(30001, 0)})},
            {"samples cut short", RawPsd(3, 8, 2, 2, {Plane(4, 0), Plane(4, 0), Plane(3, 0)})},
            {"30000 x 30000 raw in 40 bytes", huge},
            {"30000 x 30000 packed in 40 bytes", packedHuge},
    };
    for (const Case& c : cases) {
        LargestAllocationScope largest;
        LImage image;
        EXPECT_EQ(DecodePsdBytes(c.bytes, image), kTaskFailed) << c.name;
        EXPECT_LT(largest.Get(), 1u << 20) << c.name;
    }

    // Every prefix of a packed fixture fails cleanly, or (cut only in what follows the samples)
    // reads as the whole file does.
    const std::string fixture = Fixture(L"rgba.psd");
    ASSERT_FALSE(fixture.empty());
    LImage whole;
    ASSERT_EQ(DecodePsdBytes(fixture, whole), kTaskDone);
    for (size_t cut = 0; cut < fixture.size(); ++cut) {
        LImage image;
        const int result = DecodePsdBytes(fixture.substr(0, cut), image);
        if (result == kTaskDone) {
            ASSERT_EQ(BgraPsdCodec(image, 6, 4), BgraPsdCodec(whole, 6, 4)) << cut;
        } else {
            ASSERT_EQ(result, kTaskFailed) << cut;
        }
    }
    for (const wchar_t* file : {L"rgba.psd", L"cmyk.psd", L"indexed.psd", L"rgb16.psd"})
        ExpectBitFlipsDecodeOrFail(Fixture(file), kImageFilePsd, 60);
}

TEST(PackBits, SamplesFromRunsOfEachKind)
{
    // 0 copies one byte; -127 (0x81) repeats the next 128 times; -128 (0x80) is skipped.
    const std::string data("\x00\x41\x80\x81\x42\x01\x43\x44", 8);
    LMemoryReadStream stream;
    stream.SetMemory(data.data(), data.size());
    DibMemorySource source(stream);
    RasterReader buffer(source);
    PackBitsReader reader;
    reader.source = &buffer;
    std::string got;
    uint8_t byte;
    while (ReadPackBitsSample(reader, byte))
        got += char(byte);
    EXPECT_EQ(got, "A" + std::string(128, 'B') + "CD");
}

TEST(PackBits, RowsPackIntoRecordsOrStayRaw)
{
    struct Case {
        const char* name;
        std::string rows;
        uint32_t rowLength;
        int result;
        std::string packed; // table and data
    };
    std::string equalRows(1000, 'v');
    std::string equalPacked;
    for (int i = 0; i < 10; ++i)
        equalPacked += std::string("\x00\x02", 2);
    for (int i = 0; i < 10; ++i)
        equalPacked += "\x9Dv";
    const Case cases[] = {
            {"100 x 10 equal bytes", equalRows, 100, kTaskDone, equalPacked},
            {"a literal stops before three equal bytes", "abcdeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", 36, kTaskDone,
             std::string("\x00\x07\x03"
                         "abcd"
                         "\xE1"
                         "e",
                         9)},
            {"rows of four bytes are never packed", std::string(40, 'x'), 4, kTaskFailed, ""},
            {"changing bytes do not get smaller", "abcdefghijklmnop", 16, kTaskFailed, ""},
    };
    for (const Case& c : cases) {
        std::string output(c.rows.size(), '\0');
        uint64_t size = 0;
        const uint32_t rowCount = uint32_t(c.rows.size() / c.rowLength);
        RecordingTaskContext task;
        EXPECT_EQ(PackBitsEncodeRows(&task, reinterpret_cast<const uint8_t*>(c.rows.data()), c.rowLength, rowCount,
                                     reinterpret_cast<uint8_t*>(output.data()), size),
                  c.result)
                << c.name;
        if (c.result == kTaskDone) {
            EXPECT_EQ(output.substr(0, size_t(size)), c.packed) << c.name;
        }
    }
}

TEST(PsdEncode, DocumentReadsBackWithLayerAndMergedImage)
{
    for (int32_t width : {1, 5, 64}) {
        LImage picture;
        MakePicturePsdCodec(picture, width, 9);
        std::string bytes;
        LImageSaveOptions options;
        ASSERT_EQ(EncodeRasterBytes(picture, kImageFilePsd, options, bytes), kTaskDone) << width;
        EXPECT_EQ(Be16At(bytes, 12), 4u);
        EXPECT_EQ(Be16At(bytes, 24), 3u);
        // The layer section: L, then L - 4 (even), one layer; the merged image starts after it.
        const uint32_t sectionLength = Be32At(bytes, 34);
        EXPECT_EQ(Be32At(bytes, 38), sectionLength - 4);
        EXPECT_EQ((sectionLength - 4) % 2, 0u);
        EXPECT_EQ(Be16At(bytes, 42), 1u);
        EXPECT_EQ(bytes.substr(44 + 16 + 2 + 24, 8), "8BIMnorm");
        const size_t name = 44 + 16 + 2 + 24 + 8 + 4 + 12;
        EXPECT_EQ(bytes.substr(name, 8), "\x07Layer 0"); // 1 + 7 bytes: no padding
        EXPECT_EQ(bytes.substr(name + 8, 8), "8BIMluni");
        const size_t composite = 38 + sectionLength;
        // A 1-pixel-wide document stores every channel raw; 64 columns with runs are packed.
        if (width != 5) {
            EXPECT_EQ(Be16At(bytes, composite), width == 1 ? 0u : 1u) << width;
        }

        LImage image;
        ASSERT_EQ(DecodePsdBytes(bytes, image), kTaskDone) << width;
        ASSERT_EQ(image.format.format, 0);
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < width; ++x)
                ASSERT_EQ(BgraPsdCodec(image, x, y), BgraPsdCodec(picture, x, y)) << width << " " << x << "," << y;
    }
}

TEST(PsdEncode, WriterStepsAndNames)
{
    LImage picture, wrongFormat;
    MakePicturePsdCodec(picture, 20, 4);
    wrongFormat.Create(kPixelFormat555, 20, 4);
    RecordingTaskContext task;
    LBuffer buffer;
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    stream->Attach(buffer);
    {
        DibMemorySink sink(*stream);
        PsdWriter writer(sink);
        ASSERT_EQ(writer.Begin(&task, picture), kTaskDone);
        EXPECT_EQ(writer.Begin(&task, picture), kTaskFailed);
        EXPECT_EQ(writer.AddLayer(&task, wrongFormat, nullptr), kTaskFailed);
        EXPECT_EQ(writer.WriteLayerData(&task, picture), kTaskFailed); // no layers yet
        ASSERT_EQ(writer.AddLayer(&task, picture, L"Sixsix"), kTaskDone);
        ASSERT_EQ(writer.AddLayer(&task, picture, L"\u00e9t\u00e9"), kTaskDone); // 5 UTF-8 bytes, 3 units
        EXPECT_EQ(writer.WriteComposite(&task, picture), kTaskFailed);           // layers not written yet
        ASSERT_EQ(writer.WriteLayerData(&task, picture), kTaskDone);
        EXPECT_EQ(writer.AddLayer(&task, picture, nullptr), kTaskFailed); // after the header
        LImage other;
        MakePicturePsdCodec(other, 20, 5);
        EXPECT_EQ(writer.WriteLayerData(&task, other), kTaskFailed); // not the layer that was added
        ASSERT_EQ(writer.WriteLayerData(&task, picture), kTaskDone);
        EXPECT_EQ(writer.WriteLayerData(&task, picture), kTaskFailed); // every layer written
        EXPECT_EQ(writer.WriteComposite(&task, other), kTaskFailed);   // another size than the canvas
        ASSERT_EQ(writer.WriteComposite(&task, picture), kTaskDone);
        EXPECT_EQ(writer.WriteComposite(&task, picture), kTaskFailed);
    }
    stream->Release();
    const std::string bytes(reinterpret_cast<const char*>(buffer.data), buffer.size);
    const size_t name = 44 + 16 + 2 + 24 + 8 + 4 + 12;
    EXPECT_EQ(bytes.substr(name, 8), std::string("\x06Sixsix\x00", 8)); // a 6-byte name gets one zero
    EXPECT_EQ(Be32At(bytes, name + 16), 2u * 6 + 4);                    // six UTF-16 units
    EXPECT_EQ(Be32At(bytes, name + 20), 6u);
    EXPECT_EQ(task.statuses.front(), L"Encoding PSD image");
    LImage image;
    ASSERT_EQ(DecodePsdBytes(bytes, image), kTaskDone);
    EXPECT_EQ(BgraPsdCodec(image, 19, 3), BgraPsdCodec(picture, 19, 3));
}
