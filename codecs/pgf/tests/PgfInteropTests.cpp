#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/LImageSaveOptions.h"
#include "testsupport/BuiltComponents.h"

// Writes PGF files and the pixels they hold into the folder named by QUORVEL_PGF_INTEROP_OUT, for a
// native reader built on Debian's libpgf (codecs/pgf/tests/pgf-interop.sh, the ctest entry
// codecs_pgf_interop). Skipped when the variable is not set.

using namespace rastertest;

namespace {

const bool kImageCodecsPgfInterop = RegisterImageCodecsSession();

// What the reader prints: "width height channels", a line break, then B, G, R(, A) rows without padding.
std::string ReaderOutput(LImage& image)
{
    const int32_t channels = image.format.format == 0 ? 4 : 3;
    std::string out = std::to_string(image.format.width) + " " + std::to_string(image.format.height) + " " +
                      std::to_string(channels) + "\n";
    for (int32_t y = 0; y < image.format.height; ++y)
        out.append(reinterpret_cast<const char*>(PixelAt(image, 0, y)), size_t(image.format.width) * channels);
    return out;
}

TEST(PgfInterop, WritesFilesForLibpgf)
{
    const wchar_t* folder = _wgetenv(L"QUORVEL_PGF_INTEROP_OUT");
    if (!folder || !folder[0])
        GTEST_SKIP() << "QUORVEL_PGF_INTEROP_OUT is not set";
    ASSERT_TRUE(RegisterBuiltComponent(L"libpgf3"));
    const std::wstring base = std::wstring(folder) + L"\\";
    LImageSaveOptions defaults; // lossless
    defaults.SetDefaults();

    LImage rgb;
    MakePattern(rgb, 1, 131, 75); // rows of 393 bytes: padded to 396 in the image
    EXPECT_TRUE(LImage::SaveToFileWithOptions(rgb, (base + L"rgb.pgf").c_str(), defaults));
    EXPECT_TRUE(WriteWholeFile((base + L"rgb.expected").c_str(), ReaderOutput(rgb)));

    LImage rgba;
    MakePattern(rgba, 0, 90, 64);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 90; ++x)
            SetPixel(rgba, x, y, (Pixel(rgba, x, y) & 0xFFFFFF) | uint32_t((x * 3 + y * 7) & 255) << 24);
    EXPECT_TRUE(LImage::SaveToFileWithOptions(rgba, (base + L"rgba.pgf").c_str(), defaults));
    EXPECT_TRUE(WriteWholeFile((base + L"rgba.expected").c_str(), ReaderOutput(rgba)));
}

} // namespace
