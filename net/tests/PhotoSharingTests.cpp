// The photo-sharing client's pieces that need no service: tokens in the settings, the token answers
// and the hand-back, the form fields, the service's XML answer, and the browser checks of the registry.
#include "net/DefaultBrowser.h"
#include "net/PhotoSharing.h"
#include "net/TlsConnection.h"

#include "foundation/settings/LSettings.h"
#include "foundation/text/LByteString.h"
#include "testsupport/LoopbackServer.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class PhotoSharingTokens : public SettingsTestRoot {};

TEST_F(PhotoSharingTokens, SaveAndLoadKeepTheSecretProtected)
{
    PhotoSharingCredentials saved;
    std::strcpy(saved.token, "72157-token");
    std::strcpy(saved.tokenSecret, "s3cr3tvalue");
    wcscpy(saved.userId, L"123@N01");
    ASSERT_TRUE(HasPhotoSharingTokens(saved));
    SavePhotoSharingTokens(saved);

    // The secret is stored only in its protected form.
    wchar_t text[260];
    EXPECT_FALSE(SettingExists(kPhotoSharingSection, L"AuthTokenSecret"));
    EXPECT_TRUE(SettingExists(kPhotoSharingSection, L"_AuthTokenSecret"));
    ReadSettingString(kPhotoSharingSection, L"AuthToken", L"", text);
    EXPECT_STREQ(L"72157-token", text);

    PhotoSharingCredentials loaded;
    LoadPhotoSharingTokens(loaded);
    EXPECT_STREQ("72157-token", loaded.token);
    EXPECT_STREQ("s3cr3tvalue", loaded.tokenSecret);
    EXPECT_STREQ(L"123@N01", loaded.userId);

    // A stored token and secret without a user id is not a sign-in: the share command signs in again.
    WriteSettingString(kPhotoSharingSection, L"UserID", L"");
    LoadPhotoSharingTokens(loaded);
    EXPECT_FALSE(HasPhotoSharingTokens(loaded));
}

TEST(PhotoSharingAnswers, TokenAnswerPairsAndRefusedValues)
{
    const struct {
        const char* answer;
        const char* token;
        const char* secret;
    } cases[] = {
            {"oauth_callback_confirmed=true&oauth_token=abc-1&oauth_token_secret=def", "abc-1", "def"},
            {"oauth_token_secret=def&oauth_token=abc", "abc", "def"},
            {"xoauth_token=no&oauth_token=abc", "abc", ""},               // exact key comparison
            {"oauth_token=a\"b&oauth_token_secret=x\r\nEvil: 1", "", ""}, // would break a header
            {"oauth_token=a b&oauth_token_secret=", "", ""},
            {"oauth_token&oauth_token_secret", "", ""},
            {"", "", ""},
    };
    for (const auto& c : cases) {
        char token[260] = "stale";
        char secret[260] = "stale";
        const char* keys[] = {"oauth_token", "oauth_token_secret"};
        char* outputs[] = {token, secret};
        ParseTokenAnswer(c.answer, keys, outputs, 2);
        EXPECT_STREQ(c.token, token) << c.answer;
        EXPECT_STREQ(c.secret, secret) << c.answer;
    }
    const std::string tooLong = "oauth_token=" + std::string(300, 'a');
    char token[260];
    const char* keys[] = {"oauth_token"};
    char* outputs[] = {token};
    ParseTokenAnswer(tooLong.c_str(), keys, outputs, 1);
    EXPECT_STREQ("", token);
}

TEST(PhotoSharingAnswers, HandBackMustCarryTheRequestToken)
{
    const struct {
        const wchar_t* handBack;
        bool taken;
        const char* verifier;
    } cases[] = {
            {L"flickrauth?state=s&oauth_token=req&oauth_verifier=v123", true, "v123"},
            {L"flickrauth?state=s&oauth_verifier=v123&oauth_token=req", true, "v123"},
            {L"flickrauth?state=s&oauth_token=other&oauth_verifier=v123", false, ""},
            {L"flickrauth?state=s&oauth_verifier=v123", false, ""},
            {L"flickrauth?state=s&oauth_token=req", true, ""}, // taken, but without a verifier
            {L"flickrauth?", false, ""},
            {L"", false, ""},
    };
    for (const auto& c : cases) {
        char verifier[260] = "stale";
        EXPECT_EQ(c.taken, ParsePhotoSharingHandBack(c.handBack, "req", verifier)) << c.handBack;
        EXPECT_STREQ(c.verifier, verifier) << c.handBack;
    }
    EXPECT_STREQ("write", PhotoSharingPermission(1));
    EXPECT_STREQ("delete", PhotoSharingPermission(2));
    EXPECT_STREQ("read", PhotoSharingPermission(0));
    EXPECT_STREQ("read", PhotoSharingPermission(7));
}

