#include "targets/pdf/PdfWriter.h"

#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "targets/pdf/PdfFlate.h"
#include "targets/pdf/PdfJpegHeader.h"
#include "targets/pdf/tests/JpegFixtures.h"
#include "targets/pdf/tests/PdfTestSupport.h"

#include "testsupport/GuardedBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These tests read the stored samples: compression is off while one lives.
struct PdfImagesStoredPlain {
    bool old = SetPdfFlateEnabledForTesting(false);
    ~PdfImagesStoredPlain() { SetPdfFlateEnabledForTesting(old); }
};

// A picture whose pixel (x, y) is red x * 20, green y * 20, blue 7 and alpha 100 + x.
void MakePicture(LImage& image, int32_t format, int width, int height)
{
    image.Create(format, width, height);
    ASSERT_TRUE(image.IsValid());
    const int bytes = format == kPixelFormatBGRA32 ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.GetPixels() + static_cast<size_t>(y) * image.rowStride0;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + x * bytes;
            p[0] = 7;
            p[1] = static_cast<uint8_t>(y * 20);
            p[2] = static_cast<uint8_t>(x * 20);
            if (bytes == 4)
                p[3] = static_cast<uint8_t>(100 + x);
        }
    }
}

TEST(PdfWriterImages, PicturesWithAlphaGetAGraySoftMask)
{
    PdfImagesStoredPlain plain;
    LImage withAlpha;
    MakePicture(withAlpha, kPixelFormatBGRA32, 10, 10);
    LImage opaque;
    MakePicture(opaque, kPixelFormatBGR24, 10, 10);
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.DrawImage(withAlpha, 5.0f, 6.0f, 20.0f, 30.0f);
        writer.DrawImage(opaque, 1, 2, 10, 10);
    });
    ASSERT_TRUE(file.xrefValid);
    const std::vector<int> masks = file.Find("/ColorSpace /DeviceGray /Width 10 /Height 10 /Length 100>>");
    ASSERT_EQ(1u, masks.size());
    const std::string mask = file.StreamData(masks[0]);
    ASSERT_EQ(100u, mask.size());
    EXPECT_EQ(100, static_cast<uint8_t>(mask[0]));
    EXPECT_EQ(109, static_cast<uint8_t>(mask[19]));

    const std::vector<int> images = file.Find("/ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 300 ");
    ASSERT_EQ(2u, images.size());
    EXPECT_NE(std::string::npos, file.objects.at(images[0]).find("/SMask " + std::to_string(masks[0]) + " 0 R >>"));
    EXPECT_EQ(std::string::npos, file.objects.at(images[1]).find("/SMask"));
    for (int number : images) {
        const std::string rgb = file.StreamData(number);
        ASSERT_EQ(300u, rgb.size());
        // Pixel (3, 2): red 60, green 40, blue 7, top row first.
        const size_t at = (2 * 10 + 3) * 3;
        EXPECT_EQ(60, static_cast<uint8_t>(rgb[at]));
        EXPECT_EQ(40, static_cast<uint8_t>(rgb[at + 1]));
        EXPECT_EQ(7, static_cast<uint8_t>(rgb[at + 2]));
    }
    const std::string first = "/IMG_000001 " + std::to_string(images[0]) + " 0 R";
    const std::string second = "/IMG_000002 " + std::to_string(images[1]) + " 0 R";
    EXPECT_TRUE(file.Has("/XObject << " + first + "  " + second + " >> "));
    EXPECT_TRUE(file.Has("/ProcSet [/PDF /ImageC ] "));
    const std::string drawn = file.PageContent();
    EXPECT_NE(std::string::npos, drawn.find("q\r\n1 0 0 -1 5.000000 36.000000 cm\r\n20.000000 0 0 30.000000 0 0 "
                                            "cm\r\n/IMG_000001 Do\r\nQ\r\n"));
    EXPECT_NE(std::string::npos, drawn.find("q\r\n1 0 0 -1 1.000000 12.000000 cm\r\n10.000000 0 0 10.000000 0 0 "
                                            "cm\r\n/IMG_000002 Do\r\nQ\r\n"));
}

TEST(PdfWriterImages, TheSamePictureTwiceIsWrittenTwice)
{
    PdfImagesStoredPlain plain;
    LImage picture;
    MakePicture(picture, kPixelFormatBGRA32, 4, 3);
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.DrawImage(picture, 0, 0, 4, 3);
        writer.DrawImage(picture, 10, 0, 4, 3);
    });
    EXPECT_EQ(2, file.Count("/ColorSpace /DeviceGray /Width 4 /Height 3 /Length 12>>"));
    EXPECT_EQ(2, file.Count("/ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 36 /SMask"));
    EXPECT_TRUE(file.Has("/IMG_000001 "));
    EXPECT_TRUE(file.Has("/IMG_000002 "));
}

