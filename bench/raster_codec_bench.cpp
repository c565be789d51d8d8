// Times the raster codecs and palettes on generated 4000 x 3000 pictures, beside netpbm and ImageMagick
// timed natively on the files this program leaves in the current folder; their milliseconds are passed
// on the command line. Each line prints our median time, the peer's and peer / ours (above 1: we are
// faster).
//   scripts/wine-exec.sh build/x64/bench/raster_codec_bench.exe             (writes the files)
//
// PNM as P6, PCX, Sun raster, TGA and WBMP, decoded from and encoded into memory (raster_bench.ppm,
// .pcx, .ras, .tga, .wbmp and raster_bench.pbm for the WBMP peer):
//   time ppmtoppm < raster_bench.ppm > /dev/null        --pnm-decode=T --pnm-encode=T
//   time pcxtoppm raster_bench.pcx > /dev/null          --pcx-decode=T
//   time ppmtopcx -24bit raster_bench.ppm > /dev/null   --pcx-encode=T
//   time rasttopnm raster_bench.ras > /dev/null         --ras-decode=T
//   time pnmtorast -standard raster_bench.ppm > /dev/null  --ras-encode=T
//   time tgatoppm raster_bench.tga > /dev/null          --tga-decode=T
//   time ppmtotga -rgb raster_bench.ppm > /dev/null     --tga-encode=T
//   time wbmptopbm raster_bench.wbmp > /dev/null        --wbmp-decode=T
//   time pbmtowbmp raster_bench.pbm > /dev/null         --wbmp-encode=T
// As these peers write to /dev/null, our encoders are timed into a sink that only counts the bytes, and
// decoding reuses one target image: first touching fresh memory costs far more under Wine than natively.
//
// A 256-colour palette with the index map, and PSD and ICO through the program's dispatch, on a
// photo-like picture (raster_codec_bench.ppm, .psd, .ico):
//   time convert raster_codec_bench.ppm -colors 256 +dither png8:/dev/null      (palette peer)
//   time pnmquant 256 raster_codec_bench.ppm > /dev/null                        (palette peer)
//   time convert raster_codec_bench.ppm raster_codec_peer.psd                   (PSD encode peer)
//   time convert 'raster_codec_bench.psd[0]' ppm:/dev/null                      (PSD decode peer)
//   time convert raster_codec_bench.ppm -define icon:auto-resize=16,32,48 raster_codec_peer.ico
//   time convert raster_codec_bench.ico ppm:/dev/null                           (ICO decode peer)
//   with --palette-peer-ms=T --psd-encode-peer-ms=T --psd-decode-peer-ms=T --ico-encode-peer-ms=T
//   --ico-decode-peer-ms=T (the best peer's time).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "BenchHarness.h"
#include "codecs/ImageCodecs.h"
#include "codecs/ImageFileCodecs.h"
#include "codecs/raster/PcxCodec.h"
#include "codecs/raster/PnmCodec.h"
#include "codecs/raster/SunRasterCodec.h"
#include "codecs/raster/TgaCodec.h"
#include "codecs/raster/WbmpCodec.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/PaletteGeneration.h"
#include "graphics/ImageDrawingScaler.h"

