#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/LImageSaveOptions.h"

// Writes one file of each format and kind into the folder named by QUORVEL_RASTER_INTEROP_OUT, for
// netpbm's tools to read back (codecs/raster/tests/netpbm-interop.sh, the ctest entry
// codecs_netpbm_interop). Skipped when the variable is not set.

using namespace rastertest;

namespace {

const bool kImageCodecsRasterInterop = RegisterImageCodecsSession();

TEST(RasterInterop, WritesFilesForNetpbm)
{
    const wchar_t* folder = _wgetenv(L"QUORVEL_RASTER_INTEROP_OUT");
    if (!folder || !folder[0])
        GTEST_SKIP() << "QUORVEL_RASTER_INTEROP_OUT is not set";
    const std::wstring base = std::wstring(folder) + L"\\";
    auto save = [&](LImage& image, const wchar_t* name, int32_t pnmFormat = 5) {
        LImageSaveOptions options;
        options.SetDefaults();
        options.pnmFormat = pnmFormat;
        EXPECT_TRUE(LImage::SaveToFileWithOptions(image, (base + name).c_str(), options)) << name;
    };

    LImage colour;
    MakePattern(colour, 1, 45, 17); // several hundred colours
    save(colour, L"ref.ppm");
    const wchar_t* const kinds[] = {L"p1.pbm", L"p2.pgm", L"p3.ppm", L"p4.pbm", L"p5.pgm", L"p6.ppm"};
    for (int32_t format = 0; format < 6; ++format)
        save(colour, kinds[format], format);
    save(colour, L"a.pcx");
    save(colour, L"a.ras");
    save(colour, L"a.tga");

    LImage few;
    few.Create(1, 13, 7);
    few.Fill(0xFF204060u);
    SetPixel(few, 3, 2, 0xFFFF0000u);
    SetPixel(few, 12, 6, 0xFF00FF00u);
    save(few, L"mapped.ppm");
    save(few, L"mapped.tga");

    LImage grey;
    grey.Create(1, 31, 9);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 31; ++x)
            SetPixel(grey, x, y, 0xFF000000u | uint32_t(x * 8 + y) * 0x010101u);
    save(grey, L"grey.pgm", 4);
    save(grey, L"grey.tga");

    LImage bilevel;
    bilevel.Create(1, 21, 5);
    bilevel.Fill(0xFFFFFFFFu);
    for (int32_t x = 0; x < 21; x += 3)
        SetPixel(bilevel, x, x % 5, 0xFF000000u);
    save(bilevel, L"bw.pbm", 3);
    save(bilevel, L"bw.wbmp");
}

} // namespace
