// Decoding and encoding a generated 4000 x 3000 picture in each format of codecs/raster (PNM as P6,
// PCX, Sun raster, TGA, WBMP) from and into memory. The encoded files are left in the current folder
// (raster_bench.ppm, .pcx, .ras, .tga, .wbmp and raster_bench.pbm for the WBMP peer) so that netpbm's
// tools can be timed natively on the same bytes and their milliseconds passed on the command line:
//   scripts/wine-exec.sh build/x64/bench/raster_codec_bench.exe             (writes the files)
//   time ppmtoppm < raster_bench.ppm > /dev/null        --pnm-decode=T --pnm-encode=T
//   time pcxtoppm raster_bench.pcx > /dev/null          --pcx-decode=T
//   time ppmtopcx -24bit raster_bench.ppm > /dev/null   --pcx-encode=T
//   time rasttopnm raster_bench.ras > /dev/null         --ras-decode=T
//   time pnmtorast -standard raster_bench.ppm > /dev/null  --ras-encode=T
//   time tgatoppm raster_bench.tga > /dev/null          --tga-decode=T
//   time ppmtotga -rgb raster_bench.ppm > /dev/null     --tga-encode=T
//   time wbmptopbm raster_bench.wbmp > /dev/null        --wbmp-decode=T
//   time pbmtowbmp raster_bench.pbm > /dev/null         --wbmp-encode=T
// Each line prints our median time, the peer's and peer / ours (above 1: we are faster). As the peers
// write to /dev/null, our encoders are timed into a sink that only counts the bytes, and decoding
// reuses one target image: first touching fresh memory costs far more under Wine than natively.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "BenchHarness.h"
#include "codecs/raster/PcxCodec.h"
#include "codecs/raster/PnmCodec.h"
#include "codecs/raster/SunRasterCodec.h"
#include "codecs/raster/TgaCodec.h"
#include "codecs/raster/WbmpCodec.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "imaging/LImage.h"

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
    std::printf("failures: %d\n", failures);
    return failures ? 1 : 0;
}