namespace {

using Encoder = int (*)(LImage& image, DibSink& sink);

int EncodePnmP6(LImage& image, DibSink& sink)
{
    return EncodePnm(image, PnmEncodeOptions(), sink, nullptr);
}
int EncodePnmP4(LImage& image, DibSink& sink)
{
    PnmEncodeOptions options;
    options.format = 3;
    return EncodePnm(image, options, sink, nullptr);
}
int EncodePcxPlain(LImage& image, DibSink& sink)
{
    return EncodePcx(image, sink, nullptr);
}
int EncodeRas(LImage& image, DibSink& sink)
{
    return EncodeSunRaster(image, sink, nullptr);
}
int EncodeTgaPlain(LImage& image, DibSink& sink)
{
    return EncodeTga(image, sink, nullptr);
}
int EncodeWbmpPlain(LImage& image, DibSink& sink)
{
    return EncodeWbmp(image, sink, nullptr);
}

struct Format {
    const char* name;
    const char* file;
    Encoder encode;
    RasterDecoder decode;
};

// Counts what it is given, like a peer writing to /dev/null.
class CountingSink final : public DibSink {
public:
    bool Write(const void* data, uint32_t count) override
    {
        bench::KeepAlive(data);
        m_position += count;
        return true;
    }
    uint64_t Position() override { return m_position; }
    bool SeekTo(uint64_t position) override
    {
        m_position = position;
        return true;
    }

private:
    uint64_t m_position = 0;
};

bool WriteFile(const char* name, const LBuffer& buffer)
{
    FILE* file = std::fopen(name, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(buffer.data, 1, buffer.size, file) == buffer.size;
    return std::fclose(file) == 0 && written;
}

void PrintLine(const char* what, double ours, const std::map<std::string, double>& peers, const std::string& key)
{
    auto peer = peers.find(key);
    if (peer == peers.end())
        std::printf("%-14s ours %9.1f ms\n", what, ours);
    else
        std::printf("%-14s ours %9.1f ms   netpbm %9.1f ms   peer / ours %5.2f\n", what, ours, peer->second,
                    peer->second / ours);
    std::fflush(stdout);
}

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

bool EncodeThroughDispatch(LImage& image, int32_t code, LBuffer& buffer)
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

bool DecodeThroughDispatch(const LBuffer& bytes, int32_t code, LImage& target)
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

double Peer(const std::map<std::string, double>& peers, const char* key)
{
    auto peer = peers.find(key);
    return peer == peers.end() ? 0 : peer->second;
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
    std::map<std::string, double> peers;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* equals = std::strchr(arg, '=');
        if (std::strncmp(arg, "--", 2) == 0 && equals)
            peers[std::string(arg + 2, equals)] = std::atof(equals + 1);
    }
    const int32_t width = 4000;
    const int32_t height = 3000;
    LImage image;
    image.Create(1, width, height);
    if (!image.IsValid())
        return 1;
    uint32_t noise = 12345;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.GetPixels() + int64_t(y) * image.rowStride0;
        for (int32_t x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            row[x * 3] = uint8_t(x / 16 + (noise >> 28));
            row[x * 3 + 1] = uint8_t(y / 12);
            row[x * 3 + 2] = uint8_t((x + y) / 28 + (noise >> 29));
        }
    }
    const Format formats[] = {
            {"pnm", "raster_bench.ppm", &EncodePnmP6, &DecodePnm},
            {"pcx", "raster_bench.pcx", &EncodePcxPlain, &DecodePcx},
            {"ras", "raster_bench.ras", &EncodeRas, &DecodeSunRaster},
            {"tga", "raster_bench.tga", &EncodeTgaPlain, &DecodeTga},
            {"wbmp", "raster_bench.wbmp", &EncodeWbmpPlain, &DecodeWbmp},
    };
    int failures = 0;
    for (const Format& format : formats) {
        LBuffer buffer;
        {
            LMemoryWriteStream stream;
            stream.Attach(buffer);
            DibMemorySink sink(stream);
            failures += format.encode(image, sink) != 0;
        }
        const double encodeMs = bench::MedianMs(3, [&] {
            CountingSink sink;
            failures += format.encode(image, sink) != 0;
        });
        LImage decoded;
        const double decodeMs = bench::MedianMs(3, [&] {
            LMemoryReadStream stream;
            stream.SetMemory(buffer.data, buffer.size);
            DibMemorySource source(stream);
            int32_t bits = 0;
            failures += format.decode(source, decoded, bits, nullptr) != 0;
        });
        PrintLine((std::string(format.name) + " decode").c_str(), decodeMs, peers,
                  std::string(format.name) + "-decode");
        PrintLine((std::string(format.name) + " encode").c_str(), encodeMs, peers,
                  std::string(format.name) + "-encode");
        failures += !WriteFile(format.file, buffer);
    }
    // The WBMP peer reads a PBM of the same picture.
    LBuffer pbm;
    LMemoryWriteStream stream;
    stream.Attach(pbm);
    DibMemorySink sink(stream);
    failures += EncodePnmP4(image, sink) != 0;
    failures += !WriteFile("raster_bench.pbm", pbm);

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
        if (!PaletteAndMap(photo, 0, indices)) {
            std::printf("octree palette failed\n");
            ++failures;
        }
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
        if (!PaletteAndMap(photo, kPaletteMedianCut, indices)) {
            std::printf("median-cut palette failed\n");
            ++failures;
        }
    });

    // Encoding as a save runs it, into a file (the peer writes one too), and into memory.
    LImageSaveOptions options;
    options.SetDefaults();
    const double psdSaveMs = bench::MedianMs(repetitions, [&] {
        if (!LImage::SaveToFileWithOptions(photo, L"raster_codec_bench.psd", options)) {
            std::printf("PSD save failed\n");
            ++failures;
        }
    });
    LBuffer psd;
    const double psdEncodeMs = bench::MedianMs(repetitions, [&] {
        if (!EncodeThroughDispatch(photo, kImageFilePsd, psd)) {
            std::printf("PSD encode failed\n");
            ++failures;
        }
    });
    LImage decoded;
    const double psdDecodeMs = bench::MedianMs(repetitions, [&] {
        if (!DecodeThroughDispatch(psd, kImageFilePsd, decoded)) {
            std::printf("PSD decode failed\n");
            ++failures;
        }
    });

    const double icoSaveMs = bench::MedianMs(repetitions, [&] {
        if (!LImage::SaveToFileWithOptions(photo, L"raster_codec_bench.ico", options)) {
            std::printf("ICO save failed\n");
            ++failures;
        }
    });
    LBuffer ico;
    const double icoEncodeMs = bench::MedianMs(repetitions, [&] {
        if (!EncodeThroughDispatch(photo, kImageFileIco, ico)) {
            std::printf("ICO encode failed\n");
            ++failures;
        }
    });
    const double icoDecodeMs = bench::MedianMs(repetitions, [&] {
        if (!DecodeThroughDispatch(ico, kImageFileIco, decoded)) {
            std::printf("ICO decode failed\n");
            ++failures;
        }
    });

    std::printf("%d x %d, PSD %u bytes, ICO %u bytes (16, 32, 48)\n", kWidth, kHeight, psd.size, ico.size);
    const double palettePeer = Peer(peers, "palette-peer-ms");
    Line("palette 256 + map, octree", octreeMs, palettePeer);
    Line("palette 256 + map, median cut", medianMs, palettePeer);
    Line("  of which the octree palette", octreeOnlyMs, 0);
    const double psdPeer = Peer(peers, "psd-encode-peer-ms");
    Line("PSD save to file (layer + merged)", psdSaveMs, psdPeer);
    Line("PSD encode into memory", psdEncodeMs, psdPeer);
    Line("PSD decode", psdDecodeMs, Peer(peers, "psd-decode-peer-ms"));
    const double icoPeer = Peer(peers, "ico-encode-peer-ms");
    Line("ICO save to file, 16, 32, 48", icoSaveMs, icoPeer);
    Line("ICO encode into memory", icoEncodeMs, icoPeer);
    Line("ICO decode (48 x 48)", icoDecodeMs, Peer(peers, "ico-decode-peer-ms"));
    std::printf("failures: %d\n", failures);
    return failures ? 1 : 0;
}
