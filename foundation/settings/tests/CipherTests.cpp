#include "foundation/settings/AesCipher.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/settings/RC4Cipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Hex(const char* text)
{
    std::vector<uint8_t> bytes;
    for (; text[0] && text[1]; text += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(text, 2), nullptr, 16)));
    return bytes;
}

std::vector<uint8_t> Bytes(const LBuffer& buffer)
{
    return std::vector<uint8_t>(buffer.data, buffer.data + buffer.size);
}

std::vector<uint8_t> Text(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

} // namespace

TEST(RC4Cipher, PublishedVectors)
{
    const struct {
        std::vector<uint8_t> key;
        std::vector<uint8_t> plain;
        std::vector<uint8_t> cipher;
    } cases[] = {
            {Text("Secret"), Text("Attack at dawn"), Hex("45A01F645FC35B383552544B9BF5")},
            // 40-bit key as the PDF security handler uses it: the key stream's first 16 bytes.
            {Hex("0102030405"), std::vector<uint8_t>(16, 0), Hex("b2396305f03dc027ccc3524a0a1118a8")},
            {Hex("0102030405060708090a0b0c0d0e0f10"), std::vector<uint8_t>(16, 0),
             Hex("9ac7cc9a609d1ef7b2932899cde41b97")},
    };
    for (const auto& c : cases) {
        RC4Cipher cipher(c.key.data(), static_cast<uint32_t>(c.key.size()));
        ASSERT_TRUE(cipher.HasKey());
        std::vector<uint8_t> buffer = c.plain;
        ASSERT_TRUE(cipher.Encrypt(buffer.data(), static_cast<uint32_t>(buffer.size())));
        EXPECT_EQ(c.cipher, buffer);
        // Every call starts afresh from the key, so decrypting twice works on separate buffers.
        std::vector<uint8_t> second = c.cipher;
        ASSERT_TRUE(cipher.Decrypt(buffer.data(), static_cast<uint32_t>(buffer.size())));
        ASSERT_TRUE(cipher.Decrypt(second.data(), static_cast<uint32_t>(second.size())));
        EXPECT_EQ(c.plain, buffer);
        EXPECT_EQ(c.plain, second);
    }
    // The providers take no RC4 key below 40 bits.
    EXPECT_FALSE(RC4Cipher(reinterpret_cast<const uint8_t*>("Key"), 3).HasKey());
    RC4Cipher none(nullptr, 5);
    uint8_t byte = 1;
    EXPECT_FALSE(none.HasKey());
    EXPECT_FALSE(none.Encrypt(&byte, 1));
}

