// The cloud-storage client against the loopback fake of the service (cloud-storage-fake.py), which
// checks the bearer token, the argument header's JSON, upload-session offsets and PKCE.
#include "net/DropboxStorage.h"
#include "net/tests/CloudFakeService.h"

#include "foundation/memory/LList.h"
#include "foundation/memory/LMemory.h"
#include "foundation/settings/EncryptedSettings.h"
#include "foundation/web/CloudEntry.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cloudfake {
namespace {

std::string Pattern(size_t bytes)
{
    std::string data(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i)
        data[i] = static_cast<char>((i * 7 + 3) % 251);
    return data;
}

std::vector<std::wstring> Paths(const LList& list)
{
    std::vector<std::wstring> paths;
    for (const LListNode* node = list.head; node; node = node->next)
        paths.push_back(static_cast<const CloudEntry*>(node)->path);
    return paths;
}

class DropboxService : public CloudFakeTest {
protected:
    void SetUp() override
    {
        CloudFakeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        WriteEncryptedSettingString(kDropboxSection, kDropboxTokenValue, L"sb-token-1");
    }
    void TearDown() override
    {
        DropboxStorage::SetChunkBytesForTesting(0);
        CloudFakeTest::TearDown();
    }

    int Upload(const wchar_t* remote, const std::string& bytes, bool overwrite, const wchar_t* revision = nullptr)
    {
        TempFilePath file;
        file.Write(bytes);
        DropboxStorage client;
        int result = -1;
        client.UploadFile(result, task, remote, file.c_str(), nullptr, overwrite, revision);
        return result;
    }

