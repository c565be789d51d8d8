// The cloud-drive client against the loopback fake of the service (cloud-storage-fake.py), which checks
// the bearer token, PKCE at the token path and the upload's multipart/related body; and its token
// reader, scopes and listing reader on their own.
#include "net/CloudRequests.h"
#include "net/GoogleDriveStorage.h"
#include "net/tests/CloudFakeService.h"

#include "foundation/memory/LList.h"
#include "foundation/memory/LMemory.h"
#include "foundation/settings/EncryptedSettings.h"
#include "foundation/web/CloudEntry.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace cloudfake {
namespace {

constexpr int64_t kNow = 1800000000;

std::wstring Scope(const char* path)
{
    return L"https://" + Widen(Host()) + Widen(path);
}

// The fake's drive items as {title: item}.
struct DriveState {
    LJsonValue value;
    const LJsonValue* Item(const wchar_t* title) const
    {
        const LJsonValue* drive = JsonMember(value, L"drive");
        const LJsonValue* items = drive ? JsonMember(*drive, L"items") : nullptr;
        for (const LJsonMember* m = items ? items->members : nullptr; m; m = m->next)
            if (wcscmp(JsonMemberText(m->value, L"title"), title) == 0)
                return &m->value;
        return nullptr;
    }
    std::wstring ParentOf(const wchar_t* title) const
    {
        const LJsonValue* item = Item(title);
        const LJsonValue* parents = item ? JsonMember(*item, L"parents") : nullptr;
        return parents && parents->elementCount ? JsonMemberText(parents->elements[0], L"id") : L"";
    }
    int Count(const wchar_t* title) const
    {
        const LJsonValue* drive = JsonMember(value, L"drive");
        const LJsonValue* items = drive ? JsonMember(*drive, L"items") : nullptr;
        int count = 0;
        for (const LJsonMember* m = items ? items->members : nullptr; m; m = m->next)
            count += wcscmp(JsonMemberText(m->value, L"title"), title) == 0;
        return count;
    }
};

void ReadState(DriveState& state)
{
    const std::string text = Fetch("/state");
    state.value.ParseUtf8(nullptr, text.c_str(), false);
}

std::vector<std::wstring> Names(const LList& list)
{
    std::vector<std::wstring> names;
    for (const LListNode* node = list.head; node; node = node->next)
        names.push_back(static_cast<const CloudEntry*>(node)->name);
    return names;
}

class DriveService : public CloudFakeTest {
protected:
    void SetUp() override
    {
        CloudFakeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GoogleDriveStorage::SetClockForTesting(kNow);
    }
    void TearDown() override
    {
        GoogleDriveStorage::SetClockForTesting(0);
        CloudFakeTest::TearDown();
    }

    // A sign-in of the own-files scope whose access token has secondsLeft to run.
    void StoreSignIn(int64_t secondsLeft, const wchar_t* scopes = nullptr)
    {
        WriteCloudDriveSecret(L"AccessToken", LString(L"dr-access-1"));
        WriteCloudDriveSecret(L"RefreshToken", LString(L"dr-refresh-1"));
        WriteSettingInt(kDriveSection, L"AccessTokenExpires", static_cast<int>(kNow + secondsLeft));
        WriteSettingString(kDriveSection, L"Scopes", scopes ? scopes : Scope("/auth/drive.file").c_str());
    }

    int Upload(const wchar_t* remote, const std::wstring& localName, size_t bytes, bool overwrite)
    {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        const std::wstring path = std::wstring(folder) + localName;
        {
            TempFilePath scratch;
            scratch.Write(std::string(bytes, 'p'));
            DeleteFileW(path.c_str());
            MoveFileW(scratch.c_str(), path.c_str());
        }
        GoogleDriveStorage client;
        int result = -1;
        client.UploadFile(result, task, remote, path.c_str(), link, overwrite, nullptr);
        DeleteFileW(path.c_str());
        return result;
    }

