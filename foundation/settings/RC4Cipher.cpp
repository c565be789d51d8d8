#include "foundation/settings/RC4Cipher.h"

#include "foundation/settings/CryptoProvider.h"

RC4Cipher::RC4Cipher(const uint8_t* key, uint32_t length)
{
    m_provider = AcquireCryptoProvider(MS_ENHANCED_PROV_W, PROV_RSA_FULL);
    if (!m_provider || !key || !length)
        return;
    m_key = ImportRawKey(m_provider, CALG_RC4, key, length < 16 ? length : 16, CRYPT_NO_SALT | CRYPT_EXPORTABLE);
    if (m_key && length < 16) {
        // Some providers still append salt bytes to a short imported key; an empty salt makes sure
        // that RC4 is keyed with exactly the bytes given.
        CRYPT_DATA_BLOB noSalt = {0, nullptr};
        CryptSetKeyParam(m_key, KP_SALT_EX, reinterpret_cast<BYTE*>(&noSalt), 0);
    }
}

RC4Cipher::~RC4Cipher()
{
    if (m_key)
        CryptDestroyKey(m_key);
    if (m_provider)
        CryptReleaseContext(m_provider, 0);
}

bool RC4Cipher::Encrypt(uint8_t* buffer, uint32_t length)
{
    if (!m_key)
        return false;
    if (!buffer || length == 0)
        return true;
    m_state = kEncrypting;
    DWORD size = length;
    if (!CryptEncrypt(m_key, 0, TRUE, 0, buffer, &size, length))
        return false;
    m_state = kIdle;
    return true;
}

bool RC4Cipher::Decrypt(uint8_t* buffer, uint32_t length)
{
    if (!m_key)
        return false;
    if (!buffer || length == 0)
        return true;
    m_state = kDecrypting;
    DWORD size = length;
    const bool ok = CryptDecrypt(m_key, 0, TRUE, 0, buffer, &size);
    m_state = kIdle;
    return ok;
}
