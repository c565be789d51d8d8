// The photo-sharing sign-in and upload against a loopback fake of the service
// (net/tests/photo-sharing-fake.py, started by ctest), which checks every OAuth signature with python's
// hmac and refuses any that does not verify. A fake browser installed through the browser seam fetches
// the fake's authorization page and hands its redirect to the sign-in callback.
#include "net/HttpClient.h"
#include "net/PhotoSharing.h"
#include "net/SignInCallback.h"
#include "net/TlsConnection.h"

#include "foundation/settings/LSettings.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/web/RedirectWaiter.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/TempFilePath.h"
#include "testsupport/TlsFakeServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A 16 x 8 JPEG.
const unsigned char kTinyJpeg[] = {
        0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01,
        0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x10, 0x0b, 0x0c, 0x0e, 0x0c, 0x0a, 0x10, 0x0e, 0x0d, 0x0e, 0x12,
        0x11, 0x10, 0x13, 0x18, 0x28, 0x1a, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23, 0x25, 0x1d, 0x28, 0x3a, 0x33, 0x3d,
        0x3c, 0x39, 0x33, 0x38, 0x37, 0x40, 0x48, 0x5c, 0x4e, 0x40, 0x44, 0x57, 0x45, 0x37, 0x38, 0x50, 0x6d, 0x51,
        0x57, 0x5f, 0x62, 0x67, 0x68, 0x67, 0x3e, 0x4d, 0x71, 0x79, 0x70, 0x64, 0x78, 0x5c, 0x65, 0x67, 0x63, 0xff,
        0xdb, 0x00, 0x43, 0x01, 0x11, 0x12, 0x12, 0x18, 0x15, 0x18, 0x2f, 0x1a, 0x1a, 0x2f, 0x63, 0x42, 0x38, 0x42,
        0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
        0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
        0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0xff, 0xc0, 0x00, 0x11,
        0x08, 0x00, 0x08, 0x00, 0x10, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xc4, 0x00,
        0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x05, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4, 0x00, 0x15, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x06, 0xff, 0xc4, 0x00, 0x14, 0x11, 0x01, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda, 0x00,
        0x0c, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0x9c, 0x00, 0x52, 0x3f, 0xff, 0xd9,
};

std::string g_photoHost; // "localhost:<port>"
std::string g_photoFolder;
std::wstring g_secondHandBack; // handed back by a timer once the first hand-back was ignored

