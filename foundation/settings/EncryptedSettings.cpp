#include "foundation/settings/EncryptedSettings.h"

#include "foundation/memory/LMemory.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "foundation/settings/SettingsCipher.h"
#include "foundation/text/StringConvert.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstring>

namespace {

// The text form keeps at most this many UTF-8 bytes (260 with the terminator).
constexpr uint32_t kTextFormBytes = 259;
// A stored secret larger than this is not taken into memory.
constexpr DWORD kMaxStoredBytes = 1u << 20;

void SecretName(wchar_t* out, const wchar_t* name)
{
    out[0] = L'_';
    CopyToBufferW(out + 1, name, MAX_PATH - 1);
}

// Length of the longest prefix of at most limit bytes that ends on a character boundary.
uint32_t CutUtf8(const char* text, uint32_t length, uint32_t limit)
{
    if (length <= limit)
        return length;
    uint32_t cut = limit;
    while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

bool IsValidUtf8(const uint8_t* bytes, uint32_t length)
{
    return length == 0 || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes),
                                              static_cast<int>(length), nullptr, 0) > 0;
}

bool WriteProtected(const wchar_t* section, const wchar_t* name, const char* utf8, uint32_t length)
{
    DATA_BLOB plain = {length, reinterpret_cast<BYTE*>(const_cast<char*>(utf8))};
    DATA_BLOB sealed = {};
    if (!CryptProtectData(&plain, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &sealed))
        return false;
    wchar_t path[MAX_PATH];
    wchar_t secretName[MAX_PATH];
    FormatSectionKeyPath(path, section);
    SecretName(secretName, name);
    HKEY key = nullptr;
    bool written = false;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
        written = RegSetValueExW(key, secretName, 0, REG_BINARY, sealed.pbData, sealed.cbData) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    LocalFree(sealed.pbData);
    return written;
}

// The decrypted UTF-8 bytes of "_" + name in a block of length + 1 (terminated), or null. upgraded
// tells that the value came from an earlier release and should be stored again.
uint8_t* ReadSecretBytes(const wchar_t* section, const wchar_t* name, uint32_t& length, bool& upgraded)
{
    upgraded = false;
    wchar_t path[MAX_PATH];
    wchar_t secretName[MAX_PATH];
    FormatSectionKeyPath(path, section);
    SecretName(secretName, name);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return nullptr;
    DWORD type = 0;
    DWORD size = 0;
    uint8_t* stored = nullptr;
    if (RegQueryValueExW(key, secretName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY &&
        size > 0 && size <= kMaxStoredBytes) {
        stored = static_cast<uint8_t*>(LMalloc(size + 1));
        if (stored && RegQueryValueExW(key, secretName, nullptr, &type, stored, &size) != ERROR_SUCCESS) {
            LFree(stored);
            stored = nullptr;
        }
    }
    RegCloseKey(key);
    if (!stored)
        return nullptr;

    // Protected values begin with the blob version 1 (RC4 output of earlier releases does so once in
    // four billion). One that cannot be opened is not guessed at.
    DATA_BLOB sealed = {size, stored};
    DATA_BLOB plain = {};
    const bool looksProtected = size > 4 && stored[0] == 1 && stored[1] == 0 && stored[2] == 0 && stored[3] == 0;
    if (looksProtected &&
        CryptUnprotectData(&sealed, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &plain)) {
        LFree(stored);
        auto* text = static_cast<uint8_t*>(LMalloc(plain.cbData + 1));
        if (text) {
            std::memcpy(text, plain.pbData, plain.cbData);
            text[plain.cbData] = 0;
            length = plain.cbData;
        }
        SecureZeroMemory(plain.pbData, plain.cbData);
        LocalFree(plain.pbData);
        return text;
    }
    if (looksProtected) {
        LFree(stored);
        return nullptr;
    }

    // A value of an earlier release; text that does not decode as UTF-8 means a wrong pass phrase.
    if (!DecryptLegacySettingValue(stored, size) || !IsValidUtf8(stored, size)) {
        LFree(stored);
        return nullptr;
    }
    stored[size] = 0;
    length = size;
    upgraded = true;
    return stored;
}

void FreeSecret(uint8_t* bytes, uint32_t length)
{
    if (bytes) {
        SecureZeroMemory(bytes, length);
        LFree(bytes);
    }
}

// Stores a plain value of an earlier release protected and removes the plain copy.
void ProtectPlainValue(const wchar_t* section, const wchar_t* name, const wchar_t* text)
{
    LUtf8Text utf8(text);
    if (WriteProtected(section, name, utf8.text, static_cast<uint32_t>(std::strlen(utf8.text))))
        DeleteSettingValue(section, name);
}

} // namespace

bool WriteEncryptedSettingString(const wchar_t* section, const wchar_t* name, const wchar_t* text)
{
    LUtf8Text utf8(text ? text : L"");
    const uint32_t length = CutUtf8(utf8.text, static_cast<uint32_t>(std::strlen(utf8.text)), kTextFormBytes);
    return WriteProtected(section, name, utf8.text, length);
}

bool WriteEncryptedSettingLString(const wchar_t* section, const wchar_t* name, const LString& text)
{
    LUtf8Text utf8(text);
    return WriteProtected(section, name, utf8.text, static_cast<uint32_t>(std::strlen(utf8.text)));
}

bool ReadEncryptedSettingString(const wchar_t* section, const wchar_t* name, wchar_t* out)
{
    uint32_t length = 0;
    bool upgraded = false;
    uint8_t* bytes = ReadSecretBytes(section, name, length, upgraded);
    if (bytes) {
        if (upgraded)
            WriteProtected(section, name, reinterpret_cast<char*>(bytes), length);
        const uint32_t kept = CutUtf8(reinterpret_cast<char*>(bytes), length, kTextFormBytes);
        bytes[kept] = 0;
        out[0] = 0;
        if (kept)
            Utf8ToWide(reinterpret_cast<char*>(bytes), out, MAX_PATH);
        FreeSecret(bytes, length);
        return true;
    }
    if (!ReadSettingString(section, name, L"", out))
        return false;
    if (out[0])
        ProtectPlainValue(section, name, out);
    return true;
}

bool ReadEncryptedSettingLString(const wchar_t* section, const wchar_t* name, LString& out)
{
    uint32_t length = 0;
    bool upgraded = false;
    uint8_t* bytes = ReadSecretBytes(section, name, length, upgraded);
    if (bytes) {
        bool ok = true;
        if (length == 0)
            out.SetText(L"");
        else
            ok = out.AssignUtf8(reinterpret_cast<char*>(bytes));
        if (ok && upgraded)
            WriteProtected(section, name, reinterpret_cast<char*>(bytes), length);
        FreeSecret(bytes, length);
        return ok;
    }
    out.SetText(L"");
    if (!ReadSettingLString(section, name, out))
        return false;
    if (!out.IsEmpty())
        ProtectPlainValue(section, name, out.Text());
    return true;
}

bool WriteCloudDriveSecret(const wchar_t* name, const LString& text)
{
    return WriteEncryptedSettingLString(L"GoogleDriveAuthCache", name, text);
}

bool ReadCloudDriveSecret(const wchar_t* name, LString& out)
{
    return ReadEncryptedSettingLString(L"GoogleDriveAuthCache", name, out);
}