TEST(PdfWriterImages, ASizeNotAboveZeroIsThePixelSize)
{
    LImage picture;
    MakePicture(picture, kPixelFormatBGR24, 12, 7);
    LImage empty;
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.DrawImage(picture, 3.0f, 4.0f, 0.0f, -1.0f);
        writer.DrawImage(empty, 0, 0, 5, 5);
    });
    EXPECT_EQ("q\r\n1 0 0 -1 3.000000 11.000000 cm\r\n12.000000 0 0 7.000000 0 0 cm\r\n/IMG_000001 Do\r\nQ\r\n",
              file.PageContent().substr(file.PageContent().find("q\r\n")));
    EXPECT_EQ(1, file.Count("/Subtype /Image"));
}

TEST(PdfWriterImages, JpegFrameHeaders)
{
    // Segments: SOI, then what each case adds; SOF0 of 5 x 3 with 3 components unless said.
    const std::vector<uint8_t> sof = {0xFF, 0xC0, 0x00, 0x11, 8,    0x00, 0x03, 0x00, 0x05, 3,
                                      1,    0x11, 0,    2,    0x11, 0,    3,    0x11, 0};
    const std::vector<uint8_t> app0 = {0xFF, 0xE0, 0x00, 0x04, 0xAA, 0xBB};
    const std::vector<uint8_t> adobe = {0xFF, 0xEE, 0x00, 0x0E, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 2};
    const std::vector<uint8_t> huffman = {0xFF, 0xC4, 0x00, 0x03, 0x00};
    const std::vector<uint8_t> sos = {0xFF, 0xDA, 0x00, 0x02};
    const auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> bytes = {0xFF, 0xD8};
        for (const auto& part : parts)
            bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    };
    std::vector<uint8_t> zeroLength = join({app0});
    zeroLength[5] = 0;
    std::vector<uint8_t> noSoi = join({sof});
    noSoi[1] = 0xD9;
    std::vector<uint8_t> fillBytes = join({app0});
    fillBytes.insert(fillBytes.end(), {0xFF, 0xFF, 0xFF});
    fillBytes.insert(fillBytes.end(), sof.begin() + 1, sof.end());
    std::vector<uint8_t> noComponents = join({sof});
    noComponents[2 + 9] = 0;
    std::vector<uint8_t> truncated = join({app0, sof});
    truncated.resize(truncated.size() - 12);
    std::vector<uint8_t> overlong = join({app0});
    overlong[5] = 0x40; // the segment claims more than there is

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool found;
        int width, height, components;
        bool adobe;
    } cases[] = {
            {"plain", join({app0, huffman, sof}), true, 5, 3, 3, false},
            {"adobe first", join({adobe, sof}), true, 5, 3, 3, true},
            {"fill bytes before a marker", fillBytes, true, 5, 3, 3, false},
            {"no start of image", noSoi, false, 0, 0, -1, false},
            {"segment length 0", zeroLength, false, 0, 0, -1, false},
            {"scan before frame", join({app0, sos, sof}), false, 0, 0, -1, false},
            {"frame without components", noComponents, false, 0, 0, -1, false},
            {"truncated frame", truncated, false, 0, 0, -1, false},
            {"segment past the end", overlong, false, 0, 0, -1, false},
            {"only the start", join({}), false, 0, 0, -1, false},
    };
    for (const Case& c : cases) {
        JpegFrameInfo info;
        EXPECT_EQ(c.found, ScanJpegHeader(c.bytes.data(), c.bytes.size(), info)) << c.name;
        if (!c.found)
            continue;
        EXPECT_EQ(c.width, info.width) << c.name;
        EXPECT_EQ(c.height, info.height) << c.name;
        EXPECT_EQ(c.components, info.components) << c.name;
        EXPECT_EQ(c.adobe, info.adobe) << c.name;
    }
    JpegFrameInfo info;
    EXPECT_FALSE(ScanJpegHeader(nullptr, 0, info));
}