    RecordingTaskContext task;
};

TEST(DropboxPaths, AreNormalisedAsTheServiceNamesThem)
{
    const struct {
        const wchar_t* path;
        const wchar_t* expected;
    } cases[] = {{L"/", L""}, {L"", L""}, {nullptr, L""}, {L"a", L"/a"}, {L"/a/b.png", L"/a/b.png"}, {L"a/b", L"/a/b"}};
    for (const auto& c : cases) {
        wchar_t out[262];
        NormalizeDropboxPath(c.path, out);
        EXPECT_STREQ(c.expected, out) << (c.path ? c.path : L"(null)");
    }
}

TEST(DropboxSessions, ChunksOfAFileFollowTheirOffsets)
{
    constexpr uint64_t limit = kDropboxSingleUploadLimit;
    const struct {
        uint64_t size;
        std::vector<DropboxSessionChunk> chunks;
    } cases[] = {
            {limit + 1, {{kDropboxSessionStart, 0, limit}, {kDropboxSessionFinish, limit, 1}}},
            {400ull << 20,
             {{kDropboxSessionStart, 0, limit},
              {kDropboxSessionAppend, limit, limit},
              {kDropboxSessionFinish, 2 * limit, (400ull << 20) - 2 * limit}}},
            {5ull << 30, {}}, // past 4 GiB the offsets keep counting
    };
    for (const auto& c : cases) {
        uint64_t offset = 0;
        size_t index = 0;
        for (;;) {
            const DropboxSessionChunk chunk = DropboxSessionChunkAt(c.size, offset, limit);
            if (index < c.chunks.size()) {
                EXPECT_EQ(c.chunks[index].phase, chunk.phase) << c.size << " chunk " << index;
                EXPECT_EQ(c.chunks[index].offset, chunk.offset) << c.size << " chunk " << index;
                EXPECT_EQ(c.chunks[index].length, chunk.length) << c.size << " chunk " << index;
            }
            ++index;
            offset += chunk.length;
            if (chunk.phase == kDropboxSessionFinish)
                break;
        }
        EXPECT_EQ(c.size, offset);
        if (!c.chunks.empty())
            EXPECT_EQ(c.chunks.size(), index);
    }
}

TEST_F(DropboxService, SignsInWithACodeAndPkceAndKeepsTheTokenEncrypted)
{
    DeleteSettingsSection(kDropboxSection);
    DropboxStorage client;
    int result = -1;
    int state = -1;
    client.VerifySignIn(result, task, state, 0);
    EXPECT_EQ(kCloudMustSignIn, state);
    client.SignIn(result, task, 0);
    ASSERT_EQ(0, result) << (task.errors.empty() ? L"" : task.errors[0]);
    ASSERT_EQ(1u, OpenedPages().size());
    const std::string& page = OpenedPages()[0];
    EXPECT_EQ(0u, page.find("https://" + Host() +
                            "/oauth2/authorize?response_type=code&client_id=storageclient15&"
                            "redirect_uri=qib.quorvel%3Adropboxauth&code_challenge="))
            << page;
    EXPECT_NE(std::string::npos, page.find("&code_challenge_method=S256&state=")) << page;
    EXPECT_FALSE(IsSignInPending(SignInKind::Dropbox));
    // The fake issued its second token only after the verifier matched the challenge.
    wchar_t stored[260] = {};
    ASSERT_TRUE(ReadEncryptedSettingString(kDropboxSection, kDropboxTokenValue, stored));
    EXPECT_STREQ(L"sb-token-2", stored);
    EXPECT_FALSE(SettingExists(kDropboxSection, kDropboxTokenValue)); // never as plain text
    DropboxStorage later;
    later.VerifySignIn(result, task, state, 0);
    EXPECT_EQ(0, result);
    EXPECT_EQ(kCloudSignedIn, state);
    // A token the service refuses asks for a new sign-in; another failing answer does not.
    ASSERT_TRUE(Control("{\"modes\": {\"account_status\": 500}}"));
    later.VerifySignIn(result, task, state, 0);
    EXPECT_EQ(2, result);
    EXPECT_EQ(kCloudServiceError, state);
    ASSERT_TRUE(Control("{\"modes\": {\"account_status\": 200}, \"storage\": {\"tokens\": []}}"));
    later.VerifySignIn(result, task, state, 0);
    EXPECT_EQ(2, result);
    EXPECT_EQ(kCloudMustSignIn, state);
}

TEST_F(DropboxService, ARefusalEndsTheSignInQuietlyAndAForeignStateIsIgnored)
{
    DeleteSettingsSection(kDropboxSection);
    ASSERT_TRUE(Control("{\"modes\": {\"deny\": true}}"));
    {
        DropboxStorage client;
        int result = -1;
        client.SignIn(result, task, 0);
        EXPECT_EQ(1, result);
        EXPECT_TRUE(task.errors.empty());
        EXPECT_FALSE(client.HasToken());
    }
    ASSERT_TRUE(Control("{\"modes\": {\"deny\": false}}"));
    Mode() = BrowserMode::ForeignStateFirst;
    DropboxStorage client;
    int result = -1;
    client.SignIn(result, task, 0);
    EXPECT_EQ(0, result);
    EXPECT_TRUE(client.HasToken());

    // Hand-backs the sign-in cannot use.
    char code[260];
    const struct {
        const wchar_t* handBack;
        int result;
    } cases[] = {{L"dropboxauth?code=abc&state=1", 0},
                 {L"dropboxauth#access_token=x", 2},
                 {L"dropboxauth?state=1", 2},
                 {L"dropboxauth?error=access_denied&state=1", 1},
                 {L"dropboxauth", 2}};
    for (const auto& c : cases) {
        RecordingTaskContext quiet;
        EXPECT_EQ(c.result, DropboxStorage::ParseHandBack(quiet, c.handBack, code)) << c.handBack;
        EXPECT_EQ(c.result == 2, !quiet.errors.empty()) << c.handBack;
    }
}

TEST_F(DropboxService, UploadArgumentsMatchTheServiceTextByteForByte)
{
    const std::string bytes = Pattern(3000);
    EXPECT_EQ(0, Upload(L"a", bytes, true));
    EXPECT_EQ(0, Upload(L"/b.jpg", bytes, false));
    EXPECT_EQ(0, Upload(L"/c.jpg", bytes, false, L"rev1"));
    EXPECT_TRUE(LogHas("POST /2/files/upload|{\"path\":\"/a\",\"mode\":\"overwrite\"}|"));
    EXPECT_TRUE(LogHas("POST /2/files/upload|{\"path\":\"/b.jpg\",\"mode\":\"add\",\"autorename\":false}|"));
    EXPECT_TRUE(LogHas("POST /2/files/upload|{\"path\":\"/c.jpg\",\"mode\":{\".tag\":\"update\",\"update\":"
                       "\"rev1\"},\"autorename\":false}|"));
    EXPECT_EQ(bytes, Uploaded("b.jpg"));
    // A name beyond ASCII travels as \u escapes in the header.
    EXPECT_EQ(0, Upload(L"/\u00e9t\u00e9.png", bytes, true));
    EXPECT_TRUE(LogHas("POST /2/files/upload|{\"path\":\"/\\u00e9t\\u00e9.png\",\"mode\":\"overwrite\"}|"));
}

TEST_F(DropboxService, LargeFilesGoInASessionWhoseOffsetsTheServiceAccepts)
{
    DropboxStorage::SetChunkBytesForTesting(1000);
    const struct {
        size_t size;
        std::vector<std::string> requests;
    } cases[] = {
            {1000, {"POST /2/files/upload|{\"path\":\"/f\",\"mode\":\"overwrite\"}|"}},
            {1001,
             {"POST /2/files/upload_session/start|{\"close\":false}|",
              "POST /2/files/upload_session/finish|{\"cursor\":{\"session_id\":\"session-1\",\"offset\":1000},"
              "\"commit\":{\"path\":\"/f\",\"mode\":\"overwrite\",\"autorename\":false,\"mute\":false}}|"}},
            {2500,
             {"POST /2/files/upload_session/start|{\"close\":false}|",
              "POST /2/files/upload_session/append_v2|{\"cursor\":{\"session_id\":\"session-1\",\"offset\":1000},"
              "\"close\":false}|",
              "POST /2/files/upload_session/finish|{\"cursor\":{\"session_id\":\"session-1\",\"offset\":2000},"
              "\"commit\":{\"path\":\"/f\",\"mode\":\"overwrite\",\"autorename\":false,\"mute\":false}}|"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Control("{\"reset\": true}"));
        task.progress.clear();
        const std::string bytes = Pattern(c.size);
        EXPECT_EQ(0, Upload(L"/f", bytes, true)) << c.size;
        EXPECT_EQ(c.requests, Log()) << c.size;
        EXPECT_EQ(bytes, Uploaded("f")) << c.size;
        EXPECT_DOUBLE_EQ(1.0, task.progress.back());
    }
    // Three requests share the progress in thirds.
    bool sawThird = false;
    for (double step : task.progress)
        sawThird = sawThird || (step > 0.333 && step < 0.334);
    EXPECT_TRUE(sawThird);
}

TEST_F(DropboxService, AFailedUploadKeepsTheServiceReason)
{
    TempFilePath file;
    file.Write(Pattern(10));
    DropboxStorage client;
    int result = -1;
    // The service no longer knows the token and says so.
    ASSERT_TRUE(Control("{\"storage\": {\"tokens\": []}}"));
    client.UploadFile(result, task, L"/f", file.c_str(), nullptr, true, nullptr);
    EXPECT_EQ(2, result);
    EXPECT_STREQ(L"invalid_access_token/", client.LastError().Text());
}

TEST_F(DropboxService, MetadataListingsAndMembersReadTheAnswers)
{
    ASSERT_TRUE(Control(R"({"storage": {"entries": {
        "/z": {".tag": "folder", "name": "Z", "path_display": "/Z", "path_lower": "/z"},
        "/a.png": {".tag": "file", "name": "a.png", "path_display": "/a.png", "path_lower": "/a.png", "size": 12},
        "/gone.png": {".tag": "deleted", "name": "gone.png", "path_display": "/gone.png", "path_lower": "/gone.png"},
        "/odd": {".tag": "file", "name": "odd", "path_display": "/odd", "path_lower": "/odd", "size": "12"},
        "/team": {".tag": "folder", "name": "team", "path_display": "/team", "path_lower": "/team",
                  "sharing_info": {"shared_folder_id": "sf9"}}},
      "shared": [
        {"access_type": {".tag": "editor"}, "name": "Shared", "shared_folder_id": "sf1", "path_lower": ""},
        {"access_type": {".tag": "viewer"}, "name": "Viewed", "shared_folder_id": "sf2", "path_lower": ""},
        {"access_type": {".tag": "editor"}, "name": "Mine", "shared_folder_id": "sf-team", "path_lower": "/mine"}],
      "members": {"sf9": {
        "users": [{"access_type": {".tag": "editor"}, "user": {"email": "ed@x.test"}},
                  {"access_type": {".tag": "viewer"}, "user": {"email": "same@x.test"}},
                  {"access_type": {".tag": "owner"}, "user": {"email": "own@x.test"}}],
        "invitees": [{"access_type": {".tag": "editor"}, "invitee": {"email": "same@x.test"}},
                     {"user": {"email": "nolevel@x.test"}}]}}},
      "modes": {"page_size": 1}})"));
    DropboxStorage client;
    int result = -1;
    const struct {
        const wchar_t* path;
        int result;
    } exists[] = {{L"/a.png", 0}, {L"z", 0}, {L"/gone.png", 2}, {L"/missing", 2}};
    for (const auto& c : exists) {
        int folderResult = -1;
        client.FileExists(result, task, c.path);
        client.FolderExists(folderResult, task, c.path);
        EXPECT_EQ(c.result, result) << c.path;
        EXPECT_EQ(result, folderResult) << c.path;
    }

