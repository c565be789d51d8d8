// Image XObjects decoded into images: colour maps, depths, masks, colour keys, reduction and stops.
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfStream.h"
#include "pdf/images/PdfImage.h"
#include "pdf/tests/PdfTestComponents.h"
#include "pdf/tests/PdfTestFile.h"
#include "testsupport/RecordingTaskContext.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

std::string ImageStreamObject(const std::string& entries, const std::string& data)
{
    return "<< /Type /XObject /Subtype /Image " + entries + " /Length " + std::to_string(data.size()) +
           " >>\nstream\n" + data + "\nendstream";
}

// A file whose object 2 is the image under test (other objects as given), read and decoded.
class ImageFixture {
public:
    explicit ImageFixture(const std::map<int, std::string>& objects)
    {
        PdfTestFile pdf;
        pdf.Object(1, "<< /Type /Catalog >>");
        for (const auto& object : objects)
            pdf.Object(object.first, object.second);
        pdf.Finish();
        m_text = pdf.text;
        file.OpenBytes(reinterpret_cast<const uint8_t*>(m_text.data()), m_text.size());
        int major = 0;
        int minor = 0;
        file.ReadHeader(major, minor);
        LNullTaskContext task;
        file.ReadCrossReference(task);
        stream = file.ResolveStream(2, 0);
        read = stream && ReadPdfImage(*stream, image);
    }
    int Decode(LTaskContext& task) { return DecodeImage(image, task, out); }
    int Decode()
    {
        LNullTaskContext task;
        return Decode(task);
    }
    // Blue, green, red (and alpha) of a pixel.
    std::vector<int> Pixel(int x, int y)
    {
        const int channels = out.format.format == kPixelFormatBGRA32 ? 4 : 3;
        const uint8_t* at = out.GetPixels() + size_t(y) * out.rowStride0 + size_t(x) * size_t(channels);
        return std::vector<int>(at, at + channels);
    }

    PdfFile file;
    PdfPtr<PdfStream> stream;
    PdfImage image;
    LImage out;
    bool read = false;

private:
    std::string m_text;
};

std::vector<int> Bgr(int b, int g, int r)
{
    return {b, g, r};
}
std::vector<int> Bgra(int b, int g, int r, int a)
{
    return {b, g, r, a};
}

} // namespace

TEST(PdfImageTest, ColourMapsCoverDecodeIndexedAndEveryDepth)
{
    const struct {
        const char* name;
        std::string entries;
        std::string data;
        std::vector<std::vector<int>> row; // the first row's pixels
    } cases[] = {
            {"inverted gray",
             "/Width 3 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]",
             std::string("\x00\x40\xFF", 3),
             {Bgr(255, 255, 255), Bgr(191, 191, 191), Bgr(0, 0, 0)}},
            // Three 4-bit indices a row: each row's last nibble is padding.
            {"indexed 4-bit",
             "/Width 3 /Height 2 /ColorSpace [/Indexed /DeviceRGB 2 <FF0000 00FF00 0000FF>] "
             "/BitsPerComponent 4",
             std::string("\x01\x2F\x21\x0F", 4),
             {Bgr(0, 0, 255), Bgr(0, 255, 0), Bgr(255, 0, 0)}},
            {"12-bit",
             "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 12",
             std::string("\xFF\xF8\x00", 3),
             {Bgr(255, 255, 255), Bgr(127, 127, 127)}},
            {"16-bit rgb",
             "/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 16",
             std::string("\xFF\xFF\x80\x00\x00\x00", 6),
             {Bgr(0, 127, 255)}},
            {"1-bit",
             "/Width 9 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 1",
             std::string("\xAA\x80", 2),
             {Bgr(255, 255, 255), Bgr(0, 0, 0), Bgr(255, 255, 255)}},
            {"cmyk",
             "/Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8",
             std::string("\0\0\0\xFF", 4),
             {Bgr(32, 31, 35)}},
            {"separation",
             "/Width 2 /Height 1 /ColorSpace [/Separation /Spot /DeviceRGB << /FunctionType 2 "
             "/Domain [0 1] /C0 [1 1 1] /C1 [0 0 1] /N 1 >>] /BitsPerComponent 8",
             std::string("\x00\xFF", 2),
             {Bgr(255, 255, 255), Bgr(255, 0, 0)}},
    };
    for (const auto& c : cases) {
        ImageFixture fixture({{2, ImageStreamObject(c.entries, c.data)}});
        ASSERT_TRUE(fixture.read) << c.name;
        ASSERT_EQ(0, fixture.Decode()) << c.name;
        EXPECT_EQ(kPixelFormatBGR24, fixture.out.format.format) << c.name;
        for (size_t x = 0; x < c.row.size(); ++x)
            EXPECT_EQ(c.row[x], fixture.Pixel(int(x), 0)) << c.name << " pixel " << x;
    }
    ImageFixture indexed({{2, ImageStreamObject(cases[1].entries, cases[1].data)}});
    ASSERT_EQ(0, indexed.Decode());
    EXPECT_EQ(Bgr(0, 255, 0), indexed.Pixel(1, 1));
    EXPECT_EQ(Bgr(0, 0, 255), indexed.Pixel(2, 1));

    // Too little data in the 8-bit path fails; a Decode of the wrong length gives no colour map.
    ImageFixture shortData(
            {{2, ImageStreamObject("/Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8", "abc")}});
    EXPECT_EQ(2, shortData.Decode());
    EXPECT_FALSE(shortData.out.IsValid());
    ImageFixture badDecode({{2, ImageStreamObject("/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                                                  "/Decode [0 1]",
                                                  "abc")}});
    EXPECT_EQ(2, badDecode.Decode());
}

