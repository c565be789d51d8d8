// RC4Cipher: an RC4 stream over CryptoAPI, for the standard security handler of PDF files. Every call
// starts the stream afresh from the key.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <cstdint>

class RC4Cipher {
public:
    // Keys RC4 with the first min(length, 16) bytes exactly as given (no salt); no key for null bytes.
    RC4Cipher(const uint8_t* key, uint32_t length);
    ~RC4Cipher();
    RC4Cipher(const RC4Cipher&) = delete;
    RC4Cipher& operator=(const RC4Cipher&) = delete;

    bool HasKey() const { return m_key != 0; }
    // In place. Empty input is ignored (true).
    bool Encrypt(uint8_t* buffer, uint32_t length);
    bool Decrypt(uint8_t* buffer, uint32_t length);

private:
    enum State : uint32_t { kIdle = 0, kEncrypting = 1, kDecrypting = 2 };

    uint32_t m_state = kIdle;
    HCRYPTPROV m_provider = 0;
    HCRYPTKEY m_key = 0;
};