    RecordingTaskContext task;
    wchar_t link[260] = {};
};

TEST(DriveTokenAnswers, AreReadByTheSmallReader)
{
    const struct {
        const char* text;
        const char* name;
        const wchar_t* expected;
    } cases[] = {
            {R"({"access_token": "ya29.x", "expires_in": 3599})", "access_token", L"ya29.x"},
            {R"({"access_token": "ya29.x", "expires_in": 3599})", "expires_in", L"3599"},
            {R"(garbage {"scope":"a b","token_type":"Bearer"})", "scope", L"a b"},
            {R"({"a":"x\"y","b":"z"})", "a", L"x\\\"y"}, // escapes are kept as they came
            {R"({"a":"x\"y","b":"z"})", "b", L"z"},
            {R"({"n":{"inner":"v"},"after":"w"})", "after", L"w"},
            {R"({"n":{"inner":"v"},"after":"w"})", "inner", L""}, // only the top level is searched
            {R"({"list":[{"x":"1"},"two"],"k":"v"})", "k", L"v"},
            {R"({"raw":[[1,2],[3]],"k":"v"})", "raw", L"[[1,2],[3]]"},
            {R"({"bare":true})", "bare", L"true"},
            {R"({"":"x","k":"v"})", "k", L""},    // an empty name ends the reading
            {R"({"k" "v"})", "k", L"v"},          // the colon may be missing
            {R"({"k":"unterminated)", "k", L""},  // cut off
            {R"({"a":"1"} {"k":"v"})", "k", L""}, // only the first object
            {"", "k", L""},
    };
    for (const auto& c : cases) {
        TokenJsonObject object;
        object.Read(c.text);
        EXPECT_STREQ(c.expected, object.Text(c.name)) << c.text;
    }
    // Nesting deeper than 64 ends the reading without harm.
    std::string deep = "{\"k\":\"v\",\"d\":";
    for (int i = 0; i < 200; ++i)
        deep += "{\"d\":";
    TokenJsonObject object;
    object.Read(deep.c_str());
    EXPECT_STREQ(L"v", object.Text("k"));
}

TEST(DriveUploads, DeclareTheMimeTypeOfTheExtension)
{
    const struct {
        const wchar_t* path;
        const char* type;
    } cases[] = {{L"a.png", "image/png"},
                 {L"A.JPG", "image/jpeg"},
                 {L"a.jpeg", "application/octet-stream"},
                 {L"a.bkz", "application/zip"},
                 {L"a.ZIP", "application/zip"},
                 {L"a.tiff", "image/tiff"},
                 {L"a.tif", "application/octet-stream"},
                 {L"x.gif", "image/gif"},
                 {L"x.bmp", "image/bmp"},
                 {L"noext", "application/octet-stream"}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.type, DriveMimeTypeOf(c.path)) << c.path;
}

TEST(DriveListings, SortFoldersFirstThenPathsAndRefuseShortcutsWithoutTheirType)
{
    RecordingTaskContext task;
    LList entries;
    LByteString answer(R"({"items": [
        {"id": "1", "title": "a", "mimeType": "text/plain", "fileSize": "5"},
        {"id": "2", "title": "Z", "mimeType": "application/vnd.google-apps.folder"},
        {"id": "3", "title": "B", "mimeType": "image/png", "fileSize": "7000000000"},
        {"id": "4", "title": "x/y", "mimeType": "image/png"},
        {"id": "5", "title": "link", "mimeType": "application/vnd.google-apps.shortcut",
         "shortcutDetails": {"targetId": "2", "targetMimeType": "application/vnd.google-apps.folder"}}]})");
    ASSERT_EQ(0, GoogleDriveStorage::ReadListing(task, answer, L"/Pics", entries));
    EXPECT_EQ((std::vector<std::wstring>{L"Z", L"link", L"B", L"a", L"x_y"}), Names(entries));
    const auto* big = static_cast<const CloudEntry*>(entries.head->next->next);
    EXPECT_STREQ(L"/Pics/B", big->path);
    EXPECT_EQ(7000000000ll, big->size);
    EXPECT_STREQ(L"3", big->sharedFolderId);

    LByteString broken(R"({"items": [{"id": "9", "title": "s", "mimeType": "application/vnd.google-apps.shortcut",
                                      "shortcutDetails": {"targetId": "2"}}]})");
    EXPECT_EQ(2, GoogleDriveStorage::ReadListing(task, broken, L"", entries));
    EXPECT_EQ(5u, entries.GetCount()); // untouched
    entries.FreeAll();
    // The folder look-up needs the shortcut's target id, not its type.
    uint32_t count = 0;
    EXPECT_EQ(0, GoogleDriveStorage::ReadFolderAnswer(task, broken, count));
    EXPECT_EQ(1u, count);
    LByteString noTarget(R"({"items": [{"id": "9", "title": "s", "mimeType": "application/vnd.google-apps.shortcut",
                                        "shortcutDetails": {"targetMimeType": "text/plain"}}]})");
    EXPECT_EQ(2, GoogleDriveStorage::ReadFolderAnswer(task, noTarget, count));
    EXPECT_EQ(2, GoogleDriveStorage::ReadFolderAnswer(task, LByteString("{}"), count));
    // Answers nesting deeper than the services' own are refused before they are read.
    const std::string deep = "{\"items\": [], \"x\": " + std::string(70, '[') + std::string(70, ']') + "}";
    EXPECT_EQ(2, GoogleDriveStorage::ReadListing(task, LByteString(deep.c_str()), L"", entries));
    const std::string within = "{\"items\": [], \"x\": " + std::string(60, '[') + std::string(60, ']') + "}";
    EXPECT_EQ(0, GoogleDriveStorage::ReadListing(task, LByteString(within.c_str()), L"", entries));
}