TEST(PhotoSharingUploadForm, FieldsGoRawIntoTheBodyAndEncodedIntoTheParameters)
{
    LByteString parameters;
    LByteString body;
    AddPhotoFormField(parameters, body, "title", L"a b&c");
    AddPhotoFormNumber(parameters, body, "hidden", 2);
    AddPhotoFormField(parameters, body, "tags", L"caf\u00e9 ~!");
    EXPECT_STREQ("title=a%20b%26c&hidden=2&tags=caf%C3%A9%20~!", parameters.Text());
    EXPECT_STREQ("--jentczfizqnnfahnlwaczoeylvqxbt\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\na b&c\r\n"
                 "--jentczfizqnnfahnlwaczoeylvqxbt\r\nContent-Disposition: form-data; name=\"hidden\"\r\n\r\n2\r\n"
                 "--jentczfizqnnfahnlwaczoeylvqxbt\r\nContent-Disposition: form-data; name=\"tags\"\r\n\r\n"
                 "caf\xC3\xA9 ~!\r\n",
                 body.Text());
    // Values are cut to 259 bytes, never inside a character.
    LByteString longParameters;
    LByteString longBody;
    AddPhotoFormField(longParameters, longBody, "d", std::wstring(200, L'\u00e9').c_str());
    EXPECT_EQ(
            std::string("d=") +
                    [] {
                        std::string s;
                        for (int i = 0; i < 129; ++i)
                            s += "%C3%A9";
                        return s;
                    }(),
            longParameters.Text());
}

TEST(PhotoSharingUploadForm, ServiceAnswers)
{
    const struct {
        const wchar_t* xml;
        bool ok;
        const wchar_t* photoId;
        int code;
        const wchar_t* text;
    } cases[] = {
            {L"<?xml version=\"1.0\"?><rsp stat=\"ok\"><photoid>4242</photoid></rsp>", true, L"4242", 0, nullptr},
            {L"<?xml version=\"1.0\"?><rsp stat=\"ok\"></rsp>", true, L"", 0, nullptr},
            {L"<?xml version=\"1.0\"?><rsp stat=\"ok\"><photoid></photoid></rsp>", false, L"", 0, L"Unknown error"},
            {L"<?xml version=\"1.0\"?><rsp stat=\"fail\"><err code=\"98\" msg=\"x\"/></rsp>", false, L"", 98,
             L"Login failed / Invalid auth token"},
            {L"<?xml version=\"1.0\"?><rsp stat=\"fail\"><err code=\"42\"/></rsp>", false, L"", 42, L"Unknown error"},
            {L"<?xml version=\"1.0\"?><rsp stat=\"fail\"><err code=\"96\"/></rsp>", false, L"", 96,
             L"Invalid signature"},
            {L"<?xml version=\"1.0\"?><other/>", false, L"", 0, L"Unknown error"},
            {L"<?xml version=\"1.0\"?><rsp stat=\"fail\"", false, L"", 0, L"Unknown error"},
    };
    for (const auto& c : cases) {
        wchar_t photoId[260] = L"stale";
        int code = -1;
        EXPECT_EQ(c.ok, ParsePhotoUploadAnswer(c.xml, photoId, code)) << c.xml;
        EXPECT_STREQ(c.photoId, photoId) << c.xml;
        EXPECT_EQ(c.code, code) << c.xml;
        if (c.text) {
            wchar_t text[260];
            PhotoUploadErrorText(code, text);
            EXPECT_STREQ(c.text, text) << c.xml;
        }
    }
}