    // Pages of one item each are joined; deleted items and sizes that are no number are left out.
    LList entries;
    entries.Append(NewCloudEntry(L"stale", L"/stale", false, 1, nullptr));
    client.ListFolder(result, task, L"/", entries);
    ASSERT_EQ(0, result);
    EXPECT_EQ((std::vector<std::wstring>{L"/a.png", L"/team", L"/Z"}), Paths(entries));
    EXPECT_EQ(12, static_cast<const CloudEntry*>(entries.head)->size);
    EXPECT_TRUE(LogHas("POST /2/files/list_folder/continue||{\"cursor\":\"|2\"}"));
    entries.FreeAll();

    client.ListShared(result, task, entries);
    ASSERT_EQ(0, result);
    ASSERT_NE(nullptr, entries.head);
    const auto* shared = static_cast<const CloudEntry*>(entries.head);
    EXPECT_STREQ(L"Shared", shared->name);
    EXPECT_STREQ(L"", shared->path);
    EXPECT_STREQ(L"sf1", shared->sharedFolderId);
    EXPECT_EQ(1, shared->isFolder);
    EXPECT_EQ(nullptr, shared->next);
    entries.FreeAll();

    LList members;
    client.ListFolderMembers(result, task, L"/team", members);
    ASSERT_EQ(0, result);
    std::vector<std::wstring> order;
    for (const LListNode* node = members.head; node; node = node->next)
        order.push_back(static_cast<const CloudMember*>(node)->email);
    EXPECT_EQ((std::vector<std::wstring>{L"own@x.test", L"ed@x.test", L"same@x.test", L"same@x.test"}), order);
    EXPECT_TRUE(LogHas("POST /2/sharing/list_folder_members||{\"shared_folder_id\":\"sf9\",\"limit\":1000}"));
    members.FreeAll();
}