class DriveScopes : public SettingsTestRoot {};

TEST_F(DriveScopes, AreGrantedOnceAndGrowByEachNewScope)
{
    const wchar_t* file = L"https://h/auth/drive.file";
    const wchar_t* full = L"https://h/auth/drive";
    EXPECT_FALSE(HasDriveScopes(file)); // nothing stored
    SaveDriveScopes(file);
    EXPECT_TRUE(HasDriveScopes(file));
    EXPECT_FALSE(HasDriveScopes(full));
    SaveDriveScopes(full);
    wchar_t stored[600];
    ReadSettingString(kDriveSection, L"Scopes", L"", stored);
    EXPECT_STREQ(L"https://h/auth/drive.file+https://h/auth/drive", stored);
    SaveDriveScopes(file);
    ReadSettingString(kDriveSection, L"Scopes", L"", stored);
    EXPECT_STREQ(L"https://h/auth/drive.file+https://h/auth/drive", stored);
    EXPECT_TRUE(HasDriveScopes(full));
    EXPECT_TRUE(HasDriveScopes(L"https://h/auth/drive+https://h/auth/drive.file"));
}

TEST_F(DriveService, SignsInWithACodeAndPkceAndKeepsTheTokensEncrypted)
{
    GoogleDriveStorage client;
    int result = -1;
    int state = -1;
    client.VerifySignIn(result, task, state, 0);
    EXPECT_EQ(kCloudMustSignIn, state);
    client.SignIn(result, task, 0);
    ASSERT_EQ(0, result) << (task.errors.empty() ? L"" : task.errors[0]);
    ASSERT_EQ(1u, OpenedPages().size());
    EXPECT_EQ(0u, OpenedPages()[0].find("https://" + Host() +
                                        "/o/oauth2/auth?client_id=1234-drive.apps.test&redirect_uri=qib.quorvel%"
                                        "3Agoogleauth&response_type=code&include_granted_scopes=true&scope=https%3A%"
                                        "2F%2Flocalhost%3A"))
            << OpenedPages()[0];
    LString token;
    ReadCloudDriveSecret(L"AccessToken", token);
    EXPECT_STREQ(L"dr-access-2", token.Text());
    ReadCloudDriveSecret(L"RefreshToken", token);
    EXPECT_STREQ(L"dr-refresh-2", token.Text());
    EXPECT_FALSE(SettingExists(kDriveSection, L"AccessToken"));
    EXPECT_FALSE(SettingExists(kDriveSection, L"RefreshToken"));
    EXPECT_EQ(kNow + 3600, ReadSettingInt(kDriveSection, L"AccessTokenExpires", 0));
    wchar_t scopes[600];
    ReadSettingString(kDriveSection, L"Scopes", L"", scopes);
    EXPECT_EQ(Scope("/auth/drive.file"), scopes);

    // A full-scope request needs another sign-in; both scopes are kept after it.
    EXPECT_FALSE(HasDriveScopes(Scope("/auth/drive").c_str()));
    client.SignIn(result, task, kCloudScopeFull);
    ASSERT_EQ(0, result);
    EXPECT_EQ(2u, OpenedPages().size());
    ReadSettingString(kDriveSection, L"Scopes", L"", scopes);
    EXPECT_EQ(Scope("/auth/drive.file") + L"+" + Scope("/auth/drive"), scopes);

    RecordingTaskContext quiet;
    char code[260];
    EXPECT_EQ(2, GoogleDriveStorage::ParseHandBack(quiet, L"googleauth#code=1", code));
    EXPECT_EQ(2, GoogleDriveStorage::ParseHandBack(quiet, L"googleauth?error=access_denied", code));
    EXPECT_EQ(0, GoogleDriveStorage::ParseHandBack(quiet, L"googleauth?code=4/xyz&state=1", code));
    EXPECT_STREQ("4/xyz", code);
}