// The service's answer as the upload reads it from its connection, here a plain loopback one.
TEST(PhotoSharingUploadForm, AnswerReadingByLengthAndStatus)
{
    const std::string ok = "<?xml version=\"1.0\"?><rsp stat=\"ok\"><photoid>77</photoid></rsp>";
    const std::string padded =
            "<?xml version=\"1.0\"?><rsp stat=\"ok\"><!--" + std::string(5000, 'x') + "--><photoid>78</photoid></rsp>";
    const std::string huge =
            "<?xml version=\"1.0\"?><rsp stat=\"ok\"><!--" + std::string(70000, 'x') + "--><photoid>79</photoid></rsp>";
    auto withLength = [](const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    const struct {
        const char* name;
        std::string answer;
        int result;
        const wchar_t* page;
        const wchar_t* error;
    } cases[] = {
            {"short", withLength(ok), 0, L"https://www.example.com/photos/1%40N01/77", nullptr},
            {"over 4 KB", withLength(padded), 0, L"https://www.example.com/photos/1%40N01/78", nullptr},
            {"over 64 KB", withLength(huge), 2, L"", nullptr},
            {"no length", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n" + ok, 0, L"", nullptr},
            {"status 500", "HTTP/1.1 500 Server Error\r\nContent-Length: 0\r\n\r\n", 2, L"", nullptr},
            {"no XML", withLength("Service Unavailable"), 2, L"", L"Upload has failed."},
            {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n" + ok, 2, L"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&](LoopbackPeer& peer) { peer.Send(c.answer); });
        ASSERT_TRUE(server.Listening());
        RecordingTaskContext task;
        TlsConnection connection;
        const std::string host = "127.0.0.1:" + std::to_string(server.Port());
        ASSERT_EQ(0, connection.ConnectHostA(task, host.c_str(), 80, 5000));
        wchar_t page[8194] = L"stale";
        int result = -1;
        ReadPhotoUploadAnswer(result, task, connection, "www.example.com", L"1%40N01", page);
        EXPECT_EQ(c.result, result);
        EXPECT_STREQ(c.page, page);
        if (c.error) {
            ASSERT_EQ(1u, task.errors.size());
            EXPECT_EQ(c.error, task.errors[0]);
        }
    }
}

// The registry roots the browser checks read, pointed at scratch keys for the test's lifetime.
class ScratchRegistryRoots : public ::testing::Test {
protected:
    void SetUp() override
    {
        _snwprintf(m_root, MAX_PATH, L"Software\\Qib Software\\BrowserTest-%lu", GetCurrentProcessId());
        m_root[MAX_PATH - 1] = 0;
        DeleteRegistryTree(HKEY_CURRENT_USER, m_root);
        for (int i = 0; i < 3; ++i) {
            const std::wstring path = std::wstring(m_root) + kNames[i];
            ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                     nullptr, &m_keys[i], nullptr));
        }
        // The current user's root last: the others were opened through the real one.
        ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_CLASSES_ROOT, m_keys[0]));
        ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_keys[2]));
        ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_CURRENT_USER, m_keys[1]));
    }
    void TearDown() override
    {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        for (HKEY key : m_keys)
            if (key)
                RegCloseKey(key);
        DeleteRegistryTree(HKEY_CURRENT_USER, m_root);
    }
    void Clear()
    {
        for (HKEY key : m_keys)
            RegDeleteTreeW(key, nullptr);
    }

    static constexpr const wchar_t* kNames[3] = {L"\\Classes", L"\\User", L"\\Machine"};
    wchar_t m_root[MAX_PATH] = {};
    HKEY m_keys[3] = {};
};

TEST_F(ScratchRegistryRoots, DefaultBrowserKindFromTheUserChoiceAndTheCommands)
{
    const wchar_t* choice = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.html\\UserChoice";
    const struct {
        const wchar_t* progId;  // null: no user choice
        const wchar_t* package; // "PackageId" of the program id's shell\open
        const wchar_t* command; // its open command
        const wchar_t* httpCommand;
        int kind;
    } cases[] = {
            {L"FirefoxHTML", nullptr, L"\"C:\\X\\FIREFOX.EXE\" -osint -url \"%1\"", nullptr, kBrowserFirefox},
            {L"AppXq0fevzme", L"Microsoft.MicrosoftEdge_8wekyb3d8bbwe", nullptr, L"chrome.exe", kBrowserEdge},
            {L"ChromeHTML", nullptr, L"C:\\Program Files\\Google\\Chrome\\chrome.exe -- %1", nullptr, kBrowserChrome},
            {L"IE.HTTP", nullptr, L"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE %1", nullptr,
             kBrowserInternetExplorer},
            {L"Unknown", nullptr, nullptr, L"C:\\Opera\\launcher.exe %1", kBrowserOther}, // the http command
            {nullptr, nullptr, nullptr, L"\"C:\\X\\firefox.exe\" %1", kBrowserFirefox},
            {nullptr, nullptr, nullptr, nullptr, kBrowserUnknown},
    };
    for (const auto& c : cases) {
        Clear();
        if (c.progId) {
            ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, choice, L"Progid", c.progId));
        }
        if (c.package)
            WriteRegistryString(HKEY_CLASSES_ROOT, (std::wstring(c.progId) + L"\\shell\\open").c_str(), L"PackageId",
                                c.package);
        if (c.command)
            WriteRegistryString(HKEY_CLASSES_ROOT, (std::wstring(c.progId) + L"\\shell\\open\\command").c_str(), L"",
                                c.command);
        if (c.httpCommand)
            WriteRegistryString(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", L"", c.httpCommand);
        EXPECT_EQ(c.kind, GetDefaultBrowserKind()) << (c.progId ? c.progId : L"(none)");
    }
}

TEST_F(ScratchRegistryRoots, InternetExplorerMajorVersion)
{
    const wchar_t* key = L"Software\\Microsoft\\Internet Explorer";
    EXPECT_FALSE(IsInternetExplorerVersionAtLeast(1)); // no key
    WriteRegistryString(HKEY_LOCAL_MACHINE, key, L"Version", L"9.11.9600.17843");
    WriteRegistryString(HKEY_LOCAL_MACHINE, key, L"svcVersion", L"11.0.9600.17843");
    EXPECT_TRUE(IsInternetExplorerVersionAtLeast(9));
    EXPECT_TRUE(IsInternetExplorerVersionAtLeast(11));
    EXPECT_FALSE(IsInternetExplorerVersionAtLeast(12));
    WriteRegistryString(HKEY_LOCAL_MACHINE, key, L"svcVersion", L"");
    EXPECT_TRUE(IsInternetExplorerVersionAtLeast(9)); // "Version" when "svcVersion" is empty
    EXPECT_FALSE(IsInternetExplorerVersionAtLeast(10));
}

} // namespace
