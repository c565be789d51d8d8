// CRC-32 and SHA-256 on each of their paths (processor instructions and portable code), and every
// digest on random data of every short length, at odd addresses and fed in pieces.
#include "foundation/streams/Crc32.h"
#include "foundation/streams/DigestPaths.h"
#include "foundation/streams/Md4.h"
#include "foundation/streams/Md5.h"
#include "foundation/streams/Sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Forces the portable paths (or lets the processor choose) while it lives.
class DigestPathScope {
public:
    explicit DigestPathScope(bool portable) : m_previous(ForcePortableDigestsForTesting(portable)) {}
    ~DigestPathScope() { ForcePortableDigestsForTesting(m_previous); }

private:
    bool m_previous;
};

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed)
{
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        b = uint8_t(seed >> 11);
    }
    return bytes;
}

// The CRC straight from its definition, one bit at a time.
uint32_t BitwiseCrc32(const uint8_t* bytes, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// SHA-256 as hexadecimal, in one call (piece 0) or in pieces of the given size.
std::string Sha256Hex(const uint8_t* bytes, size_t length, size_t piece = 0)
{
    Sha256Context context;
    if (piece == 0)
        piece = length;
    for (size_t done = 0; done < length; done += piece)
        context.Update(bytes + done, std::min(piece, length - done));
    uint32_t words[8];
    if (!context.Final(words))
        return "failed";
    std::string hex;
    char word[9];
    for (uint32_t w : words) {
        std::snprintf(word, sizeof(word), "%08x", w);
        hex += word;
    }
    return hex;
}

std::string Md5Text(const uint8_t* bytes, size_t length, size_t piece = 0)
{
    Md5Context context;
    if (piece == 0)
        piece = length;
    for (size_t done = 0; done < length; done += piece)
        context.Update(bytes + done, std::min(piece, length - done));
    wchar_t hex[33];
    context.FinalHex(hex);
    return std::string(hex, hex + 32);
}

std::string Md4Text(const uint8_t* bytes, size_t length)
{
    uint8_t digest[16];
    Md4Digest(bytes, length, digest);
    std::string hex;
    char pair[3];
    for (uint8_t b : digest) {
        std::snprintf(pair, sizeof(pair), "%02x", b);
        hex += pair;
    }
    return hex;
}

const uint8_t* BytesDigestPath(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

} // namespace

TEST(DigestPaths, PublishedVectorsOnEveryPath)
{
    const std::string million(1000000, 'a');
    struct ShaVector {
        std::string message;
        const char* digest;
    };
    const ShaVector shaVectors[] = {
            {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
            {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
             "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
            {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (bool portable : {true, false}) {
        DigestPathScope scope(portable);
        if (portable) {
            EXPECT_FALSE(Crc32UsesCarrylessMultiply());
            EXPECT_FALSE(Sha256UsesShaInstructions());
        }
        EXPECT_EQ(0xCBF43926u, Crc32("123456789", 9)) << portable;
        EXPECT_EQ(0xDC25BFBCu, Crc32(million.data(), million.size())) << portable;
        for (const ShaVector& v : shaVectors)
            EXPECT_EQ(v.digest, Sha256Hex(BytesDigestPath(v.message), v.message.size()))
                    << portable << " " << v.message.size();
    }
    // The two digests without a processor path, on the long message.
    EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", Md5Text(BytesDigestPath(million), million.size()));
    EXPECT_EQ("bbce80cc6bb65e5c6745e30d4eeca9a4", Md4Text(BytesDigestPath(million), million.size()));
}

TEST(DigestPaths, ProcessorPathsMatchPortableOnRandomData)
{
    const std::vector<uint8_t> data = RandomBytes((5u << 20) + 64, 0x2545F491u);
    // Every length up to 300 at a shifting address, then megabytes at an odd one.
    std::vector<std::pair<size_t, size_t>> cases; // offset, length
    for (size_t length = 0; length <= 300; ++length)
        cases.push_back({length % 17, length});
    cases.push_back({3, (3u << 20) + 1});
    cases.push_back({0, 5u << 20});
    for (auto [offset, length] : cases) {
        const uint8_t* bytes = data.data() + offset;
        uint32_t portableCrc;
        std::string portableSha;
        {
            DigestPathScope scope(true);
            portableCrc = Crc32(bytes, length);
            portableSha = Sha256Hex(bytes, length);
            if (length <= 300) {
                ASSERT_EQ(BitwiseCrc32(bytes, length), portableCrc) << length;
            } else {
                // Pieces of 1000 bytes cross every buffering case of Update.
                ASSERT_EQ(Sha256Hex(bytes, length, 1000), portableSha) << length;
            }
        }
        DigestPathScope scope(false);
        ASSERT_EQ(portableCrc, Crc32(bytes, length)) << "at " << offset << ", " << length << " bytes";
        ASSERT_EQ(portableSha, Sha256Hex(bytes, length)) << "at " << offset << ", " << length << " bytes";
        ASSERT_EQ(portableSha, Sha256Hex(bytes, length, 61)) << "pieces of 61, " << length << " bytes";
    }
}

TEST(DigestPaths, Md5AndMd4AgreeAcrossAddressesAndPieces)
{
    const std::vector<uint8_t> data = RandomBytes((3u << 20) + 16, 0x9E3779B9u);
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= 300; ++length)
        lengths.push_back(length);
    lengths.push_back((3u << 20) + 5);
    for (size_t length : lengths) {
        const std::string md5 = Md5Text(data.data(), length);
        const std::string md4 = Md4Text(data.data(), length);
        // The same bytes copied to an odd address: whole blocks are read in place, unaligned.
        std::vector<uint8_t> shifted(length + 5);
        if (length)
            std::memcpy(shifted.data() + 5, data.data(), length);
        ASSERT_EQ(md5, Md5Text(shifted.data() + 5, length)) << length;
        ASSERT_EQ(md4, Md4Text(shifted.data() + 5, length)) << length;
        ASSERT_EQ(md5, Md5Text(data.data(), length, 7)) << "pieces of 7, " << length;
        ASSERT_EQ(md5, Md5Text(data.data(), length, 64)) << "pieces of 64, " << length;
    }
}
