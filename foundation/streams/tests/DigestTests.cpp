// Digests against the published test vectors of their definitions.
#include "foundation/streams/Crc32.h"
#include "foundation/streams/Md4.h"
#include "foundation/streams/Md5.h"
#include "foundation/streams/Sha256.h"
#include "foundation/streams/Sha512.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string HexBytes(const uint8_t* bytes, int count)
{
    std::string hex;
    char pair[3];
    for (int i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof(pair), "%02x", bytes[i]);
        hex += pair;
    }
    return hex;
}

std::string HexWords(const uint32_t words[8])
{
    std::string hex;
    char word[9];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(word, sizeof(word), "%08x", words[i]);
        hex += word;
    }
    return hex;
}

std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

struct DigestVector {
    const char* message;
    const char* digest;
};

// The test suites of RFC 1320 and RFC 1321.
const DigestVector kMd4Vectors[] = {
        {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {"a", "bde52cb31de33e46245e05fbdbd6fb24"},
        {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {"message digest", "d9130a8164549fe818874806e1c7014b"},
        {"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "043f8582f241db351ce627e153e7f0e4"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "e33b4ddc9c38f2199c3e7b164fcc0536"},
};

const DigestVector kMd5Vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
};

// FIPS 180-4 examples plus the lengths around the padding boundary (55 and 56 bytes).
const DigestVector kSha256Vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqr"
         "stu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
};

} // namespace

TEST(Crc32, MatchesPublishedCheckValues)
{
    EXPECT_EQ(0xCBF43926u, Crc32("123456789", 9));
    EXPECT_EQ(0u, Crc32("", 0));
    EXPECT_EQ(0u, Crc32(nullptr, 0));
    // The CRC of a PNG IEND chunk (type bytes only), as found in every PNG file.
    EXPECT_EQ(0xAE426082u, Crc32("IEND", 4));
}

TEST(Md4, MatchesRfc1320Suite)
{
    for (const DigestVector& v : kMd4Vectors) {
        uint8_t digest[16];
        Md4Digest(v.message, std::strlen(v.message), digest);
        EXPECT_EQ(v.digest, HexBytes(digest, 16)) << '"' << v.message << '"';
    }
}

TEST(Md5, MatchesRfc1321SuiteInOneCallAndInPieces)
{
    for (const DigestVector& v : kMd5Vectors) {
        wchar_t hex[33];
        Md5Hex(hex, v.message, std::strlen(v.message));
        EXPECT_EQ(Widen(v.digest), hex) << '"' << v.message << '"';

        // Fed in pieces of 1, 2, 3... bytes, crossing block boundaries at odd places.
        Md5Context context;
        size_t length = std::strlen(v.message), done = 0;
        for (size_t piece = 1; done < length; ++piece) {
            size_t take = piece < length - done ? piece : length - done;
            context.Update(v.message + done, take);
            done += take;
        }
        wchar_t pieces[33];
        context.FinalHex(pieces);
        EXPECT_EQ(Widen(v.digest), pieces) << '"' << v.message << '"';
    }
}

TEST(Md5, NullDataGivesEmptyText)
{
    wchar_t hex[33] = L"unchanged";
    Md5Hex(hex, nullptr, 10);
    EXPECT_STREQ(L"", hex);
}

TEST(Sha256, MatchesFipsExamplesAndPaddingBoundaries)
{
    for (const DigestVector& v : kSha256Vectors) {
        Sha256Context context;
        ASSERT_TRUE(context.Update(v.message, std::strlen(v.message)));
        uint32_t words[8];
        ASSERT_TRUE(context.Final(words));
        EXPECT_EQ(v.digest, HexWords(words)) << '"' << v.message << '"';
    }
    // A million times "a", fed in uneven pieces.
    Sha256Context context;
    std::string block(1001, 'a');
    for (int i = 0; i < 1000; ++i)
        context.Update(block.data(), i % 2 ? 999 : 1001);
    uint32_t words[8];
    ASSERT_TRUE(context.Final(words));
    EXPECT_EQ("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", HexWords(words));

    // 55 and 56 bytes: the length still fits in the last block / needs one more block.
    const char* expected[2] = {"9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318",
                               "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"};
    for (int n = 55; n <= 56; ++n) {
        Sha256Context boundary;
        std::string text(n, 'a');
        boundary.Update(text.data(), text.size());
        ASSERT_TRUE(boundary.Final(words));
        EXPECT_EQ(expected[n - 55], HexWords(words)) << n;
    }
}

TEST(Sha256, UpdateAfterFinalChangesNothing)
{
    Sha256Context context;
    context.Update("abc", 3);
    uint32_t first[8], second[8];
    ASSERT_TRUE(context.Final(first));
    EXPECT_TRUE(context.Update("more", 4));
    ASSERT_TRUE(context.Final(second));
    EXPECT_EQ(HexWords(first), HexWords(second));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", HexWords(second));
}

TEST(Sha512, MatchesFipsExamplesForBothLengths)
{
    struct Case {
        const char* message;
        bool is384;
        const char* digest;
    };
    const std::string twoBlocks =
            "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
            "nopqrstu";
    const Case cases[] = {
            {"abc", false,
             "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423"
             "643ce80e2a9ac94fa54ca49f"},
            {"abc", true,
             "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
            {"", false,
             "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd"
             "47417a81a538327af927da3e"},
            {twoBlocks.c_str(), false,
             "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329ee"
             "b6dd26545e96e55b874be909"},
            {twoBlocks.c_str(), true,
             "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
    };
    for (const Case& c : cases) {
        // Whole, and fed one byte at a time across the block boundary.
        for (int pieces = 0; pieces < 2; ++pieces) {
            Sha512Context context(c.is384);
            const size_t n = std::strlen(c.message);
            if (pieces)
                for (size_t i = 0; i < n; ++i)
                    context.Update(c.message + i, 1);
            else
                context.Update(c.message, n);
            uint8_t out[64];
            context.Final(out);
            EXPECT_EQ(c.digest, HexBytes(out, static_cast<int>(context.DigestLength()))) << c.message;
        }
    }
}
