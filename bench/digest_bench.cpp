// Times the digests (CRC-32, MD4, MD5, SHA-1, SHA-256) on each of their paths and the LZW decoder, in MB/s.
//   digest_bench [--crc32=MB/s] [--md5=MB/s] [--sha256=MB/s] [--md4=MB/s] [--sha1=MB/s] [file]
// The options give a peer's speed for the same digest measured natively on the same machine, e.g.
//   openssl speed -bytes 16384 -evp sha256     (and -evp md5, -evp sha1)
//   python3 -m timeit -s "import zlib; b = bytes(64 << 20)" "zlib.crc32(b)"   (64 MB / time)
// and each line then shows the peer's figure and the ratio. Without a file it hashes 64 MB of generated
// bytes, also written to "digest_bench.bin" so that `sha256sum`, `sha1sum` and `md5sum` can be timed on them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "foundation/streams/Crc32.h"
#include "foundation/streams/DigestPaths.h"
#include "foundation/text/LByteString.h"
#include "foundation/streams/Lzw.h"
#include "foundation/streams/Md4.h"
#include "foundation/streams/Md5.h"
#include "foundation/streams/Sha1.h"
#include "foundation/streams/Sha256.h"
#include "testsupport/LzwTestEncoder.h"

namespace {

struct Peer {
    const char* option;
    double megabytesPerSecond = 0;
};

// Times one digest on the portable path, and on the processor's path when it has one; prints MB/s and,
// when the peer's figure is known, that figure and the ratio of the fastest path to it.
void Measure(const char* name, bool hasProcessorPath, double bytes, double peer, const std::function<void()>& body)
{
    for (bool portable : {true, false}) {
        if (!portable && !hasProcessorPath)
            break;
        bool previous = ForcePortableDigestsForTesting(portable);
        char label[64];
        std::snprintf(label, sizeof(label), "%s (%s)", name,
                      hasProcessorPath ? (portable ? "portable" : "processor") : "portable only");
        double ms = bench::MedianMs(5, body);
        ForcePortableDigestsForTesting(previous);
        double rate = bytes / (ms * 1000.0);
        std::printf("%-36s %9.1f MB/s", label, rate);
        bool fastest = !hasProcessorPath || !portable;
        if (peer > 0 && fastest)
            std::printf("   peer %9.1f MB/s   ratio %.2f", peer, rate / peer);
        std::printf("\n");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Peer peers[] = {{"--crc32="}, {"--md4="}, {"--md5="}, {"--sha256="}, {"--sha1="}};
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        bool matched = false;
        for (Peer& peer : peers) {
            size_t length = std::strlen(peer.option);
            if (std::strncmp(argv[i], peer.option, length) == 0) {
                peer.megabytesPerSecond = std::atof(argv[i] + length);
                matched = true;
            }
        }
        if (!matched)
            path = argv[i];
    }

    std::string data;
    if (path) {
        FILE* file = std::fopen(path, "rb");
        if (!file)
            return 1;
        char chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
            data.append(chunk, n);
        std::fclose(file);
    } else {
        data.resize(64u << 20);
        uint32_t seed = 1;
        for (char& c : data) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
        }
        if (FILE* file = std::fopen("digest_bench.bin", "wb")) {
            std::fwrite(data.data(), 1, data.size(), file);
            std::fclose(file);
        }
    }
    double bytes = double(data.size());
    std::printf("%.1f MB; CRC-32 processor path: %s, SHA-256 processor path: %s\n\n", bytes / 1e6,
                Crc32UsesCarrylessMultiply() ? "carry-less multiply" : "none",
                Sha256UsesShaInstructions() ? "SHA instructions" : "none");

    Measure("Crc32", Crc32UsesCarrylessMultiply(), bytes, peers[0].megabytesPerSecond,
            [&] { bench::KeepAlive(Crc32(data.data(), data.size())); });
    Measure("Md4Digest", false, bytes, peers[1].megabytesPerSecond, [&] {
        uint8_t digest[16];
        Md4Digest(data.data(), data.size(), digest);
        bench::KeepAlive(digest);
    });
    Measure("Md5Hex", false, bytes, peers[2].megabytesPerSecond, [&] {
        wchar_t hex[33];
        Md5Hex(hex, data.data(), data.size());
        bench::KeepAlive(hex);
    });
    Measure("Sha256Context", Sha256UsesShaInstructions(), bytes, peers[3].megabytesPerSecond, [&] {
        Sha256Context context;
        context.Update(data.data(), data.size());
        uint32_t words[8];
        context.Final(words);
        bench::KeepAlive(words);
    });

    Measure("Sha1Digest", Sha1UsesShaInstructions(), bytes, peers[4].megabytesPerSecond, [&] {
        uint8_t digest[20];
        Sha1Digest(data.data(), data.size(), digest);
        bench::KeepAlive(digest);
    });

    // LZW: text-like input of 8 MB, as in PDF content streams.
    std::string text;
    uint32_t seed = 7;
    while (text.size() < (8u << 20)) {
        seed = seed * 1103515245u + 12345u;
        static const char* words[] = {"0 0 m ", "12.5 40 l ", "S ", "q ", "Q ", "1 0 0 1 20 30 cm ", "BT ", "ET "};
        text += words[(seed >> 16) % 8];
    }
    std::vector<uint8_t> encoded = EncodeLzw(text, 1);
    std::printf("\nLZW: %.1f MB decode to %.1f MB\n", encoded.size() / 1e6, text.size() / 1e6);
    bench::Report("DecodeLzw (MB/s of output)", 5, double(text.size()), [&] {
        LByteString out;
        DecodeLzw(LzwParams(), nullptr, encoded.data(), encoded.size(), out, nullptr);
        bench::KeepAlive(out.length);
    });
    return 0;
}
