// The area selection's hot paths on a 4000 x 3000 photograph (a PPM file, argument 1): the magic
// wand's flood fill at tolerance 20 with the trace of its mask, contracting and expanding that
// selection by 5 pixels, and the skew and four-corner distortion of the picture, nearest and bilinear.
// bench/selection-bench.sh times ImageMagick on the same picture and passes its figures in.
#include "BenchHarness.h"

#include "graphics/LGdipPath.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/ImageSkew.h"
#include "tools/selection/SelectionMasks.h"
#include "tools/selection/SelectionWidget.h"

#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A binary PPM (P6, 8-bit) as opaque 32-bit pixels.
bool ReadPpm(const char* path, LImage& picture)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    int width = 0, height = 0, maximum = 0;
    const bool header = std::fscanf(file, "P6 %d %d %d", &width, &height, &maximum) == 3 && std::fgetc(file) != EOF;
    if (!header || width <= 0 || height <= 0 || width > 20000 || height > 20000 || maximum != 255) {
        std::fclose(file);
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    const bool read = std::fread(rgb.data(), 1, rgb.size(), file) == rgb.size();
    std::fclose(file);
    if (!read)
        return false;
    picture.Create(kPixelFormatBGRA32, width, height);
    if (!picture.IsValid())
        return false;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(picture.GetPixels() + static_cast<size_t>(y) * picture.format.stride0);
        const uint8_t* in = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, in += 3)
            row[x] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::printf("usage: selection_bench picture.ppm [--magick-wand-ms=T ...]\n");
        return 1;
    }
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    LImage picture;
    if (!ReadPpm(argv[1], picture)) {
        std::printf("cannot read %s\n", argv[1]);
        return 1;
    }
    const int width = picture.format.width, height = picture.format.height;
    std::printf("picture %d x %d\n", width, height);

    // The wand from the middle of the picture, its mask traced into an outline.
    LGdipPath traced;
    const double wandMs = bench::BestMs(3, [&] {
        LImage mask;
        MakeSelectionMask(mask, width, height);
        WandFloodMask(picture, mask, width / 2, height / 2, 20, nullptr);
        TraceMaskOutline(mask, traced);
    });
    std::printf("%-36s %9.1f ms (%d outline points)", "wand at 20% and its trace", wandMs, traced.PointCount());
    bench::EndLineWithPeer("ImageMagick", bench::Option(argc, argv, "--magick-wand-ms"), wandMs);

    // Contracting and expanding the wand's selection (no canvas: no progress window, no undo step).
    SelectionWidget widget(nullptr);
    widget.SetCanvasSize(width, height);
    const double contractMs = bench::BestMs(
            3, [&] { widget.SetOutline(traced); }, [&] { widget.Contract(5); });
    std::printf("%-36s %9.1f ms", "contract by 5", contractMs);
    bench::EndLineWithPeer("ImageMagick", bench::Option(argc, argv, "--magick-erode-ms"), contractMs);
    const double expandMs = bench::BestMs(
            3, [&] { widget.SetOutline(traced); }, [&] { widget.Expand(5); });
    std::printf("%-36s %9.1f ms", "expand by 5", expandMs);
    bench::EndLineWithPeer("ImageMagick", bench::Option(argc, argv, "--magick-dilate-ms"), expandMs);

    // The top row 400 pixels to the right; the corners pulled in.
    const LPointF corners[4] = {{300, 200},
                                {static_cast<float>(width - 200), 0},
                                {static_cast<float>(width), static_cast<float>(height)},
                                {0, static_cast<float>(height - 300)}};
    const struct {
        const char* name;
        bool bilinear;
        bool skew;
        const char* peer;
    } transforms[] = {{"skew 400, nearest", false, true, "--magick-affine-nearest-ms"},
                      {"skew 400, bilinear", true, true, "--magick-affine-bilinear-ms"},
                      {"distort corners, nearest", false, false, "--magick-perspective-nearest-ms"},
                      {"distort corners, bilinear", true, false, "--magick-perspective-bilinear-ms"}};
    for (const auto& row : transforms) {
        LImage out;
        const double ms = bench::BestMs(3, [&] {
            if (row.skew)
                SkewImage(picture, out, 400.0f, 0.0f, row.bilinear);
            else
                DistortImage(picture, out, row.bilinear, corners);
        });
        std::printf("%-36s %9.1f ms", row.name, ms);
        bench::EndLineWithPeer("ImageMagick", bench::Option(argc, argv, row.peer), ms);
    }
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
