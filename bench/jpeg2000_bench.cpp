// JPEG 2000 coding of a 4000 x 3000 picture through the "jasper" component of this build (OpenJPEG
// under it), lossless, from and into memory. Writes jp2_bench.ppm (the picture) and jp2_bench.jp2 (our
// file) into the current folder for the peer, OpenJPEG's own tools timed natively on the same files:
//   scripts/wine-exec.sh build/x64/bench/jpeg2000_bench.exe         (writes the files, times ours)
//   time opj_compress -i jp2_bench.ppm -o peer.jp2                  --encode-peer-ms=T
//   time opj_decompress -i jp2_bench.jp2 -o peer.ppm                --decode-peer-ms=T
// Each line prints our median time, the peer's time and peer / ours (above 1: we are faster).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
#include "testsupport/BuiltComponents.h"

namespace {

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

// Smooth gradients with a little noise: about as compressible as a photograph.
void MakePicture(LImage& image)
{
    image.Create(1, kWidth, kHeight);
    uint32_t state = 7;
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = image.GetPixels() + int64_t(y) * image.rowStride0;
        for (int32_t x = 0; x < kWidth; ++x, row += 3) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 29) - 4;
            row[0] = uint8_t((x / 16 + y / 12 + noise) & 255);
            row[1] = uint8_t(((x + y) / 24 + noise) & 255);
            row[2] = uint8_t((y / 12 + (x * x) / 400000 + noise) & 255);
        }
    }
}

bool WritePpm(const char* path, LImage& image)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    std::string row(size_t(kWidth) * 3, '\0');
    bool whole = true;
    for (int32_t y = 0; y < kHeight && whole; ++y) {
        const uint8_t* in = image.GetPixels() + int64_t(y) * image.rowStride0;
        for (int32_t x = 0; x < kWidth; ++x) {
            row[size_t(x) * 3] = char(in[x * 3 + 2]);
            row[size_t(x) * 3 + 1] = char(in[x * 3 + 1]);
            row[size_t(x) * 3 + 2] = char(in[x * 3]);
        }
        whole = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    return std::fclose(file) == 0 && whole;
}

bool WriteBytes(const char* path, const LBuffer& buffer)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool whole = std::fwrite(buffer.data, 1, buffer.size, file) == buffer.size;
    return std::fclose(file) == 0 && whole;
}

int Encode(LImage& image, LBuffer& buffer)
{
    LImageSaveOptions options;
    options.SetDefaults();
    options.jpeg2000Mode = 0;
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    stream->Attach(buffer);
    ImageEncodeRequest request;
    request.InitMemory(&image, kImageFileJpeg2000, &options, stream);
    LNullTaskContext task;
    const int result = EncodeImageStream(&task, request);
    stream->Release();
    return result;
}

int Decode(const LBuffer& buffer, LImage& image)
{
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(buffer.data, buffer.size);
    ImageDecodeRequest request;
    request.InitMemory(stream, kImageFileJpeg2000, &image);
    LNullTaskContext task;
    const int result = DecodeImageStream(&task, request);
    stream->Release();
    return result;
}

void PrintLine(const char* label, double ms, double peerMs)
{
    std::printf("%-8s %d x %d  ours %9.1f ms", label, kWidth, kHeight, ms);
    bench::EndLineWithPeer("peer", peerMs, ms);
}

} // namespace

int main(int argc, char** argv)
{
    InstallImageFileCodecs();
    if (!RegisterBuiltComponent(L"jasper")) {
        std::printf("cannot register the jasper component\n");
        return 1;
    }
    LImage picture;
    MakePicture(picture);
    LBuffer coded;
    if (!WritePpm("jp2_bench.ppm", picture) || Encode(picture, coded) != 0 || !WriteBytes("jp2_bench.jp2", coded)) {
        std::printf("cannot write the files\n");
        return 1;
    }
    std::printf("lossless file: %u bytes (%.2f bits a pixel)\n", unsigned(coded.size),
                coded.size * 8.0 / (double(kWidth) * kHeight));
    const double encodeMs = bench::MedianMs(3, [&] {
        LBuffer buffer;
        Encode(picture, buffer);
    });
    PrintLine("encode", encodeMs, bench::Option(argc, argv, "--encode-peer-ms"));
    const double decodeMs = bench::MedianMs(3, [&] {
        LImage image;
        Decode(coded, image);
    });
    PrintLine("decode", decodeMs, bench::Option(argc, argv, "--decode-peer-ms"));
    return 0;
}
