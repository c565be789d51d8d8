#include "foundation/settings/AesCipher.h"

#include "foundation/settings/CryptoProvider.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/memory/LMemory.h"

#include <cstring>

AesCipher::AesCipher(const uint8_t* key, uint32_t keyLength, const uint8_t* iv, uint32_t ivLength)
{
    ALG_ID algorithm;
    switch (keyLength) {
    case 16:
        algorithm = CALG_AES_128;
        break;
    case 24:
        algorithm = CALG_AES_192;
        break;
    case 32:
        algorithm = CALG_AES_256;
        break;
    default:
        return;
    }
    m_provider = AcquireCryptoProvider(nullptr, PROV_RSA_AES);
    if (!m_provider || !key)
        return;
    m_key = ImportRawKey(m_provider, algorithm, key, keyLength, CRYPT_EXPORTABLE);
    if (!m_key)
        return;
    DWORD bits = 0;
    DWORD size = sizeof(bits);
    if (!CryptGetKeyParam(m_key, KP_BLOCKLEN, reinterpret_cast<BYTE*>(&bits), &size, 0) || bits < 8) {
        CryptDestroyKey(m_key);
        m_key = 0;
        return;
    }
    m_blockLength = bits / 8;
    m_pending = static_cast<uint8_t*>(LMalloc(m_blockLength));
    if (!m_pending) {
        CryptDestroyKey(m_key);
        m_key = 0;
        return;
    }
    if (iv && ivLength == m_blockLength)
        CryptSetKeyParam(m_key, KP_IV, iv, 0);
}

AesCipher::~AesCipher()
{
    if (m_key)
        CryptDestroyKey(m_key);
    if (m_provider)
        CryptReleaseContext(m_provider, 0);
    LFree(m_pending);
}

bool AesCipher::Gather(LBuffer& output, uint32_t outputSize, const uint8_t* data, uint32_t length, uint32_t keep)
{
    // The pending bytes and the data form one sequence; its first (pending + length - keep) bytes go
    // to the output and its last keep bytes (fewer than a block) become the new pending bytes.
    const uint32_t total = m_pendingCount + length - keep;
    auto* block = static_cast<uint8_t*>(AllocateChecked(outputSize ? outputSize : 1));
    if (!block)
        return false;
    output.Free();
    output.data = block;
    output.size = outputSize;
    if (total == 0) {
        // Not a whole block yet: everything waits.
        if (length)
            std::memcpy(m_pending + m_pendingCount, data, length);
        m_pendingCount += length;
        return true;
    }
    std::memcpy(block, m_pending, m_pendingCount);
    std::memcpy(block + m_pendingCount, data, total - m_pendingCount);
    std::memcpy(m_pending, data + (length - keep), keep);
    m_pendingCount = keep;
    return true;
}

bool AesCipher::Encrypt(LBuffer& output, const uint8_t* data, uint32_t length)
{
    if (!m_key || (!data && length) || length > UINT32_MAX - 2 * m_blockLength)
        return false;
    const uint32_t keep = (m_pendingCount + length) % m_blockLength;
    const uint32_t total = m_pendingCount + length - keep;
    if (!Gather(output, total + m_blockLength, data, length, keep))
        return false;
    m_state = kWorking;
    DWORD size = total;
    if (total && !CryptEncrypt(m_key, 0, FALSE, 0, output.data, &size, total + m_blockLength))
        return false;
    output.size = total ? size : 0;
    return true;
}

bool AesCipher::Decrypt(LBuffer& output, const uint8_t* data, uint32_t length, bool strict, bool final)
{
    if (!m_key || (!data && length) || length > UINT32_MAX - m_blockLength)
        return false;
    const uint32_t keep = final ? 0 : (m_pendingCount + length) % m_blockLength;
    const uint32_t total = m_pendingCount + length - keep;
    // Cipher text is whole blocks: a final piece that is not is refused (the provider would read past it).
    if (final && total % m_blockLength != 0)
        return false;
    if (!Gather(output, total, data, length, keep))
        return false;
    m_state = kWorking;
    DWORD size = total;
    if (total && !CryptDecrypt(m_key, 0, final, 0, output.data, &size)) {
        if (!final || strict || GetLastError() != static_cast<DWORD>(NTE_BAD_DATA))
            return false;
        size = total;
    }
    output.size = total ? size : 0;
    if (final)
        m_state = kIdle;
    return true;
}
