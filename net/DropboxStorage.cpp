#include "net/DropboxStorage.h"

#include "foundation/settings/EncryptedSettings.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/StringConvert.h"
#include "foundation/threads/LTaskContext.h"
#include "net/HttpsRequests.h"

#include <windows.h>

#include <cstdio>

DropboxStorage::DropboxStorage()
{
    wchar_t token[260] = {};
    ReadEncryptedSettingString(kDropboxSection, kDropboxTokenValue, token);
    WideToUtf8(token, m_token, static_cast<int>(sizeof(m_token)));
    SecureZeroMemory(token, sizeof(token));
}

DropboxStorage::~DropboxStorage()
{
    SecureZeroMemory(m_token, sizeof(m_token));
}

void DropboxStorage::VerifySignIn(int& result, LTaskContext& task, int& state, int)
{
    LByteString answer;
    RequestAccountCheck(result, task, state, answer);
    answer.Free();
}

void DropboxStorage::RequestAccountCheck(int& result, LTaskContext& task, int& state, LByteString& answer)
{
    task.SetStatusText(L"Request Account Information", 0);
    task.SetStatusText(L"Preparing request...", 1);
    task.SetProgress(0.0);
    if (!HasToken()) {
        state = kCloudMustSignIn;
        result = 2;
        return;
    }
    // "Authorization: Bearer " and 259 token bytes fit; the header is wiped once sent.
    char header[320];
    snprintf(header, sizeof(header), "Authorization: Bearer %s", m_token);
    const HttpsRequest request = {L"POST", kDropboxApiHost, kDropboxAccountCheckPath, header, nullptr, nullptr, 0};
    int status = 0;
    ++m_requestsSent;
    const int sent = SendHttpsRequest(task, request, status, answer);
    SecureZeroMemory(header, sizeof(header));
    if (sent != 0) {
        ++m_transportFailures;
        state = kCloudServiceError;
        result = sent;
        return;
    }
    if (status < 200 || status > 299) {
        ++m_requestsRefused;
        const bool refusedToken = status == 401 || status == 403;
        if (refusedToken)
            m_signedIn = false;
        state = refusedToken ? kCloudMustSignIn : kCloudServiceError;
        result = 2;
        return;
    }
    task.SetStatusText(L"Request completed", 1);
    task.SetProgress(1.0);
    state = kCloudSignedIn;
    result = 0;
}
