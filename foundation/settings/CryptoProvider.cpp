#include "foundation/settings/CryptoProvider.h"

#include <cstring>

HCRYPTPROV AcquireCryptoProvider(const wchar_t* providerName, DWORD providerType)
{
    HCRYPTPROV provider = 0;
    if (CryptAcquireContextW(&provider, nullptr, providerName, providerType, CRYPT_VERIFYCONTEXT))
        return provider;
    if (CryptAcquireContextW(&provider, nullptr, providerName, providerType, 0))
        return provider;
    if (CryptAcquireContextW(&provider, nullptr, providerName, providerType, CRYPT_NEWKEYSET))
        return provider;
    return 0;
}

HCRYPTKEY ImportRawKey(HCRYPTPROV provider, ALG_ID algorithm, const uint8_t* key, uint32_t length, DWORD flags)
{
    struct {
        BLOBHEADER header;
        DWORD keySize;
        BYTE key[32];
    } blob = {};
    if (!provider || !key || length == 0 || length > sizeof(blob.key))
        return 0;
    blob.header.bType = PLAINTEXTKEYBLOB;
    blob.header.bVersion = CUR_BLOB_VERSION;
    blob.header.reserved = 0;
    blob.header.aiKeyAlg = algorithm;
    blob.keySize = length;
    std::memcpy(blob.key, key, length);
    HCRYPTKEY handle = 0;
    const DWORD blobSize = static_cast<DWORD>(sizeof(BLOBHEADER) + sizeof(DWORD) + length);
    const BOOL imported = CryptImportKey(provider, reinterpret_cast<const BYTE*>(&blob), blobSize, 0, flags, &handle);
    SecureZeroMemory(&blob, sizeof(blob));
    return imported ? handle : 0;
}
