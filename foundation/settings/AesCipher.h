// AesCipher: AES in CBC mode over CryptoAPI, for the standard security handler of PDF files. Data may
// arrive in pieces of any size: a partial block waits in the pending buffer for the next call. The
// encryptor never pads; the decryptor's final call strips PKCS#5 padding.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <cstdint>

class LBuffer;

class AesCipher {
public:
    // Key length 16, 24 or 32 selects AES-128, -192 or -256; other lengths leave the cipher without a
    // key. The IV is set only when its length equals the block length.
    AesCipher(const uint8_t* key, uint32_t keyLength, const uint8_t* iv, uint32_t ivLength);
    ~AesCipher();
    AesCipher(const AesCipher&) = delete;
    AesCipher& operator=(const AesCipher&) = delete;

    bool HasKey() const { return m_key != 0; }
    uint32_t BlockLength() const { return m_blockLength; }
    uint32_t PendingCount() const { return m_pendingCount; }

    // Replaces output with the whole blocks now available (pending bytes first); the rest waits.
    bool Encrypt(LBuffer& output, const uint8_t* data, uint32_t length);
    // As Encrypt; a final call decrypts everything left and removes the padding (false when what is left
    // is not whole blocks). A final call that is
    // not strict accepts bad padding and keeps the bytes as decrypted.
    bool Decrypt(LBuffer& output, const uint8_t* data, uint32_t length, bool strict, bool final);

private:
    enum State : uint32_t { kIdle = 0, kWorking = 1 };

    // Puts pending bytes and data into output and keeps the last keep bytes of the two as pending.
    bool Gather(LBuffer& output, uint32_t outputSize, const uint8_t* data, uint32_t length, uint32_t keep);

    uint32_t m_state = kIdle;
    HCRYPTPROV m_provider = 0;
    HCRYPTKEY m_key = 0;
    uint32_t m_blockLength = 0;
    uint8_t* m_pending = nullptr;
    uint32_t m_pendingCount = 0;
};
