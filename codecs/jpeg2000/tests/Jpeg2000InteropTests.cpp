#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/LImageSaveOptions.h"
#include "testsupport/BuiltComponents.h"

// Writes JPEG 2000 files and the planes they hold into the folder named by QUORVEL_JP2_INTEROP_OUT,
// for OpenJPEG's own tools to read back (codecs/jpeg2000/tests/jpeg2000-interop.sh, the ctest entry
// codecs_jpeg2000_interop). Skipped when the variable is not set.

using namespace rastertest;

namespace {

const bool kImageCodecsJpeg2000Interop = RegisterImageCodecsSession();

// The image's channels as planes, red, green, blue (and alpha), one byte a sample: what
// opj_decompress writes for a .raw output of 8-bit components.
std::string Planes(LImage& image)
{
    const int32_t channels = image.format.format == 0 ? 4 : 3;
    std::string planes;
    for (int32_t c = 0; c < channels; ++c)
        for (int32_t y = 0; y < image.format.height; ++y)
            for (int32_t x = 0; x < image.format.width; ++x) {
                const uint32_t argb = Pixel(image, x, y);
                const int shift = c == 3 ? 24 : 16 - 8 * c;
                planes += char((argb >> shift) & 0xFF);
            }
    return planes;
}

TEST(Jpeg2000Interop, WritesFilesForOpenJpeg)
{
    const wchar_t* folder = _wgetenv(L"QUORVEL_JP2_INTEROP_OUT");
    if (!folder || !folder[0])
        GTEST_SKIP() << "QUORVEL_JP2_INTEROP_OUT is not set";
    ASSERT_TRUE(RegisterBuiltComponent(L"jasper"));
    const std::wstring base = std::wstring(folder) + L"\\";
    LImageSaveOptions lossless;
    lossless.SetDefaults();
    lossless.jpeg2000Mode = 0;

    LImage rgb;
    MakePattern(rgb, 1, 97, 61);
    EXPECT_TRUE(LImage::SaveToFileWithOptions(rgb, (base + L"rgb.jp2").c_str(), lossless));
    EXPECT_TRUE(WriteWholeFile((base + L"rgb.planes").c_str(), Planes(rgb)));

    LImage rgba;
    MakePattern(rgba, 0, 64, 33);
    for (int32_t y = 0; y < 33; ++y)
        for (int32_t x = 0; x < 64; ++x)
            SetPixel(rgba, x, y, (Pixel(rgba, x, y) & 0xFFFFFF) | uint32_t((x * 3 + y * 7) & 255) << 24);
    EXPECT_TRUE(LImage::SaveToFileWithOptions(rgba, (base + L"rgba.jp2").c_str(), lossless));
    EXPECT_TRUE(WriteWholeFile((base + L"rgba.planes").c_str(), Planes(rgba)));

    // Quality 0: rate 0.01, coded irreversibly.
    LImageSaveOptions lowest;
    lowest.SetDefaults();
    lowest.jpeg2000Mode = 1;
    lowest.jpeg2000Quality = 0;
    EXPECT_TRUE(LImage::SaveToFileWithOptions(rgb, (base + L"lowest.jp2").c_str(), lowest));
    RemoveComponent(L"jasper");
}

} // namespace
