// SHA-1 and HMAC-SHA1 against their published vectors, on both compression paths, and (through
// sha1-interop.sh) against python's hashlib and hmac on a table of generated inputs.
#include "foundation/streams/DigestPaths.h"
#include "foundation/streams/Sha1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Sha1HexOf(const uint8_t digest[20])
{
    std::string hex;
    char pair[3];
    for (int i = 0; i < 20; ++i) {
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// The digest fed in pieces of the given size (0: one call).
std::string Sha1Hex(const void* data, size_t length, size_t piece = 0)
{
    Sha1Context context;
    Sha1Reset(context);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (piece == 0)
        piece = length ? length : 1;
    for (size_t done = 0; done < length; done += piece)
        Sha1Input(context, bytes + done, std::min(piece, length - done));
    uint8_t digest[20];
    if (!Sha1Result(context, digest))
        return "failed";
    return Sha1HexOf(digest);
}

std::string HmacHex(const std::string& key, const std::string& message)
{
    uint8_t digest[20];
    HmacSha1(key.data(), key.size(), message.data(), message.size(), digest);
    return Sha1HexOf(digest);
}

std::vector<uint8_t> GeneratedBytes(size_t count, uint32_t seed)
{
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 23);
    }
    return bytes;
}

class Sha1PathScope {
public:
    explicit Sha1PathScope(bool portable) : m_previous(ForcePortableDigestsForTesting(portable)) {}
    ~Sha1PathScope() { ForcePortableDigestsForTesting(m_previous); }

private:
    bool m_previous;
};

} // namespace