std::string ReadFakeFile(const char* name)
{
    std::ifstream file(g_photoFolder + "\\" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// GET of an https URL on the fake; the answer's status line and headers (the body is left unread).
std::string FetchHead(const std::string& url)
{
    const std::string prefix = "https://" + g_photoHost;
    if (url.compare(0, prefix.size(), prefix) != 0)
        return "";
    LNullTaskContext task;
    TlsConnection connection;
    if (ConnectHttpsHost(task, connection, g_photoHost.c_str(), 20000) != 0)
        return "";
    const std::string request = "GET " + url.substr(prefix.size()) + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
    if (connection.SendString(task, request.c_str(), 20000) != 0)
        return "";
    std::string head;
    LByteString line;
    while (connection.ReceiveLine(task, line, 20000) == 0 && line.length > 0)
        head += std::string(line.Text()) + "\n";
    return head;
}

std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

void CALLBACK HandBackLater(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HandleSignInCallback(g_secondHandBack.c_str());
}

enum class BrowserMode { Follow, ForeignTokenFirst, NoVerifier };
BrowserMode g_browserMode = BrowserMode::Follow;

// The fake browser: follows the authorization page's redirect into the program's URL protocol.
bool FakeBrowser(const wchar_t* url)
{
    const std::string page(url, url + wcslen(url));
    const std::string head = FetchHead(page);
    const size_t at = head.find("Location: ");
    if (at == std::string::npos)
        return false;
    const std::string location = head.substr(at + 10, head.find('\n', at) - at - 10);
    if (g_browserMode == BrowserMode::ForeignTokenFirst) {
        // A hand-back with the right state but another request token comes first; it must be ignored.
        std::string foreign = location;
        foreign.replace(foreign.find("oauth_token=72157-request"), 25, "oauth_token=72157-foreign");
        HandleSignInCallback(Widen(foreign).c_str());
        g_secondHandBack = Widen(location);
        SetTimer(nullptr, 0, 10, HandBackLater);
        return true;
    }
    if (g_browserMode == BrowserMode::NoVerifier) {
        HandleSignInCallback(Widen(location.substr(0, location.find("&oauth_verifier="))).c_str());
        return true;
    }
    HandleSignInCallback(Widen(location).c_str());
    return true;
}

class PhotoSharingService : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        const char* folder = std::getenv("QUORVEL_PHOTO_FAKE");
        if (!folder || !m_tls.Available())
            GTEST_SKIP() << "the photo-sharing fake runs only under ctest";
        g_photoFolder = TlsFakeServer::WindowsPathOf(folder);
        std::ifstream ports(g_photoFolder + "\\ports.txt");
        std::string name;
        int port = 0;
        ports >> name >> port;
        ASSERT_EQ("photo", name);
        g_photoHost = "localhost:" + std::to_string(port);
        // Each test counts only the refused signatures of its own requests.
        DeleteFileA((g_photoFolder + "\\bad-signatures").c_str());
        m_root = std::make_unique<TrustedTestRoot>(m_tls);
        ASSERT_TRUE(m_root->Installed());
        WriteSettingString(L"Services", L"PhotoSharingWebHost", Widen(g_photoHost).c_str());
        WriteSettingString(L"Services", L"PhotoSharingApiHost", Widen(g_photoHost).c_str());
        m_previousBrowser = SetBrowserOpenerForTesting(FakeBrowser);
        g_browserMode = BrowserMode::Follow;
        SetMode("ok");
        std::strcpy(m_credentials.apiKey, "0123456789abcdef0123456789abcdef");
        std::strcpy(m_credentials.apiSecret, "fedcba9876543210");
    }
    void TearDown() override
    {
        SetBrowserOpenerForTesting(m_previousBrowser);
        m_root.reset();
        SettingsTestRoot::TearDown();
    }

    static void SetMode(const char* mode) { FetchHead("https://" + g_photoHost + "/mode?" + mode); }

    // The upload of the tiny JPEG as "project.jpg" with the share command's options.
    int Upload(RecordingTaskContext& task, PhotoUploadOptions& options, std::wstring& page)
    {
        TempFilePath temp;
        const std::wstring path = temp.path + L".jpg";
        {
            std::ofstream file(std::string(path.begin(), path.end()), std::ios::binary);
            file.write(reinterpret_cast<const char*>(kTinyJpeg), sizeof(kTinyJpeg));
        }
        LFileReadStream stream;
        EXPECT_TRUE(stream.Open(path.c_str()));
        wcscpy(options.fileName, L"project.jpg");
        PhotoUploadRequest request = {};
        request.apiKey = m_credentials.apiKey;
        request.apiSecret = m_credentials.apiSecret;
        request.token = m_credentials.token;
        request.tokenSecret = m_credentials.tokenSecret;
        request.userId = m_credentials.userId;
        request.options = &options;
        request.file = &stream;
        int result = -1;
        UploadToPhotoSharing(result, task, request);
        page = request.photoPage;
        stream.Close();
        DeleteFileW(path.c_str());
        return result;
    }

    void SignInAsUser()
    {
        std::strcpy(m_credentials.token, "72157-user-token");
        std::strcpy(m_credentials.tokenSecret, "usersecret9");
        wcscpy(m_credentials.userId, L"123456%40N01");
    }

    TlsFakeServer m_tls;
    std::unique_ptr<TrustedTestRoot> m_root;
    BrowserOpenFunction m_previousBrowser = nullptr;
    PhotoSharingCredentials m_credentials;
};