TEST(PdfWriterImages, EveryCutOfARealJpegIsReadInsideItsBytes)
{
    // Each prefix sits against a no-access page: the scan faults if it reads one byte too far. Until the
    // frame header is whole there is no answer; from then on the same one.
    const uint8_t* bytes = jpegfixtures::kRedBlue;
    const size_t count = sizeof(jpegfixtures::kRedBlue);
    size_t firstFound = 0;
    for (size_t n = 0; n <= count; ++n) {
        GuardedBytes guarded(bytes, n);
        ASSERT_TRUE(guarded.IsValid());
        JpegFrameInfo info;
        const bool found = ScanJpegHeader(guarded.data(), n, info);
        if (found && firstFound == 0)
            firstFound = n;
        EXPECT_EQ(firstFound != 0, found) << n;
        if (found) {
            EXPECT_EQ(16, info.width);
            EXPECT_EQ(8, info.height);
            EXPECT_EQ(3, info.components);
        }
    }
    EXPECT_GT(firstFound, 2u);
    EXPECT_LT(firstFound, count);
}

TEST(PdfWriterImages, JpegBytesPassThroughWithTheirColourSpace)
{
    using namespace jpegfixtures;
    const uint8_t notJpeg[] = {0x89, 'P', 'N', 'G', 0, 0, 0, 0};
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.DrawJpegData(kRedBlue, sizeof(kRedBlue), 10, 20, 0, 0);
        writer.DrawJpeg(kRedBlueCmyk, sizeof(kRedBlueCmyk), 0, 0, 32, 16);
        writer.DrawJpegData(kGray, sizeof(kGray), 50, 50, 8, 8);
        writer.DrawJpegData(notJpeg, sizeof(notJpeg), 0, 0, 8, 8);
    });
    ASSERT_TRUE(file.xrefValid);
    const std::vector<int> rgb = file.Find("/Width 16 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                                           std::to_string(sizeof(kRedBlue)) + " /Filter /DCTDecode>>");
    ASSERT_EQ(1u, rgb.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kRedBlue), sizeof(kRedBlue)), file.StreamData(rgb[0]));
    EXPECT_EQ(1, file.Count("/ColorSpace /DeviceCMYK /Decode [1 0 1 0 1 0 1 0] /BitsPerComponent 8"));
    EXPECT_EQ(1, file.Count("/Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8"));
    EXPECT_EQ(3, file.Count("/Filter /DCTDecode"));
    EXPECT_TRUE(file.Has("/ProcSet [/PDF /ImageB /ImageC ] "));
    const std::string drawn = file.PageContent();
    EXPECT_NE(std::string::npos, drawn.find("q\r\n1 0 0 -1 10 28 cm\r\n16 0 0 8 0 0 cm\r\n/IMG_000001 Do\r\nQ\r\n"));
    EXPECT_NE(std::string::npos, drawn.find("q\r\n1 0 0 -1 0 16 cm\r\n32 0 0 16 0 0 cm\r\n/IMG_000002 Do\r\nQ\r\n"));
    EXPECT_EQ(std::string::npos, drawn.find("/IMG_000004"));
}

TEST(PdfWriterImages, PicturesEncodedAsJpegPassThrough)
{
    LImage picture;
    MakePicture(picture, kPixelFormatBGR24, 16, 8);
    int drawn = -1;
    int quality = -1;
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        drawn = writer.DrawImageAsJpeg(picture, 2.5f, 3.0f, 0.0f, 0.0f, 250);
        quality = writer.DrawImageAsJpeg(picture, 40, 3, 32, 16, -5);
    });
    EXPECT_EQ(0, drawn);
    EXPECT_EQ(0, quality);
    ASSERT_TRUE(file.xrefValid);
    const std::vector<int> images = file.Find("/Width 16 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8");
    ASSERT_EQ(2u, images.size());
    const std::string jpeg = file.StreamData(images[0]);
    JpegFrameInfo info;
    EXPECT_TRUE(ScanJpegHeader(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), info));
    EXPECT_EQ(16, info.width);
    const std::string drawnContent = file.PageContent();
    EXPECT_NE(std::string::npos, drawnContent.find("q\r\n1 0 0 -1 2.500000 11.000000 cm\r\n16.000000 0 0 8.000000 0 0 "
                                                   "cm\r\n/IMG_000001 Do\r\nQ\r\n"));

    TempFilePath path;
    PdfWriter writer(path.c_str(), 72u);
    EXPECT_EQ(2, writer.DrawImageAsJpeg(picture, 0, 0, 16, 8, 90));
}

TEST(PdfWriterImages, NothingWithoutAPage)
{
    LImage picture;
    MakePicture(picture, kPixelFormatBGRA32, 4, 4);
    const PdfFile file = WritePdf([&](PdfWriter& writer) {
        writer.DrawImage(picture, 0, 0, 4, 4);
        writer.DrawJpegData(jpegfixtures::kGray, sizeof(jpegfixtures::kGray), 0, 0, 8, 8);
    });
    EXPECT_FALSE(file.Has("/Subtype /Image"));
}

} // namespace
