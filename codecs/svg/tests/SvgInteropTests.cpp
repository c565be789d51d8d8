#include "testsupport/ImageCodecsSession.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Writes SVG files of the image encoder into the folder named by QUORVEL_SVG_INTEROP_OUT, with the
// pictures they hold as PNM, for xmllint and rsvg-convert to check (codecs/svg/tests/svg-interop.sh,
// the ctest entry codecs_svg_interop). Skipped when the variable is not set.

namespace {

const bool kImageCodecsSvgInterop = RegisterImageCodecsSession();

TEST(SvgInterop, WritesFilesForPeers)
{
    const wchar_t* folder = _wgetenv(L"QUORVEL_SVG_INTEROP_OUT");
    if (!folder || !folder[0])
        GTEST_SKIP() << "QUORVEL_SVG_INTEROP_OUT is not set";
    const std::wstring base = std::wstring(folder) + L"\\";

    // Opaque: the peer's rendering must give these pixels exactly.
    LImage opaque;
    opaque.Create(0, 37, 23);
    for (int32_t y = 0; y < 23; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(opaque.GetPixels() + static_cast<size_t>(y) * opaque.format.stride0);
        for (int32_t x = 0; x < 37; ++x)
            row[x] = 0xFF000000u | static_cast<uint32_t>(x * 7) << 16 | static_cast<uint32_t>(y * 11) << 8 |
                     static_cast<uint32_t>((x * y) & 0xFF);
    }
    EXPECT_TRUE(LImage::SaveToFile(opaque, (base + L"opaque.svg").c_str()));
    LImageSaveOptions options;
    options.SetDefaults();
    options.pnmFormat = 5;
    EXPECT_TRUE(LImage::SaveToFileWithOptions(opaque, (base + L"opaque.ppm").c_str(), options));

    // Translucent: the alpha of every pixel, as a plain grey map.
    LImage translucent;
    translucent.Create(0, 5, 4);
    std::string alpha = "P2\n5 4\n255\n";
    for (int32_t y = 0; y < 4; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(translucent.GetPixels() +
                                                static_cast<size_t>(y) * translucent.format.stride0);
        for (int32_t x = 0; x < 5; ++x) {
            const uint32_t a = static_cast<uint32_t>(x * 60 + y * 5);
            row[x] = a << 24 | 0x00336699u;
            alpha += std::to_string(a) + (x == 4 ? "\n" : " ");
        }
    }
    EXPECT_TRUE(LImage::SaveToFile(translucent, (base + L"translucent.svg").c_str()));
    FILE* file = _wfopen((base + L"translucent-alpha.pgm").c_str(), L"wb");
    ASSERT_NE(nullptr, file);
    fwrite(alpha.data(), 1, alpha.size(), file);
    fclose(file);
}

} // namespace
