#include "foundation/settings/SettingsCipher.h"

#include "foundation/settings/LSettings.h"

#include <cstring>

#ifndef QUORVEL_SETTINGS_PASS_PHRASE
#error "The build supplies QUORVEL_SETTINGS_PASS_PHRASE (10 lower-case letters)."
#endif

namespace {

INIT_ONCE cipherOnce = INIT_ONCE_STATIC_INIT;
SettingsCipher cipher = {};
SettingsCipher* cipherResult = nullptr;

// The pass phrase as its ASCII bytes: the setting when it holds 10 lower-case letters, else the
// build's default.
void GetPassPhrase(char out[10])
{
    static const wchar_t defaultPhrase[] = L"" QUORVEL_SETTINGS_PASS_PHRASE;
    static_assert(sizeof(defaultPhrase) / sizeof(wchar_t) == 11, "the pass phrase has 10 letters");
    wchar_t phrase[MAX_PATH];
    ReadSettingString(L"Settings", L"SettingsPassPhrase", defaultPhrase, phrase);
    bool valid = wcslen(phrase) == 10;
    for (int i = 0; valid && i < 10; ++i)
        valid = phrase[i] >= L'a' && phrase[i] <= L'z';
    const wchar_t* use = valid ? phrase : defaultPhrase;
    for (int i = 0; i < 10; ++i)
        out[i] = static_cast<char>(use[i]);
}

BOOL CALLBACK MakeCipher(INIT_ONCE*, void*, void**)
{
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextW(&provider, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
        !CryptAcquireContextW(&provider, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, 0) &&
        !CryptAcquireContextW(&provider, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, CRYPT_NEWKEYSET))
        return TRUE;
    char phrase[10];
    GetPassPhrase(phrase);
    HCRYPTHASH hash = 0;
    HCRYPTKEY key = 0;
    // The base provider derives a 40-bit RC4 key: the first 5 bytes of the MD5 digest followed by
    // 11 zero salt bytes.
    const bool made = CryptCreateHash(provider, CALG_MD5, 0, 0, &hash) &&
                      CryptHashData(hash, reinterpret_cast<const BYTE*>(phrase), 10, 0) &&
                      CryptDeriveKey(provider, CALG_RC4, hash, CRYPT_EXPORTABLE, &key);
    SecureZeroMemory(phrase, sizeof(phrase));
    if (hash)
        CryptDestroyHash(hash);
    if (!made) {
        CryptReleaseContext(provider, 0);
        return TRUE;
    }
    cipher.provider = provider;
    cipher.key = key;
    cipherResult = &cipher;
    return TRUE;
}

bool RunLegacyCipher(uint8_t* bytes, uint32_t length)
{
    SettingsCipher* settingsCipher = GetSettingsCipher();
    if (!settingsCipher)
        return false;
    if (!bytes || length == 0)
        return true;
    // Each value is a fresh stream: work on a copy of the key.
    HCRYPTKEY key = 0;
    if (!CryptDuplicateKey(settingsCipher->key, nullptr, 0, &key))
        return false;
    DWORD size = length;
    const bool ok = CryptDecrypt(key, 0, TRUE, 0, bytes, &size);
    CryptDestroyKey(key);
    return ok && size == length;
}

} // namespace

SettingsCipher* GetSettingsCipher()
{
    InitOnceExecuteOnce(&cipherOnce, MakeCipher, nullptr, nullptr);
    return cipherResult;
}

bool DecryptLegacySettingValue(uint8_t* bytes, uint32_t length)
{
    return RunLegacyCipher(bytes, length);
}