TEST_F(DriveService, AnAccessTokenIsRefreshedWhenLessThanTwentyMinutesRemain)
{
    const struct {
        int64_t left;
        bool refreshed;
    } cases[] = {{1199, true}, {1200, false}, {-5, true}, {86400, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Control("{\"reset\": true}"));
        StoreSignIn(c.left);
        int result = -1;
        GoogleDriveStorage client;
        client.FileExists(result, task, L"/none.png");
        EXPECT_EQ(2, result); // no such file, but asked with a token
        bool refreshed = false;
        for (const std::string& line : Log())
            refreshed = refreshed || line.compare(0, 20, "POST /o/oauth2/token") == 0;
        EXPECT_EQ(c.refreshed, refreshed) << c.left;
        LString token;
        ReadCloudDriveSecret(L"AccessToken", token);
        EXPECT_STREQ(c.refreshed ? L"dr-access-2" : L"dr-access-1", token.Text()) << c.left;
    }
}

TEST_F(DriveService, ARefreshFailsForMissingScopesAndSignsOutOnlyWhenTheServiceRefuses)
{
    const struct {
        const char* modes;
        int result;
        bool signedOut;
    } cases[] = {
            {R"({"modes": {"granted_scope": "https://HOST/auth/drive.readonly"}})", 2, false},
            {R"({"drive": {"refresh": "another"}})", 2, true}, // 400 invalid_grant
            {R"({"modes": {"refresh_status": 401}})", 2, true},
            {R"({"modes": {"refresh_status": 500}})", 2, false},
            {R"({})", 0, false},
    };
    for (const auto& c : cases) {
        std::string modes = c.modes;
        const size_t at = modes.find("HOST");
        if (at != std::string::npos)
            modes.replace(at, 4, Host());
        ASSERT_TRUE(Control("{\"reset\": true}"));
        ASSERT_TRUE(Control(modes));
        StoreSignIn(0);
        EXPECT_EQ(c.result, GoogleDriveStorage::EnsureAccessToken(task)) << c.modes;
        LString refresh;
        ReadCloudDriveSecret(L"RefreshToken", refresh);
        EXPECT_EQ(c.signedOut, refresh.IsEmpty()) << c.modes;
        int state = -1;
        int result = -1;
        GoogleDriveStorage client;
        client.VerifySignIn(result, task, state, 0);
        EXPECT_EQ(c.result == 0 ? kCloudSignedIn : kCloudMustSignIn, state) << c.modes;
    }
    // No stored file scope: the refresh is not even asked.
    ASSERT_TRUE(Control("{\"reset\": true}"));
    StoreSignIn(0, Scope("/auth/drive.readonly").c_str());
    EXPECT_EQ(2, GoogleDriveStorage::EnsureAccessToken(task));
    EXPECT_TRUE(Log().empty());
}

TEST_F(DriveService, AnUploadMakesTheMissingFoldersAndSendsOneMultipartBody)
{
    StoreSignIn(3600);
    ASSERT_EQ(0, Upload(L"/A/B/pic.png", L"drive-local.png", 5000, true))
            << (task.errors.empty() ? L"" : task.errors[0]);
    EXPECT_EQ(L"https://drive.test/file/item3", std::wstring(link));
    DriveState state;
    ReadState(state);
    ASSERT_NE(nullptr, state.Item(L"pic.png"));
    EXPECT_EQ(L"root", state.ParentOf(L"A"));
    EXPECT_EQ(std::wstring(JsonMemberText(*state.Item(L"A"), L"id")), state.ParentOf(L"B"));
    EXPECT_EQ(std::wstring(JsonMemberText(*state.Item(L"B"), L"id")), state.ParentOf(L"pic.png"));
    EXPECT_STREQ(L"image/png", JsonMemberText(*state.Item(L"pic.png"), L"_uploadMime"));
    EXPECT_STREQ(L"POST", JsonMemberText(*state.Item(L"pic.png"), L"_verb"));
    EXPECT_EQ(std::string(5000, 'p'), Uploaded("pic.png"));
    // The folders were made in order, each below the one before.
    std::vector<std::string> made;
    for (const std::string& line : Log())
        if (line.compare(0, 22, "POST /drive/v2/files?s") == 0)
            made.push_back(line.substr(line.find("||") + 2));
    EXPECT_EQ((std::vector<std::string>{
                      R"({"title":"A","parents":[{"id":"root"}],"mimeType":"application/vnd.google-apps.folder"})",
                      R"({"title":"B","parents":[{"id":"item1"}],"mimeType":"application/vnd.google-apps.folder"})"}),
              made);

    // Overwriting replaces the item in place; without the flag a second file of the title is made.
    ASSERT_EQ(0, Upload(L"/A/B/pic.png", L"drive-local.JPG", 10, true));
    ReadState(state);
    EXPECT_EQ(1, state.Count(L"pic.png"));
    EXPECT_STREQ(L"PUT", JsonMemberText(*state.Item(L"pic.png"), L"_verb"));
    EXPECT_STREQ(L"image/jpeg", JsonMemberText(*state.Item(L"pic.png"), L"_uploadMime"));
    ASSERT_EQ(0, Upload(L"/A/B/pic.png", L"drive-local.jpeg", 10, false));
    ReadState(state);
    EXPECT_EQ(2, state.Count(L"pic.png"));
    EXPECT_EQ(1, state.Count(L"A")); // no folder made twice
}

TEST_F(DriveService, TheUploadShowsKilobytesOnlyAboveSixtyFourKilobytes)
{
    StoreSignIn(3600);
    const struct {
        size_t bytes;
        const wchar_t* last;
    } cases[] = {{65536, L"Uploading file..."}, {65537, L"Uploading file... [64 of 64 KB]"}};
    for (const auto& c : cases) {
        task.statuses.clear();
        ASSERT_EQ(0, Upload(L"sizes.bin", L"drive-sizes.bin", c.bytes, false));
        std::wstring last;
        for (const std::wstring& status : task.statuses)
            if (status.compare(0, 17, L"Uploading file...") == 0)
                last = status;
        EXPECT_EQ(c.last, last) << c.bytes;
    }
}

TEST_F(DriveService, OperationsFindItemsByPathAndListThemSorted)
{
    StoreSignIn(3600);
    ASSERT_TRUE(Control(R"({"drive": {"next": 100, "items": {
        "f1": {"id": "f1", "title": "Pics", "mimeType": "application/vnd.google-apps.folder",
               "parents": [{"id": "root", "isRoot": true}], "trashed": false, "alternateLink": "https://drive.test/f1"},
        "f2": {"id": "f2", "title": "Z", "mimeType": "application/vnd.google-apps.folder",
               "parents": [{"id": "f1", "isRoot": false}], "trashed": false},
        "f3": {"id": "f3", "title": "a", "mimeType": "text/plain", "parents": [{"id": "f1"}], "trashed": false,
               "fileSize": "3", "_data": "YWJj", "headRevisionId": "h3"},
        "f4": {"id": "f4", "title": "B", "mimeType": "image/png", "parents": [{"id": "f1"}], "trashed": false,
               "fileSize": "0", "alternateLink": "https://drive.test/f4"},
        "f5": {"id": "f5", "title": "x/y", "mimeType": "image/png", "parents": [{"id": "f1"}], "trashed": false,
               "_shared": true}}}})"));
    GoogleDriveStorage client;
    int result = -1;
    LList entries;
    client.ListFolder(result, task, L"/Pics", entries);
    ASSERT_EQ(0, result);
    EXPECT_EQ((std::vector<std::wstring>{L"Z", L"B", L"a", L"x_y"}), Names(entries));
    entries.FreeAll();
    client.ListShared(result, task, entries);
    EXPECT_EQ((std::vector<std::wstring>{L"x_y"}), Names(entries));
    entries.FreeAll();

    client.FileExists(result, task, L"/Pics/a");
    EXPECT_EQ(0, result);
    client.FolderExists(result, task, L"/Pics/Z");
    EXPECT_EQ(0, result);
    client.FolderExists(result, task, L"/Pics/a");
    EXPECT_EQ(2, result);

    TempFilePath target;
    client.DownloadFile(result, task, L"/Pics/a", target.c_str(), 0, nullptr);
    EXPECT_EQ(0, result);
    EXPECT_EQ("abc", target.Read());

    wchar_t shared[260] = L"old";
    client.GetShareLink(result, task, L"/Pics/B", shared);
    EXPECT_EQ(0, result);
    EXPECT_STREQ(L"https://drive.test/f4", shared);
    EXPECT_TRUE(LogHas("POST /drive/v2/files/f4/permissions?supportsAllDrives=true||"
                       "{\"role\":\"reader\",\"type\":\"anyone\",\"value\":\"\"}"));

    client.ShareFolder(result, task, L"/Pics", L"ed@x.test", L"hi there", false);
    EXPECT_EQ(0, result);
    client.ShareFolder(result, task, L"/Pics", L"viewer@x.test", nullptr, true);
    EXPECT_TRUE(LogHas("POST /drive/v2/files/f1/permissions?emailMessage=hi%20there&sendNotificationEmail=true&"
                       "supportsAllDrives=true||{\"role\":\"writer\",\"type\":\"user\",\"value\":\"ed@x.test\"}"));
    ASSERT_TRUE(Control(R"({"drive": {"permissions": {"f1": [{"role": "reader", "emailAddress": "v@x.test"},
        {"role": "Writer", "emailAddress": "w@x.test"}, {"role": "owner", "emailAddress": "o@x.test"}]}}})"));
    LList members;
    client.ListFolderMembers(result, task, L"/Pics", members);
    ASSERT_EQ(0, result);
    std::vector<std::wstring> order;
    for (const LListNode* node = members.head; node; node = node->next)
        order.push_back(static_cast<const CloudMember*>(node)->email);
    EXPECT_EQ((std::vector<std::wstring>{L"o@x.test", L"w@x.test", L"v@x.test"}), order);
    members.FreeAll();
    client.UnshareFolder(result, task, L"/Pics", L"w@x.test");
    EXPECT_EQ(0, result);
    EXPECT_TRUE(LogHas("DELETE /drive/v2/files/f1/permissions/perm-w%40x.test?supportsAllDrives=true||"));
    client.UnshareFolder(result, task, L"/Pics", L"not an address");
    EXPECT_EQ(2, result);

    client.SetFileProperty(result, task, L"/Pics/a", L"kind", L"qvl");
    EXPECT_EQ(0, result);
    client.ListFolderWithProperty(result, task, L"/Pics", entries, L"kind", L"qvl");
    EXPECT_EQ((std::vector<std::wstring>{L"a"}), Names(entries));
    entries.FreeAll();

    client.CopyFile(result, task, L"/Pics/a", L"/Copies/a2");
    EXPECT_EQ(0, result);
    client.MoveFile(result, task, L"/Pics/B", L"/Copies/B");
    EXPECT_EQ(0, result);
    client.ListFolder(result, task, L"/Copies", entries);
    EXPECT_EQ((std::vector<std::wstring>{L"B", L"a2"}), Names(entries));
    entries.FreeAll();

    client.CreateShortcutToFile(result, task, L"/Copies/a2", L"/Pics");
    EXPECT_EQ(0, result);
    client.CreateShortcutToFolder(result, task, L"/Copies", L"/Pics");
    EXPECT_EQ(0, result);
    client.ListFolder(result, task, L"/Pics", entries);
    EXPECT_EQ((std::vector<std::wstring>{L"Copies", L"Z", L"a", L"a2", L"x_y"}), Names(entries));
    entries.FreeAll();

    client.DeleteFile(result, task, L"/Pics/Z", 0); // a folder goes to the trash too
    EXPECT_EQ(0, result);
    client.FolderExists(result, task, L"/Pics/Z");
    EXPECT_EQ(2, result);
    client.CreateFolder(result, task, L"/New/Deep");
    EXPECT_EQ(0, result);
    client.FolderExists(result, task, L"/New/Deep");
    EXPECT_EQ(0, result);

    // The one slot this client leaves out sends nothing.
    const size_t requests = Log().size();
    client.MoveFolder(result, task, L"/New", L"/Old");
    EXPECT_EQ(2, result);
    EXPECT_FALSE(client.ReservedQuery());
    EXPECT_EQ(requests, Log().size());
    client.SignOut();
    LString token;
    ReadCloudDriveSecret(L"AccessToken", token);
    EXPECT_TRUE(token.IsEmpty());
}

} // namespace
} // namespace cloudfake