TEST_F(PhotoSharingService, SignsInThroughTheBrowserThenUploadsAJpeg)
{
    int result = -1;
    AuthorizePhotoSharing(m_credentials, result, nullptr);
    ASSERT_EQ(0, result);
    EXPECT_STREQ("72157-user-token", m_credentials.token);
    EXPECT_STREQ("usersecret9", m_credentials.tokenSecret);
    EXPECT_STREQ(L"123456%40N01", m_credentials.userId);
    EXPECT_EQ("oauth_token=72157-request&perms=write", ReadFakeFile("authorize-query"));
    EXPECT_FALSE(IsSignInPending(SignInKind::Flickr));

    RecordingTaskContext task;
    PhotoUploadOptions options;
    std::wstring page;
    ASSERT_EQ(0, Upload(task, options, page)) << (task.errors.empty() ? L"" : task.errors[0]);
    EXPECT_EQ(L"https://" + Widen(g_photoHost) + L"/photos/123456%40N01/4242", page);
    EXPECT_EQ(L"Uploading image to Flickr server", task.statuses.at(0));
    EXPECT_FALSE(task.progress.empty());
    EXPECT_DOUBLE_EQ(1.0, task.progress.back());

    // The fake saw the share command's fields in order, the photo as "image/jpg", and a valid signature.
    const std::string fields = ReadFakeFile("uploads\\fields.json");
    EXPECT_NE(std::string::npos,
              fields.find("\"order\": [\"api_key\", \"auth_token\", \"content_type\", \"is_public\", \"is_friend\", "
                          "\"is_family\", \"hidden\", \"safety_level\", \"async\"]"))
            << fields;
    for (const char* pair : {"\"content_type\": \"1\"", "\"is_public\": \"0\"", "\"is_friend\": \"0\"",
                             "\"is_family\": \"0\"", "\"hidden\": \"2\"", "\"safety_level\": \"1\"", "\"async\": \"0\"",
                             "\"photo_type\": \"image/jpg; charset=\\\"UTF-8\\\"\"", "\"length_ok\": true",
                             "\"api_key\": \"0123456789abcdef0123456789abcdef\""})
        EXPECT_NE(std::string::npos, fields.find(pair)) << pair << "\n" << fields;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kTinyJpeg), sizeof(kTinyJpeg)),
              ReadFakeFile("uploads\\project.jpg"));
    EXPECT_EQ("", ReadFakeFile("bad-signatures"));
}

TEST_F(PhotoSharingService, SignInVariants)
{
    const struct {
        const char* mode;
        BrowserMode browser;
        int level;
        int result;
        const char* perms;
        bool complete;
    } cases[] = {
            {"extrakey", BrowserMode::Follow, 2, 0, "delete", true},     // a further key first
            {"nonsid", BrowserMode::Follow, 7, 0, "read", false},        // no user id: sign in again
            {"ok", BrowserMode::ForeignTokenFirst, 1, 0, "write", true}, // the foreign hand-back is ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetMode(c.mode);
        g_browserMode = c.browser;
        PhotoSharingCredentials credentials = m_credentials;
        credentials.permissionLevel = c.level;
        int result = -1;
        AuthorizePhotoSharing(credentials, result, nullptr);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(std::string("oauth_token=72157-request&perms=") + c.perms, ReadFakeFile("authorize-query"));
        EXPECT_EQ(c.complete, HasPhotoSharingTokens(credentials));
    }
    EXPECT_EQ("", ReadFakeFile("bad-signatures"));
}

BOOL CALLBACK FindNoVerifierText(HWND child, LPARAM found)
{
    wchar_t text[128] = {};
    GetWindowTextW(child, text, 128);
    if (wcsstr(text, L"Couldn't parse access token from response."))
        *reinterpret_cast<bool*>(found) = true;
    return TRUE;
}

