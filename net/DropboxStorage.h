// The cloud-storage client (Dropbox, HTTP API version 2, JSON over HTTPS) as far as the share commands
// need it today: the stored sign-in and its check. The token is read from the encrypted settings and
// is only ever sent in the Authorization header to the service's API host; it is wiped from memory
// when the client goes.
#pragma once

#include "net/CloudStorage.h"

class LByteString;

// Where the client keeps its sign-in: an encrypted setting.
constexpr const wchar_t* kDropboxSection = L"DropboxV2";
constexpr const wchar_t* kDropboxTokenValue = L"Token";
// The service's API host and the account check's path.
constexpr const wchar_t* kDropboxApiHost = L"api.dropboxapi.com";
constexpr const wchar_t* kDropboxAccountCheckPath = L"/2/users/get_current_account";

class DropboxStorage : public CloudStorage {
public:
    // Reads the token of "DropboxV2" "Token" (cut to 259 bytes); an empty token means not signed in.
    DropboxStorage();
    ~DropboxStorage() override;

    // The account check with a temporary answer that is freed afterwards (RequestAccountCheck).
    void VerifySignIn(int& result, LTaskContext& task, int& state, int scope) override;

    // The account check: status "Request Account Information" and "Preparing request...", progress
    // 0. Without a token: state 2, result 2 and no request. Otherwise a POST without a body to the
    // account-check path with the bearer header; a transport failure gives its result (state 1); a
    // status outside 200-299 gives result 2 with state 2 for 401 and 403 (the token is refused: the
    // client counts itself signed out) and 1 otherwise; success gives "Request completed", progress
    // 1, state 0 and result 0. The answer body goes into answer.
    void RequestAccountCheck(int& result, LTaskContext& task, int& state, LByteString& answer);

    bool HasToken() const { return m_token[0] != 0; }
    // True from construction until the service refuses the token.
    bool IsSignedIn() const { return m_signedIn && HasToken(); }
    // Requests sent, answers with a failing status, transport failures.
    int RequestsSent() const { return m_requestsSent; }
    int RequestsRefused() const { return m_requestsRefused; }
    int TransportFailures() const { return m_transportFailures; }

private:
    char m_token[260] = {};
    bool m_signedIn = true;
    int m_requestsSent = 0;
    int m_requestsRefused = 0;
    int m_transportFailures = 0;
};
