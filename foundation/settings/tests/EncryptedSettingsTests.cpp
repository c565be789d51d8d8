#include "testsupport/SettingsTestRoot.h"

#include <wincrypt.h>

#include "foundation/settings/EncryptedSettings.h"
#include "foundation/text/LString.h"
#include "foundation/streams/Md5.h"
#include "foundation/settings/RC4Cipher.h"
#include "foundation/settings/SettingsCipher.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const wchar_t kSection[] = L"Mail";

class EncryptedSettings : public SettingsTestRoot {
protected:
    std::vector<uint8_t> StoredBytes(const wchar_t* section, const wchar_t* name)
    {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return {};
        std::vector<uint8_t> bytes(4096);
        DWORD size = static_cast<DWORD>(bytes.size());
        DWORD type = 0;
        const LONG result = RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
        RegCloseKey(key);
        if (result != ERROR_SUCCESS || type != REG_BINARY)
            return {};
        bytes.resize(size);
        return bytes;
    }

    // The stored bytes open with the platform's data protection of the current user.
    static bool IsProtectedBlob(const std::vector<uint8_t>& bytes)
    {
        DATA_BLOB sealed = {static_cast<DWORD>(bytes.size()), const_cast<BYTE*>(bytes.data())};
        DATA_BLOB plain = {};
        if (bytes.empty() || !CryptUnprotectData(&sealed, nullptr, nullptr, nullptr, nullptr, 0, &plain))
            return false;
        LocalFree(plain.pbData);
        return true;
    }

    static bool Contains(const std::vector<uint8_t>& bytes, const char* text)
    {
        return std::search(bytes.begin(), bytes.end(), text, text + std::strlen(text)) != bytes.end();
    }
};

} // namespace

TEST_F(EncryptedSettings, SecretsAreStoredProtectedAndReadBack)
{
    ASSERT_TRUE(WriteEncryptedSettingString(kSection, L"Password", L"hunter2 \u00fcber"));
    const std::vector<uint8_t> stored = StoredBytes(kSection, L"_Password");
    EXPECT_TRUE(IsProtectedBlob(stored));
    EXPECT_FALSE(Contains(stored, "hunter2"));
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, kSection, L"Password")); // never in the clear
    wchar_t text[MAX_PATH];
    ASSERT_TRUE(ReadEncryptedSettingString(kSection, L"Password", text));
    EXPECT_STREQ(L"hunter2 \u00fcber", text);

    LString token(L"ya29.token");
    ASSERT_TRUE(WriteCloudDriveSecret(L"RefreshToken", token));
    EXPECT_TRUE(IsProtectedBlob(StoredBytes(L"GoogleDriveAuthCache", L"_RefreshToken")));
    LString back;
    ASSERT_TRUE(ReadCloudDriveSecret(L"RefreshToken", back));
    EXPECT_STREQ(L"ya29.token", back.Text());

    // Deleting through the plain name removes the secret.
    ASSERT_TRUE(DeleteSettingValue(kSection, L"Password"));
    EXPECT_FALSE(ReadEncryptedSettingString(kSection, L"Password", text));
    EXPECT_STREQ(L"", text);
}

TEST_F(EncryptedSettings, TheTextFormKeeps259BytesTheLStringFormEverything)
{
    const std::wstring long300(300, L'k');
    ASSERT_TRUE(WriteEncryptedSettingString(kSection, L"Short", long300.c_str()));
    wchar_t text[MAX_PATH];
    ASSERT_TRUE(ReadEncryptedSettingString(kSection, L"Short", text));
    EXPECT_EQ(std::wstring(259, L'k'), text);

    // A two-byte character that would straddle the limit is left out whole.
    const std::wstring straddling = std::wstring(258, L'k') + L"\u00e9";
    ASSERT_TRUE(WriteEncryptedSettingString(kSection, L"Cut", straddling.c_str()));
    ASSERT_TRUE(ReadEncryptedSettingString(kSection, L"Cut", text));
    EXPECT_EQ(std::wstring(258, L'k'), text);

    LString whole(long300.c_str());
    ASSERT_TRUE(WriteEncryptedSettingLString(kSection, L"Long", whole));
    LString back;
    ASSERT_TRUE(ReadEncryptedSettingLString(kSection, L"Long", back));
    EXPECT_EQ(long300, back.Text());
}