TEST_F(DropboxService, FileOperationsSendTheirTextsAndReportTheServiceErrors)
{
    ASSERT_TRUE(Control(R"({"storage": {"entries": {
        "/a.png": {".tag": "file", "name": "a.png", "path_display": "/a.png", "path_lower": "/a.png", "size": 300,
                   "rev": "r1"},
        "/team": {".tag": "folder", "name": "team", "path_display": "/team", "path_lower": "/team"}},
      "shared": [{"access_type": {".tag": "editor"}, "name": "Shared", "shared_folder_id": "sf1", "path_lower": ""}]}})"));
    DropboxStorage client;
    int result = -1;
    client.CopyFile(result, task, L"/a.png", L"/b.png");
    EXPECT_EQ(0, result);
    EXPECT_TRUE(LogHas("POST /2/files/copy_v2||{\"from_path\":\"/a.png\",\"to_path\":\"/b.png\"}"));
    client.CopyFile(result, task, L"/missing", L"/c.png");
    EXPECT_EQ(2, result);
    EXPECT_EQ((std::vector<std::wstring>{L"from_lookup/not_found/"}), task.errors);
    client.MoveFile(result, task, L"b.png", L"/d.png");
    EXPECT_EQ(0, result);
    client.CreateFolder(result, task, L"/new");
    EXPECT_EQ(0, result);
    EXPECT_TRUE(LogHas("POST /2/files/create_folder_v2||{\"path\":\"/new\"}"));

    wchar_t link[260] = L"old";
    client.GetShareLink(result, task, L"/a.png", link);
    EXPECT_EQ(0, result);
    EXPECT_STREQ(L"https://storage.test/s/a.png", link);

    TempFilePath target;
    client.DownloadFile(result, task, L"/a.png", target.c_str(), 0, nullptr);
    EXPECT_EQ(0, result);
    EXPECT_EQ(300u, target.Read().size());
    client.DownloadFile(result, task, L"/a.png", target.c_str(), 0, L"r1");
    EXPECT_TRUE(LogHas("GET /2/files/download|{\"path\":\"rev:r1\"}|"));

    client.ShareFolder(result, task, L"/team", L"friend@x.test", nullptr, true);
    EXPECT_EQ(0, result);
    EXPECT_TRUE(LogHas("POST /2/sharing/share_folder||{\"path\":\"/team\"}"));
    EXPECT_TRUE(LogHas("POST /2/sharing/add_folder_member||{\"shared_folder_id\":\"sf-team\",\"custom_message\":\"\","
                       "\"members\":[{\"member\":{\".tag\":\"email\",\"email\":\"friend@x.test\"},"
                       "\"access_level\":\"viewer\"}]}"));
    client.UnshareFolder(result, task, L"/team", L"friend@x.test");
    EXPECT_EQ(0, result);
    EXPECT_TRUE(LogHas("POST /2/sharing/remove_folder_member||{\"shared_folder_id\":\"sf-team\",\"member\":{\".tag\":"
                       "\"email\",\"email\":\"friend@x.test\"},\"leave_a_copy\":false}"));

    CloudEntry* entry = NewCloudEntry(L"Shared", L"", true, 0, L"sf1");
    client.AddSharedEntry(result, task, *entry, L"/Moved");
    LFree(entry);
    EXPECT_EQ(0, result);
    EXPECT_TRUE(LogHas("POST /2/sharing/mount_folder||{\"shared_folder_id\":\"sf1\"}"));
    EXPECT_TRUE(LogHas("POST /2/files/move_v2||{\"from_path\":\"/Shared\",\"to_path\":\"/Moved\"}"));

    client.DeleteFile(result, task, L"/a.png", 0);
    EXPECT_EQ(0, result);
    client.FileExists(result, task, L"/a.png");
    EXPECT_EQ(2, result);
}

