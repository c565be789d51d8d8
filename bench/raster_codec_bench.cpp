// Times the palette generator with the index map, and the PSD and ICO codecs, on a 4000 x 3000
// photo-like picture through the program's dispatch, beside ImageMagick and netpbm timed natively on
// the files this program writes into the current folder:
//   scripts/wine-exec.sh build/x64/bench/raster_codec_bench.exe         (writes the inputs, times ours)
//   time convert raster_codec_bench.ppm -colors 256 +dither png8:/dev/null      (palette peer)
//   time pnmquant 256 raster_codec_bench.ppm > /dev/null                        (palette peer)
//   time convert raster_codec_bench.ppm raster_codec_peer.psd                   (PSD encode peer)
//   time convert 'raster_codec_bench.psd[0]' ppm:/dev/null                      (PSD decode peer)
//   time convert raster_codec_bench.ppm -define icon:auto-resize=16,32,48 raster_codec_peer.ico
//   time convert raster_codec_bench.ico ppm:/dev/null                           (ICO decode peer)
//   then again with --palette-peer-ms=T --psd-encode-peer-ms=T --psd-decode-peer-ms=T
//   --ico-encode-peer-ms=T --ico-decode-peer-ms=T (the best peer's time) for the ratios (peer / ours:
//   above 1 is faster than the peer).
#include "BenchHarness.h"

#include "codecs/ImageCodecs.h"
#include "codecs/ImageFileCodecs.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/PaletteGeneration.h"
#include "ui/graphics/ImageDrawingScaler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

// Smooth gradients with a little grain, 32 bits with opaque alpha.
void MakePhoto(LImage& image)
{
    image.Create(kPixelFormatBGRA32, kWidth, kHeight);
    if (!image.IsValid())
        return;
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = image.GetPixels() + static_cast<size_t>(y) * image.rowStride0;
        for (int32_t x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int32_t grain = static_cast<int32_t>((noise >> 16) & 7);
            row[4 * x] = static_cast<uint8_t>((x * 255 / kWidth + grain) & 0xFF);
            row[4 * x + 1] = static_cast<uint8_t>((y * 255 / kHeight + grain) & 0xFF);
            row[4 * x + 2] = static_cast<uint8_t>(((x + y) / 40 + grain) & 0xFF);
            row[4 * x + 3] = 255;
        }
    }
}

bool Encode(LImage& image, int32_t code, LBuffer& buffer)
{
    LNullTaskContext task;
    LImageSaveOptions options;
    options.SetDefaults();
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    stream->Attach(buffer);
    ImageEncodeRequest request;
    request.InitMemory(&image, code, &options, stream);
    const int result = EncodeImageStream(&task, request);
    stream->Release();
    return result == kTaskDone;
}

bool Decode(const LBuffer& bytes, int32_t code, LImage& target)
{
    LNullTaskContext task;
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(bytes.data, bytes.size);
    ImageDecodeRequest request;
    request.InitMemory(stream, code, &target);
    const int result = DecodeImageStream(&task, request);
    stream->Release();
    return result == kTaskDone;
}

void WritePpm(LImage& image, const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    uint8_t* row = static_cast<uint8_t*>(std::malloc(3 * kWidth));
    for (int32_t y = 0; y < kHeight && row; ++y) {
        const uint8_t* in = image.GetPixels() + static_cast<size_t>(y) * image.rowStride0;
        for (int32_t x = 0; x < kWidth; ++x) {
            row[3 * x] = in[4 * x + 2];
            row[3 * x + 1] = in[4 * x + 1];
            row[3 * x + 2] = in[4 * x];
        }
        std::fwrite(row, 1, 3 * kWidth, file);
    }
    std::free(row);
    std::fclose(file);
}

void Line(const char* name, double ms, double peerMs)
{
    std::printf("%-34s %9.1f ms", name, ms);
    if (peerMs > 0)
        std::printf("   peer %9.1f ms   ratio %.2f", peerMs, peerMs / ms);
    std::printf("\n");
    std::fflush(stdout);
}

double Option(int argc, char** argv, const char* name)
{
    const size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, length) == 0)
            return std::atof(argv[i] + length);
    return 0;
}

