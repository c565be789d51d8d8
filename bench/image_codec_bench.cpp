// Decodes and encodes a 6000 x 4000 photo-like image as JPEG and PNG through the program's dispatch
// (GDI+ underneath), beside ImageMagick timed natively on the same files:
//   scripts/wine-exec.sh build/x64/bench/image_codec_bench.exe            (writes the inputs and times ours)
//   time convert image_codec_bench.jpg ppm:/dev/null                      (JPEG decode peer)
//   time convert image_codec_bench.ppm image_codec_peer.png               (PNG encode peer)
//   time convert image_codec_bench.png ppm:/dev/null                      (PNG decode peer)
//   time convert image_codec_bench.ppm -quality 100 image_codec_peer.jpg  (JPEG encode peer)
//   then again with --jpeg-decode-peer-ms=T --png-encode-peer-ms=T --png-decode-peer-ms=T
//   --jpeg-encode-peer-ms=T to print the ratios (peer time / ours: above 1 is faster than the peer).
#include "BenchHarness.h"

#include "codecs/ImageCodecs.h"
#include "codecs/ImageFileCodecs.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

// Smooth gradients with a little texture, so that both codecs see photo-like data.
void MakePhoto(LImage& image)
{
    image.Create(kPixelFormatBGR24, kWidth, kHeight);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = image.GetPixels() + static_cast<size_t>(y) * image.rowStride0;
        for (int32_t x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int32_t grain = static_cast<int32_t>((noise >> 16) & 7);
            row[3 * x] = static_cast<uint8_t>((x * 255 / kWidth + grain) & 0xFF);
            row[3 * x + 1] = static_cast<uint8_t>((y * 255 / kHeight + grain) & 0xFF);
            row[3 * x + 2] = static_cast<uint8_t>(((x + y) / 40 + grain) & 0xFF);
        }
    }
}

bool Encode(LImage& image, int32_t code, LBuffer& buffer)
{
    LNullTaskContext task;
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    stream->Attach(buffer);
    ImageEncodeRequest request;
    request.InitMemory(&image, code, nullptr, stream);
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

void WriteFile(const char* path, const void* data, size_t size, const char* header = nullptr)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return;
    if (header)
        std::fputs(header, file);
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// The image as binary PPM (R, G, B rows) for the peer's encoders.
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
            row[3 * x] = in[3 * x + 2];
            row[3 * x + 1] = in[3 * x + 1];
            row[3 * x + 2] = in[3 * x];
        }
        std::fwrite(row, 1, 3 * kWidth, file);
    }
    std::free(row);
    std::fclose(file);
}

void Line(const char* name, double ms, double peerMs)
{
    std::printf("%-22s %9.1f ms  %7.1f Mpixel/s", name, ms, kWidth * static_cast<double>(kHeight) / (ms * 1000.0));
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

} // namespace

int main(int argc, char** argv)
{
    InstallImageFileCodecs();
    LImage photo;
    MakePhoto(photo);
    if (!photo.IsValid()) {
        std::printf("no memory for the image\n");
        return 1;
    }
    WritePpm(photo, "image_codec_bench.ppm");
    const int repetitions = 3;

    LBuffer jpeg;
    const double jpegEncodeMs = bench::MedianMs(repetitions, [&] {
        if (!Encode(photo, kImageFileJpeg, jpeg))
            std::printf("JPEG encode failed\n");
    });
    WriteFile("image_codec_bench.jpg", jpeg.data, jpeg.size);
    LBuffer png;
    const double pngEncodeMs = bench::MedianMs(repetitions, [&] {
        if (!Encode(photo, kImageFilePng, png))
            std::printf("PNG encode failed\n");
    });
    WriteFile("image_codec_bench.png", png.data, png.size);

    LImage decoded;
    const double jpegDecodeMs = bench::MedianMs(repetitions, [&] {
        if (!Decode(jpeg, kImageFileJpeg, decoded))
            std::printf("JPEG decode failed\n");
    });
    const double pngDecodeMs = bench::MedianMs(repetitions, [&] {
        if (!Decode(png, kImageFilePng, decoded))
            std::printf("PNG decode failed\n");
    });

    std::printf("%d x %d, JPEG %u bytes (quality 100), PNG %u bytes\n", kWidth, kHeight, jpeg.size, png.size);
    Line("JPEG decode", jpegDecodeMs, Option(argc, argv, "--jpeg-decode-peer-ms="));
    Line("JPEG encode", jpegEncodeMs, Option(argc, argv, "--jpeg-encode-peer-ms="));
    Line("PNG decode", pngDecodeMs, Option(argc, argv, "--png-decode-peer-ms="));
    Line("PNG encode", pngEncodeMs, Option(argc, argv, "--png-encode-peer-ms="));
    return 0;
}