TEST_F(EncryptedSettings, ValuesOfEarlierReleasesAreReadAndStoredAgainProtected)
{
    // Earlier releases: RC4 keyed with the first 5 bytes of MD5(pass phrase) and 11 zero salt bytes.
    const char phrase[] = QUORVEL_SETTINGS_PASS_PHRASE;
    uint8_t digest[16];
    Md5Context md5;
    md5.Update(phrase, 10);
    md5.Final(digest);
    uint8_t key[16] = {};
    std::memcpy(key, digest, 5);
    RC4Cipher legacy(key, 16);
    ASSERT_TRUE(legacy.HasKey());
    std::string secret = "smtp-p\xC3\xA4ss";
    std::vector<uint8_t> sealed(secret.begin(), secret.end());
    ASSERT_TRUE(legacy.Encrypt(sealed.data(), static_cast<uint32_t>(sealed.size())));

    // The process-wide settings cipher derives the same key.
    std::vector<uint8_t> check = sealed;
    ASSERT_NE(nullptr, GetSettingsCipher());
    ASSERT_TRUE(DecryptLegacySettingValue(check.data(), static_cast<uint32_t>(check.size())));
    EXPECT_EQ(secret, std::string(check.begin(), check.end()));

    WriteRaw(HKEY_CURRENT_USER, kSection, L"_Smtp", REG_BINARY, sealed.data(), static_cast<DWORD>(sealed.size()));
    wchar_t text[MAX_PATH];
    ASSERT_TRUE(ReadEncryptedSettingString(kSection, L"Smtp", text));
    EXPECT_STREQ(L"smtp-p\u00e4ss", text);
    EXPECT_TRUE(IsProtectedBlob(StoredBytes(kSection, L"_Smtp")));
    ASSERT_TRUE(ReadEncryptedSettingString(kSection, L"Smtp", text));
    EXPECT_STREQ(L"smtp-p\u00e4ss", text);

    // A plain value of a still older release moves into the protected form.
    WriteRawText(kSection, L"User", L"plain secret");
    LString back;
    ASSERT_TRUE(ReadEncryptedSettingLString(kSection, L"User", back));
    EXPECT_STREQ(L"plain secret", back.Text());
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, kSection, L"User"));
    EXPECT_TRUE(IsProtectedBlob(StoredBytes(kSection, L"_User")));
    ASSERT_TRUE(ReadEncryptedSettingLString(kSection, L"User", back));
    EXPECT_STREQ(L"plain secret", back.Text());
}

TEST_F(EncryptedSettings, AnUnreadableSecretFallsBackToThePlainValue)
{
    // A protected blob whose content is damaged cannot be opened; it is never decoded as RC4.
    ASSERT_TRUE(WriteEncryptedSettingString(kSection, L"Token", L"original"));
    std::vector<uint8_t> damaged = StoredBytes(kSection, L"_Token");
    damaged.back() ^= 0x55; // the signature at the end no longer matches
    WriteRaw(HKEY_CURRENT_USER, kSection, L"_Token", REG_BINARY, damaged.data(), static_cast<DWORD>(damaged.size()));
    wchar_t text[MAX_PATH] = L"x";
    EXPECT_FALSE(ReadEncryptedSettingString(kSection, L"Token", text));
    EXPECT_STREQ(L"", text);
    LString none(L"x");
    EXPECT_FALSE(ReadEncryptedSettingLString(kSection, L"Missing", none));
    EXPECT_TRUE(none.IsEmpty());
}