// One palette of 256 colours and the nearest-colour map, as a GIF-like save would run them.
bool PaletteAndMap(LImage& photo, int32_t method, LImage& indices)
{
    LNullTaskContext task;
    ColourPalette palette;
    PaletteRequest request;
    request.source = &photo;
    request.maximumColours = 256;
    request.method = method;
    request.opaque = 1;
    request.palette = &palette;
    if (GeneratePalette(request, &task) != kTaskDone)
        return false;
    IndexedConversionRequest map{&photo, &palette, &indices, 0};
    return ConvertToIndexed(map, &task) == kTaskDone;
}

} // namespace

int main(int argc, char** argv)
{
    InstallImageFileCodecs();
    InstallImageDrawingScaler();
    LImage photo;
    MakePhoto(photo);
    if (!photo.IsValid()) {
        std::printf("no memory for the image\n");
        return 1;
    }
    WritePpm(photo, "raster_codec_bench.ppm");
    const int repetitions = 3;

    LImage indices;
    const double octreeMs = bench::MedianMs(repetitions, [&] {
        if (!PaletteAndMap(photo, 0, indices))
            std::printf("octree palette failed\n");
    });
    ColourPalette octreePalette;
    const double octreeOnlyMs = bench::MedianMs(repetitions, [&] {
        LNullTaskContext task;
        PaletteRequest request;
        request.source = &photo;
        request.opaque = 1;
        request.palette = &octreePalette;
        GeneratePalette(request, &task);
    });
    const double medianMs = bench::MedianMs(repetitions, [&] {
        if (!PaletteAndMap(photo, kPaletteMedianCut, indices))
            std::printf("median-cut palette failed\n");
    });

    // Encoding as a save runs it, into a file (the peer writes one too), and into memory.
    LImageSaveOptions options;
    options.SetDefaults();
    const double psdSaveMs = bench::MedianMs(repetitions, [&] {
        if (!LImage::SaveToFileWithOptions(photo, L"raster_codec_bench.psd", options))
            std::printf("PSD save failed\n");
    });
    LBuffer psd;
    const double psdEncodeMs = bench::MedianMs(repetitions, [&] {
        if (!Encode(photo, kImageFilePsd, psd))
            std::printf("PSD encode failed\n");
    });
    LImage decoded;
    const double psdDecodeMs = bench::MedianMs(repetitions, [&] {
        if (!Decode(psd, kImageFilePsd, decoded))
            std::printf("PSD decode failed\n");
    });

    const double icoSaveMs = bench::MedianMs(repetitions, [&] {
        if (!LImage::SaveToFileWithOptions(photo, L"raster_codec_bench.ico", options))
            std::printf("ICO save failed\n");
    });
    LBuffer ico;
    const double icoEncodeMs = bench::MedianMs(repetitions, [&] {
        if (!Encode(photo, kImageFileIco, ico))
            std::printf("ICO encode failed\n");
    });
    const double icoDecodeMs = bench::MedianMs(repetitions, [&] {
        if (!Decode(ico, kImageFileIco, decoded))
            std::printf("ICO decode failed\n");
    });

    std::printf("%d x %d, PSD %u bytes, ICO %u bytes (16, 32, 48)\n", kWidth, kHeight, psd.size, ico.size);
    const double palettePeer = Option(argc, argv, "--palette-peer-ms=");
    Line("palette 256 + map, octree", octreeMs, palettePeer);
    Line("palette 256 + map, median cut", medianMs, palettePeer);
    Line("  of which the octree palette", octreeOnlyMs, 0);
    const double psdPeer = Option(argc, argv, "--psd-encode-peer-ms=");
    Line("PSD save to file (layer + merged)", psdSaveMs, psdPeer);
    Line("PSD encode into memory", psdEncodeMs, psdPeer);
    Line("PSD decode", psdDecodeMs, Option(argc, argv, "--psd-decode-peer-ms="));
    const double icoPeer = Option(argc, argv, "--ico-encode-peer-ms=");
    Line("ICO save to file, 16, 32, 48", icoSaveMs, icoPeer);
    Line("ICO encode into memory", icoEncodeMs, icoPeer);
    Line("ICO decode (48 x 48)", icoDecodeMs, Option(argc, argv, "--ico-decode-peer-ms="));
    return 0;
}