TEST(Sha1, MatchesPublishedVectorsOnBothPaths)
{
    const struct {
        const char* message;
        const char* digest;
    } vectors[] = {
            {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
            {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
            {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
            {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstn"
             "opqrstu",
             "a49b2446a02c645bf419f995b67091253a04a259"},
    };
    const std::string million(1000000, 'a');
    for (bool portable : {true, false}) {
        Sha1PathScope scope(portable);
        for (const auto& v : vectors) {
            EXPECT_EQ(v.digest, Sha1Hex(v.message, std::strlen(v.message))) << v.message << " portable " << portable;
            EXPECT_EQ(v.digest, Sha1Hex(v.message, std::strlen(v.message), 7)) << v.message;
        }
        EXPECT_EQ("34aa973cd4c4daa4f61eeb2bdbad27316534016f", Sha1Hex(million.data(), million.size())) << portable;
        EXPECT_EQ("34aa973cd4c4daa4f61eeb2bdbad27316534016f", Sha1Hex(million.data(), million.size(), 1000));
    }
}

TEST(Sha1, BothPathsAgreeOnEveryShortLengthAndPieceSize)
{
    const std::vector<uint8_t> bytes = GeneratedBytes(400, 99);
    for (size_t length = 0; length <= 300; ++length) {
        std::string portable;
        {
            Sha1PathScope scope(true);
            portable = Sha1Hex(bytes.data() + 1, length);
        }
        Sha1PathScope scope(false);
        EXPECT_EQ(portable, Sha1Hex(bytes.data() + 1, length)) << length;
        EXPECT_EQ(portable, Sha1Hex(bytes.data() + 1, length, 13)) << length;
    }
}

TEST(Sha1, InputAfterTheResultCorruptsTheContext)
{
    Sha1Context context;
    Sha1Reset(context);
    ASSERT_TRUE(Sha1Input(context, "abc", 3));
    uint8_t first[20];
    ASSERT_TRUE(Sha1Result(context, first));
    uint8_t again[20];
    ASSERT_TRUE(Sha1Result(context, again)); // the result may be read twice
    EXPECT_EQ(0, std::memcmp(first, again, 20));

    EXPECT_FALSE(Sha1Input(context, "d", 1));
    EXPECT_TRUE(context.corrupted);
    uint8_t untouched[20];
    std::memset(untouched, 0xEE, sizeof(untouched));
    EXPECT_FALSE(Sha1Result(context, untouched));
    for (uint8_t b : untouched)
        EXPECT_EQ(0xEE, b);
    EXPECT_FALSE(Sha1Input(context, "", 0)); // stays corrupted until reset

    Sha1Reset(context);
    EXPECT_FALSE(Sha1Input(context, nullptr, 4)); // nothing to read: refused, context still usable
    EXPECT_FALSE(context.corrupted);
    EXPECT_TRUE(Sha1Input(context, "abc", 3));
    uint8_t digest[20];
    ASSERT_TRUE(Sha1Result(context, digest));
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", Sha1HexOf(digest));
}

TEST(Sha1, MessageLongerThanTwoToThe64BitsCorrupts)
{
    Sha1Context context;
    Sha1Reset(context);
    // Two blocks below the limit: 2^64 - 1024 bits already counted.
    context.lengthHigh = 0xFFFFFFFFu;
    context.lengthLow = 0xFFFFFC00u;
    const std::string block(64, 'x');
    EXPECT_TRUE(Sha1Input(context, block.data(), block.size()));
    EXPECT_FALSE(Sha1Input(context, block.data(), block.size()));
    EXPECT_TRUE(context.corrupted);
}

TEST(HmacSha1, MatchesRfc2202Cases)
{
    const std::string key20(20, '\x0b');
    const std::string keyAa20(20, '\xaa');
    const std::string dd50(50, '\xdd');
    std::string key25;
    for (int i = 1; i <= 25; ++i)
        key25 += char(i);
    const std::string cd50(50, '\xcd');
    const std::string key0c(20, '\x0c');
    const std::string keyAa80(80, '\xaa');
    const struct {
        std::string key;
        std::string message;
        const char* digest;
    } cases[] = {
            {key20, "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
            {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
            {keyAa20, dd50, "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
            {key25, cd50, "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
            {key0c, "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
            {keyAa80, "Test Using Larger Than Block-Size Key - Hash Key First",
             "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
            {keyAa80, "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
             "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.digest, HmacHex(c.key, c.message)) << c.message;
}

TEST(HmacSha1, SignsEveryByteOfALongMessage)
{
    // A 5,000-byte message: python3 -c "import hmac,hashlib;
    //   print(hmac.new(b'key', bytes(i % 251 for i in range(5000)), hashlib.sha1).hexdigest())"
    std::string message;
    for (int i = 0; i < 5000; ++i)
        message += char(i % 251);
    EXPECT_EQ("20e14a94cb716c3feaa844c6fd5eae34b781050b", HmacHex("key", message));
    // A change past the first 4,032 bytes changes the signature.
    std::string changed = message;
    changed[4500] ^= 1;
    EXPECT_NE(HmacHex("key", message), HmacHex("key", changed));
}

// With QUORVEL_DIGEST_INTEROP_OUT set, writes "sha1-table.txt" for sha1-interop.sh: one line per case,
// "key-hex message-hex sha1-of-message hmac", which python's hashlib and hmac must reproduce.
TEST(Sha1Interop, WritesDigestTable)
{
    const char* out = std::getenv("QUORVEL_DIGEST_INTEROP_OUT");
    if (!out)
        GTEST_SKIP() << "QUORVEL_DIGEST_INTEROP_OUT is not set";
    const size_t messageLengths[] = {0,   1,   3,   55,   56,   63,   64,   65,   119,
                                     120, 127, 128, 1000, 4031, 4032, 4033, 5000, 70000};
    const size_t keyLengths[] = {0, 1, 16, 20, 63, 64, 65, 80, 200};
    FILE* file = std::fopen((std::string(out) + "\\sha1-table.txt").c_str(), "w");
    ASSERT_NE(nullptr, file);
    auto hex = [](const std::vector<uint8_t>& bytes) {
        std::string text = bytes.empty() ? "-" : "";
        char pair[3];
        for (uint8_t b : bytes) {
            std::snprintf(pair, sizeof(pair), "%02x", b);
            text += pair;
        }
        return text;
    };
    uint32_t seed = 1;
    for (size_t messageLength : messageLengths) {
        for (size_t keyLength : keyLengths) {
            const std::vector<uint8_t> message = GeneratedBytes(messageLength, seed++);
            const std::vector<uint8_t> key = GeneratedBytes(keyLength, seed++);
            uint8_t digest[20];
            Sha1Digest(message.data(), message.size(), digest);
            uint8_t mac[20];
            HmacSha1(key.data(), key.size(), message.data(), message.size(), mac);
            std::fprintf(file, "%s %s %s %s\n", hex(key).c_str(), hex(message).c_str(), Sha1HexOf(digest).c_str(),
                         Sha1HexOf(mac).c_str());
        }
    }
    std::fclose(file);
}
