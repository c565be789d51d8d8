// Decoding and encoding a 6000 x 4000 24-bit BMP, from and to a file and memory. The file is left
// at the path given (default: bmp_bench.bmp in the temp folder) so that netpbm's tools can be
// timed natively on the same bytes (best of three) and their times passed in:
//   scripts/wine-exec.sh build/x64/bench/bmp_bench.exe Z:\tmp\big.bmp
//   time bmptopnm /tmp/big.bmp > /tmp/big.ppm     (decode peer: --decode-peer-ms=T)
//   time ppmtobmp /tmp/big.ppm > /tmp/peer.bmp    (encode peer: --encode-peer-ms=T)
//   scripts/wine-exec.sh build/x64/bench/bmp_bench.exe Z:\tmp\big.bmp --decode-peer-ms=T --encode-peer-ms=T
// The file lines then show the peer's time and peer / ours. A 640 x 480 file of the 32-bit choice
// is left beside the picture (<path>.argb.bmp).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "BenchHarness.h"
#include "codecs/BmpCodec.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "imaging/LImage.h"

namespace {

// Times `body` (median of five) and prints its line: name, time, throughput and, when known, the peer's time.
void Measure(const char* name, double bytes, const char* peerName, double peerMs, const std::function<void()>& body)
{
    const double ms = bench::MedianMs(5, body);
    std::printf("%-40s %10.3f ms  %9.1f MB/s", name, ms, bytes / (ms * 1000.0));
    bench::EndLineWithPeer(peerName, peerMs, ms);
}

// The first argument that is not an option, or null.
const char* PathArgument(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--", 2) != 0)
            return argv[i];
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    std::wstring path;
    if (const char* given = PathArgument(argc, argv)) {
        wchar_t wide[MAX_PATH] = {};
        MultiByteToWideChar(CP_ACP, 0, given, -1, wide, MAX_PATH);
        path = wide;
    } else {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        path = std::wstring(folder) + L"bmp_bench.bmp";
    }
    const int32_t width = 6000;
    const int32_t height = 4000;
    LImage image;
    image.Create(1, width, height);
    if (!image.IsValid())
        return 1;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.GetPixels() + int64_t(y) * image.rowStride0;
        for (int32_t x = 0; x < width; ++x) {
            row[x * 3] = uint8_t(x);
            row[x * 3 + 1] = uint8_t(y);
            row[x * 3 + 2] = uint8_t(x ^ y);
        }
    }
    const double bytes = double(width) * height * 3;
    BmpEncodeOptions options;
    int failures = 0;

    Measure("encode to file", bytes, "ppmtobmp", bench::Option(argc, argv, "--encode-peer-ms"), [&] {
        HANDLE file =
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        LFileWriteStream stream;
        stream.Attach(file);
        failures += EncodeBmp(image, options, stream, nullptr) != 0;
    });
    Measure("decode from file", bytes, "bmptopnm", bench::Option(argc, argv, "--decode-peer-ms"), [&] {
        LFileReadStream stream;
        LImage decoded;
        int32_t bits = 0;
        failures += !stream.Open(path.c_str()) || DecodeBmp(stream, decoded, bits, nullptr) != 0;
    });

    LBuffer buffer;
    bench::Report("encode to memory", 5, bytes, [&] {
        LMemoryWriteStream stream;
        stream.Attach(buffer);
        failures += EncodeBmp(image, options, stream, nullptr) != 0;
    });
    bench::Report("decode from memory", 5, bytes, [&] {
        LMemoryReadStream stream;
        stream.SetMemory(buffer.data, buffer.size);
        LImage decoded;
        int32_t bits = 0;
        failures += DecodeBmp(stream, decoded, bits, nullptr) != 0;
    });
    // The 32-bit choice too, for the peers' reading of the long header.
    LImage alpha;
    alpha.Create(0, 640, 480);
    alpha.Fill(0x80336699u);
    std::wstring alphaPath = path + L".argb.bmp";
    HANDLE file =
            CreateFileW(alphaPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    LFileWriteStream stream;
    stream.Attach(file);
    options.choice = 2;
    failures += EncodeBmp(alpha, options, stream, nullptr) != 0;
    std::printf("failures: %d\n", failures);
    return failures ? 1 : 0;
}