TEST_F(PhotoSharingService, HandBackWithoutVerifierEndsWithAMessage)
{
    g_browserMode = BrowserMode::NoVerifier;
    bool shown = false;
    ModalDialogDriver driver([&](HWND dialog, int) {
        bool found = false;
        EnumChildWindows(dialog, FindNoVerifierText, reinterpret_cast<LPARAM>(&found));
        if (found) {
            shown = true;
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        }
    });
    int result = -1;
    AuthorizePhotoSharing(m_credentials, result, nullptr);
    EXPECT_EQ(2, result);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(HasPhotoSharingTokens(m_credentials));
}

TEST_F(PhotoSharingService, RequestTokenLegsReportTheirFailures)
{
    // A key the service does not know signs wrongly: the first leg fails with its text.
    RecordingTaskContext task;
    PhotoSharingCredentials wrong = m_credentials;
    std::strcpy(wrong.apiSecret, "0000000000000000");
    char token[260];
    char secret[260];
    int result = -1;
    GetPhotoSharingRequestToken(wrong, result, task, "s", token, secret);
    EXPECT_EQ(2, result);
    EXPECT_STREQ("", token);
    ASSERT_EQ(1u, task.errors.size());
    EXPECT_EQ(L"Couldn't get authorization request token.", task.errors[0]);

    // A verifier the service did not issue.
    RecordingTaskContext second;
    GetPhotoSharingAccessToken(m_credentials, result, second, "72157-request", "reqsecret1", "wrong");
    EXPECT_EQ(2, result);
    EXPECT_EQ(L"Couldn't get authorization request token.", second.errors.at(0));
    EXPECT_FALSE(HasPhotoSharingTokens(m_credentials));
    // The first was refused by the fake's signature check.
    EXPECT_NE("", ReadFakeFile("bad-signatures"));
}

TEST_F(PhotoSharingService, UploadAnswers)
{
    SignInAsUser();
    const struct {
        const char* mode;
        const wchar_t* title;
        int contentType;
        int result;
        const wchar_t* error;
        bool page;
    } cases[] = {
            {"ok", L"a b&c", 1, 0, nullptr, true}, // the title is signed encoded and sent raw
            {"fail98", nullptr, 1, 2, L"Login failed / Invalid auth token", false},
            {"fail42", nullptr, 1, 2, L"Unknown error", false},
            {"nolength", nullptr, 1, 0, nullptr, false}, // success without a page
            {"ok", nullptr, 3, 0, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetMode(c.mode);
        RecordingTaskContext task;
        PhotoUploadOptions options;
        options.title = c.title;
        options.contentType = c.contentType;
        std::wstring page = L"stale";
        EXPECT_EQ(c.result, Upload(task, options, page));
        EXPECT_EQ(c.page, !page.empty());
        if (c.error) {
            ASSERT_EQ(1u, task.errors.size());
            EXPECT_EQ(c.error, task.errors[0]);
        } else {
            EXPECT_TRUE(task.errors.empty()) << task.errors[0];
        }
        EXPECT_EQ(c.contentType == 3 ? L"Uploading video to Flickr server" : L"Uploading image to Flickr server",
                  task.statuses.at(0));
        if (c.title) {
            EXPECT_NE(std::string::npos, ReadFakeFile("uploads\\fields.json").find("\"title\": \"a b&c\""));
        }
    }
    EXPECT_EQ("", ReadFakeFile("bad-signatures"));

    // Checks before anything is sent.
    const struct {
        const char* token;
        const char* apiKey;
        const wchar_t* error;
    } refusals[] = {
            {"72157-user-token", "", L"Invalid API key for Flickr"},
            {"", "0123456789abcdef0123456789abcdef", L"Invalid authenticated token"},
    };
    for (const auto& r : refusals) {
        PhotoSharingCredentials saved = m_credentials;
        std::strcpy(m_credentials.token, r.token);
        std::strcpy(m_credentials.apiKey, r.apiKey);
        RecordingTaskContext task;
        PhotoUploadOptions options;
        std::wstring page;
        EXPECT_EQ(2, Upload(task, options, page));
        EXPECT_EQ(r.error, task.errors.at(0));
        m_credentials = saved;
    }
}

} // namespace