TEST_F(DropboxService, UnsupportedSlotsFailWithoutARequestAndSignOutForgetsTheToken)
{
    DropboxStorage client;
    LList list;
    int result = -1;
    CloudEntry* entry = NewCloudEntry(L"x", L"/x", false, 0, nullptr);
    auto expectFailed = [&](const char* what) {
        EXPECT_EQ(2, result) << what;
        result = -1;
    };
    client.ListFolderWithProperty(result, task, L"/", list, L"k", L"v");
    expectFailed("ListFolderWithProperty");
    client.SetEntryProperty(result, task, *entry, L"k", L"v");
    expectFailed("SetEntryProperty");
    client.SetFileProperty(result, task, L"/x", L"k", L"v");
    expectFailed("SetFileProperty");
    client.SetFolderProperty(result, task, L"/x", L"k", L"v");
    expectFailed("SetFolderProperty");
    client.CreateShortcutToEntry(result, task, *entry, L"/");
    expectFailed("CreateShortcutToEntry");
    client.CreateShortcutToFile(result, task, L"/x", L"/");
    expectFailed("CreateShortcutToFile");
    client.CreateShortcutToFolder(result, task, L"/x", L"/");
    expectFailed("CreateShortcutToFolder");
    EXPECT_FALSE(client.ReservedQuery());
    LFree(entry);
    EXPECT_TRUE(Log().empty());

    client.SetKeepToken(true);
    client.SignOut();
    EXPECT_TRUE(client.HasToken());
    client.SetKeepToken(false);
    client.SignOut();
    EXPECT_FALSE(client.HasToken());
    wchar_t stored[260] = {};
    EXPECT_FALSE(ReadEncryptedSettingString(kDropboxSection, kDropboxTokenValue, stored));
}

} // namespace
} // namespace cloudfake
