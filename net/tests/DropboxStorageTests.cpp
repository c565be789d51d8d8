// The cloud-storage client's stored sign-in and its account check, with the network replaced by a
// fake transport that records the request and answers a chosen status.
#include "net/DropboxStorage.h"

#include "foundation/settings/EncryptedSettings.h"
#include "foundation/text/LByteString.h"
#include "net/HttpsRequests.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FakeService {
    int transportResult = 0;
    int status = 200;
    int calls = 0;
    std::wstring verb, host, path;
    std::string headers;
    bool hadBody = false;
};
FakeService* g_service = nullptr;

int AnswerFromFake(LTaskContext&, const HttpsRequest& request, int& status, LByteString& answer)
{
    FakeService& service = *g_service;
    ++service.calls;
    service.verb = request.verb;
    service.host = request.host;
    service.path = request.path;
    service.headers = request.headers ? request.headers : "";
    service.hadBody = request.body != nullptr || request.bodyBytes != 0;
    status = service.status;
    answer.Assign("{\"account_id\":\"x\"}");
    return service.transportResult;
}

class DropboxStorageTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        g_service = &service;
        previous = SetHttpsRequestFunction(&AnswerFromFake);
    }
    void TearDown() override
    {
        SetHttpsRequestFunction(previous);
        g_service = nullptr;
        SettingsTestRoot::TearDown();
    }

    FakeService service;
    HttpsRequestFunction previous = nullptr;
};

TEST_F(DropboxStorageTest, WithoutAStoredTokenTheUserMustSignInAndNothingIsSent)
{
    DropboxStorage client;
    EXPECT_FALSE(client.HasToken());
    EXPECT_TRUE(client.LastError().IsEmpty());
    EXPECT_EQ(0, client.RequestsSent());
    RecordingTaskContext task;
    int result = -1, state = -1;
    client.VerifySignIn(result, task, state, 0);
    EXPECT_EQ(2, result);
    EXPECT_EQ(kCloudMustSignIn, state);
    EXPECT_EQ(0, service.calls);
    ASSERT_EQ(2u, task.statuses.size());
    EXPECT_EQ(L"Request Account Information", task.statuses[0]);
    EXPECT_EQ(L"Preparing request...", task.statuses[1]);
}

TEST_F(DropboxStorageTest, TheAccountCheckSendsTheStoredTokenOnlyToTheApiHost)
{
    ASSERT_TRUE(WriteEncryptedSettingString(L"DropboxV2", L"Token", L"sl.secret-token"));
    EXPECT_FALSE(SettingExists(L"DropboxV2", L"Token")) << "the token is not kept in plain text";
    DropboxStorage client;
    EXPECT_TRUE(client.IsSignedIn());
    RecordingTaskContext task;
    int result = -1, state = -1;
    client.VerifySignIn(result, task, state, 2);
    EXPECT_EQ(0, result);
    EXPECT_EQ(kCloudSignedIn, state);
    ASSERT_EQ(1, service.calls);
    EXPECT_EQ(L"POST", service.verb);
    EXPECT_EQ(L"api.dropboxapi.com", service.host);
    EXPECT_EQ(L"/2/users/get_current_account", service.path);
    EXPECT_EQ("Authorization: Bearer sl.secret-token", service.headers);
    EXPECT_FALSE(service.hadBody);
    EXPECT_EQ(L"Request completed", task.statuses.back());
    EXPECT_EQ(1.0, task.progress.back());
    for (const std::wstring& line : task.statuses)
        EXPECT_EQ(std::wstring::npos, line.find(L"secret")) << "the token is never shown";
    EXPECT_EQ(1, client.RequestsSent());
}

TEST_F(DropboxStorageTest, AnAnswerSetsTheSignInStateByItsStatus)
{
    // A token stored in plain text by an earlier release is still read.
    WriteSettingString(L"DropboxV2", L"Token", L"older-token");
    const struct {
        int transport;
        int status;
        int result;
        int state;
        bool signedInAfter;
    } cases[] = {
            {0, 200, 0, kCloudSignedIn, true},     {0, 299, 0, kCloudSignedIn, true},
            {0, 401, 2, kCloudMustSignIn, false},  {0, 403, 2, kCloudMustSignIn, false},
            {0, 500, 2, kCloudServiceError, true}, {0, 302, 2, kCloudServiceError, true},
            {2, 0, 2, kCloudServiceError, true},   {1, 0, 1, kCloudServiceError, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transport << " " << c.status);
        service.transportResult = c.transport;
        service.status = c.status;
        DropboxStorage client;
        ASSERT_TRUE(client.HasToken());
        RecordingTaskContext task;
        int result = -1, state = -1;
        client.VerifySignIn(result, task, state, 0);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.state, state);
        EXPECT_EQ(c.signedInAfter, client.IsSignedIn());
        EXPECT_EQ(c.transport != 0 ? 1 : 0, client.TransportFailures());
        EXPECT_EQ(c.transport == 0 && c.result != 0 ? 1 : 0, client.RequestsRefused());
    }
}

TEST_F(DropboxStorageTest, WithoutAnInstalledTransportNothingLeavesTheMachine)
{
    SetHttpsRequestFunction(nullptr);
    ASSERT_TRUE(WriteEncryptedSettingString(L"DropboxV2", L"Token", L"tok"));
    DropboxStorage client;
    RecordingTaskContext task;
    int result = -1, state = -1;
    LByteString answer;
    client.RequestAccountCheck(result, task, state, answer);
    EXPECT_EQ(2, result);
    EXPECT_EQ(kCloudServiceError, state);
    EXPECT_EQ(0, service.calls);
    EXPECT_TRUE(answer.IsEmpty());
}

} // namespace