TEST(PdfImageTest, ColourKeysAndMasksGiveAlpha)
{
    // Near-black pixels within the key are transparent.
    ImageFixture keyed({{2, ImageStreamObject("/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                                              "/Mask [0 10 0 10 0 10]",
                                              std::string("\x05\x0A\x00\x0B\x00\x00", 6))}});
    ASSERT_EQ(0, keyed.Decode());
    EXPECT_EQ(Bgra(0, 10, 5, 0), keyed.Pixel(0, 0));
    EXPECT_EQ(Bgra(0, 0, 11, 255), keyed.Pixel(1, 0));

    // A 16-bit image keys its full sample values too.
    ImageFixture keyed16({{2, ImageStreamObject("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 16 "
                                                "/Mask [256 300]",
                                                std::string("\x01\x00\x02\x00", 4))}});
    ASSERT_EQ(0, keyed16.Decode());
    EXPECT_EQ(0, keyed16.Pixel(0, 0)[3]);
    EXPECT_EQ(255, keyed16.Pixel(1, 0)[3]);

    // A soft mask half the image's size is stretched over it; one twice its size stretches the image.
    const std::string image4 = std::string(4 * 4 * 3, '\x80');
    ImageFixture half({{2, ImageStreamObject("/Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                                             "/SMask 3 0 R",
                                             image4)},
                       {3, ImageStreamObject("/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                             std::string("\x00\xFF\x00\xFF", 4))}});
    ASSERT_EQ(0, half.Decode());
    EXPECT_EQ(4, half.out.format.width);
    EXPECT_EQ(kPixelFormatBGRA32, half.out.format.format);
    EXPECT_EQ(0, half.Pixel(0, 0)[3]);
    EXPECT_EQ(255, half.Pixel(3, 3)[3]);
    ImageFixture twice({{2, ImageStreamObject("/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                                              "/SMask 3 0 R",
                                              std::string(12, '\x40'))},
                        {3, ImageStreamObject("/Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                              std::string(16, '\x7F'))}});
    ASSERT_EQ(0, twice.Decode());
    EXPECT_EQ(4, twice.out.format.width);
    EXPECT_EQ(4, twice.out.format.height);
    EXPECT_EQ(Bgra(64, 64, 64, 127), twice.Pixel(3, 3));

    // A stencil mask given as Mask: its painted (0) bits are opaque.
    ImageFixture stencil({{2, ImageStreamObject("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                                                "/Mask 3 0 R",
                                                std::string("\x10\x20", 2))},
                          {3, ImageStreamObject("/Width 2 /Height 1 /ImageMask true", std::string("\x40", 1))}});
    ASSERT_EQ(0, stencil.Decode());
    EXPECT_EQ(255, stencil.Pixel(0, 0)[3]);
    EXPECT_EQ(0, stencil.Pixel(1, 0)[3]);

    // Drawn as a stencil in a fill colour.
    ImageFixture mask({{2, ImageStreamObject("/Width 2 /Height 1 /ImageMask true /Decode [1 0]", "\x40")}});
    LNullTaskContext task;
    ASSERT_EQ(0, DecodeStencilMask(mask.image, task, mask.out, 0x0000FF));
    EXPECT_EQ(Bgra(0, 0, 0, 0), mask.Pixel(0, 0));
    EXPECT_EQ(Bgra(0, 0, 255, 255), mask.Pixel(1, 0));
}

TEST(PdfImageTest, LargeImagesShrinkWhileTheyDecodeAndStopsLeaveNoImage)
{
    InstallPdfTestComponents();
    ASSERT_NE(nullptr, PdfZlib());
    // 10000 x 10000 one-bit pixels, all white except the first 40 rows, through Flate.
    std::string bits(size_t(1250) * 10000, '\xFF');
    std::fill(bits.begin(), bits.begin() + 1250 * 40, '\0');
    z_stream z = {};
    ZlibLibrary* zlib = PdfZlib();
    zlib->deflateInit_(&z, 1, ZLIB_VERSION, int(sizeof(z)));
    std::string packed(bits.size() / 100 + 4096, '\0');
    z.next_in = reinterpret_cast<Bytef*>(&bits[0]);
    z.avail_in = uInt(bits.size());
    z.next_out = reinterpret_cast<Bytef*>(&packed[0]);
    z.avail_out = uInt(packed.size());
    ASSERT_EQ(Z_STREAM_END, zlib->deflate(&z, Z_FINISH));
    packed.resize(z.total_out);
    zlib->deflateEnd(&z);
    const std::string object =
            ImageStreamObject("/Width 10000 /Height 10000 /ColorSpace /DeviceGray /BitsPerComponent 1 "
                              "/Filter /FlateDecode",
                              packed);
    ImageFixture large({{2, object}});
    ASSERT_TRUE(large.read);
    large.image.decodingLimit = 10000000;
    EXPECT_EQ(4, DecodeScale(large.image));
    ASSERT_EQ(0, large.Decode());
    EXPECT_EQ(2500, large.out.format.width);
    EXPECT_EQ(2500, large.out.format.height);
    EXPECT_EQ(Bgr(0, 0, 0), large.Pixel(100, 5));
    EXPECT_EQ(Bgr(255, 255, 255), large.Pixel(100, 2000));

    // A stop request in the middle: status 1 and no image.
    ImageFixture stopped({{2, object}});
    RecordingTaskContext task(40);
    EXPECT_EQ(1, stopped.Decode(task));
    EXPECT_FALSE(stopped.out.IsValid());
}