TEST(AesCipher, PublishedVectorsInOneCall)
{
    const struct {
        const char* key;
        const char* iv;
        const char* plain;
        const char* cipher;
    } cases[] = {
            // FIPS-197 appendix C, as the first CBC block under a zero IV.
            {"000102030405060708090a0b0c0d0e0f", "00000000000000000000000000000000", "00112233445566778899aabbccddeeff",
             "69c4e0d86a7b0430d8cdb78070b4c55a"},
            {"000102030405060708090a0b0c0d0e0f1011121314151617", "00000000000000000000000000000000",
             "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
            {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00000000000000000000000000000000",
             "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
            // SP 800-38A F.2.1, CBC-AES128, two blocks.
            {"2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f",
             "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
             "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
    };
    for (const auto& c : cases) {
        const auto key = Hex(c.key), iv = Hex(c.iv), plain = Hex(c.plain), expected = Hex(c.cipher);
        AesCipher encryptor(key.data(), static_cast<uint32_t>(key.size()), iv.data(), 16);
        ASSERT_TRUE(encryptor.HasKey()) << c.key;
        EXPECT_EQ(16u, encryptor.BlockLength());
        LBuffer out;
        ASSERT_TRUE(encryptor.Encrypt(out, plain.data(), static_cast<uint32_t>(plain.size())));
        EXPECT_EQ(expected, Bytes(out)) << c.key;

        AesCipher decryptor(key.data(), static_cast<uint32_t>(key.size()), iv.data(), 16);
        ASSERT_TRUE(decryptor.Decrypt(out, expected.data(), static_cast<uint32_t>(expected.size()), true, false));
        EXPECT_EQ(plain, Bytes(out)) << c.key;
    }
    const auto key = Hex("000102030405060708090a0b0c0d0e0f");
    EXPECT_FALSE(AesCipher(key.data(), 15, nullptr, 0).HasKey());
}

TEST(AesCipher, PartialBlocksWaitForTheNextCall)
{
    const auto key = Hex("2b7e151628aed2a6abf7158809cf4f3c"), iv = Hex("000102030405060708090a0b0c0d0e0f");
    const auto plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const auto expected = Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    AesCipher cipher(key.data(), 16, iv.data(), 16);
    LBuffer out;
    ASSERT_TRUE(cipher.Encrypt(out, plain.data(), 3)); // less than a block: nothing yet
    EXPECT_EQ(0u, out.size);
    EXPECT_EQ(3u, cipher.PendingCount());
    ASSERT_TRUE(cipher.Encrypt(out, plain.data() + 3, 17)); // 20 bytes: one block out, 4 wait
    EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.begin() + 16), Bytes(out));
    EXPECT_EQ(4u, cipher.PendingCount());
    ASSERT_TRUE(cipher.Encrypt(out, plain.data() + 20, 12));
    EXPECT_EQ(std::vector<uint8_t>(expected.begin() + 16, expected.end()), Bytes(out));
    EXPECT_EQ(0u, cipher.PendingCount());
}

TEST(AesCipher, FinalDecryptRemovesPaddingAndStrictRefusesBadPadding)
{
    const auto key = Hex("000102030405060708090a0b0c0d0e0f"), iv = Hex("0f0e0d0c0b0a09080706050403020100");
    // "Attack at dawn" (14 bytes) padded with two bytes of 2.
    std::vector<uint8_t> padded = Text("Attack at dawn");
    padded.push_back(2);
    padded.push_back(2);
    LBuffer sealed;
    {
        AesCipher encryptor(key.data(), 16, iv.data(), 16);
        ASSERT_TRUE(encryptor.Encrypt(sealed, padded.data(), 16));
    }
    const std::vector<uint8_t> message = Bytes(sealed);
    {
        AesCipher decryptor(key.data(), 16, iv.data(), 16);
        LBuffer out;
        ASSERT_TRUE(decryptor.Decrypt(out, message.data(), 5, true, false));
        EXPECT_EQ(0u, out.size);
        ASSERT_TRUE(decryptor.Decrypt(out, message.data() + 5, 11, true, true));
        EXPECT_EQ(Text("Attack at dawn"), Bytes(out));
    }
    // A last block whose padding is wrong: strict fails, lenient keeps the bytes as decrypted.
    padded[15] = 7;
    LBuffer wrong;
    {
        AesCipher encryptor(key.data(), 16, iv.data(), 16);
        ASSERT_TRUE(encryptor.Encrypt(wrong, padded.data(), 16));
    }
    const std::vector<uint8_t> bad = Bytes(wrong);
    LBuffer out;
    AesCipher strict(key.data(), 16, iv.data(), 16);
    EXPECT_FALSE(strict.Decrypt(out, bad.data(), 16, true, true));
    AesCipher lenient(key.data(), 16, iv.data(), 16);
    ASSERT_TRUE(lenient.Decrypt(out, bad.data(), 16, false, true));
    ASSERT_EQ(16u, out.size);
    EXPECT_EQ(0, std::memcmp(out.data, padded.data(), 16));
    // Cipher text that is not whole blocks is refused at the final call, even when lenient.
    AesCipher partial(key.data(), 16, iv.data(), 16);
    EXPECT_FALSE(partial.Decrypt(out, bad.data(), 13, false, true));
}
