// The cloud-storage client (Dropbox, HTTP API version 2, JSON over HTTPS). It signs the user in through
// the browser (authorization code with PKCE), keeps the access token only in the encrypted settings,
// and implements upload (one request up to 150 MiB, an upload session above), download, delete,
// metadata, listings, copy and move, folders, shared links and folder sharing. The token is only ever
// sent in the Authorization header to the service's hosts and is wiped from memory when the client goes.
#pragma once

#include "net/CloudStorage.h"

#include <cstdint>

class LByteString;
class LList;
template <typename Char>
class LJsonValueT;
using LJsonValue = LJsonValueT<wchar_t>;

// Where the client keeps its sign-in: an encrypted setting.
constexpr const wchar_t* kDropboxSection = L"DropboxV2";
constexpr const wchar_t* kDropboxTokenValue = L"Token";
// The service's hosts by role and the program's client id: settings "Services" of these names.
constexpr const wchar_t* kDropboxApiHostSetting = L"DropboxApiHost";         // JSON requests, token exchange
constexpr const wchar_t* kDropboxContentHostSetting = L"DropboxContentHost"; // file bodies
constexpr const wchar_t* kDropboxWebHostSetting = L"DropboxWebHost";         // the sign-in page
constexpr const wchar_t* kDropboxClientIdSetting = L"DropboxClientId";
constexpr const wchar_t* kDropboxApiHost = L"api.dropboxapi.com";
constexpr const wchar_t* kDropboxAccountCheckPath = L"/2/users/get_current_account";

// The largest file sent in one request; larger files go in chunks of this size in an upload session.
constexpr uint64_t kDropboxSingleUploadLimit = 157286400;

// One request of an upload session.
enum DropboxSessionPhase : int { kDropboxSessionStart = 0, kDropboxSessionAppend = 1, kDropboxSessionFinish = 2 };
struct DropboxSessionChunk {
    DropboxSessionPhase phase;
    uint64_t offset; // bytes sent before it
    uint64_t length;
};
// The chunk of a session over a file of size bytes that begins at offset (a multiple of chunkBytes):
// the first is the start, the one that reaches the end the finish, the others appends.
DropboxSessionChunk DropboxSessionChunkAt(uint64_t size, uint64_t offset, uint64_t chunkBytes);

// The service's path for a path of the program: "/" and "" are the root (""), a path without a
// leading "/" gets one. Into 262 characters.
void NormalizeDropboxPath(const wchar_t* path, wchar_t* out);

class DropboxStorage : public CloudStorage {
public:
    // Reads the token of "DropboxV2" "Token" (cut to 259 bytes); an empty token means not signed in.
    DropboxStorage();
    ~DropboxStorage() override;

    // The account check with a temporary answer that is freed afterwards (RequestAccountCheck); the
    // scope kind is ignored.
    void VerifySignIn(int& result, LTaskContext& task, int& state, int scope) override;
    // The browser sign-in; the token of the exchanged code is stored encrypted. A hand-back that says
    // the user refused gives 1 without a message.
    void SignIn(int& result, LTaskContext& task, int scope) override;
    // Unless the keep-token flag is set: forgets the token and deletes it from the settings.
    void SignOut() override;
    void UploadFile(int& result, LTaskContext& task, const wchar_t* remotePath, const wchar_t* localPath, wchar_t* link,
                    bool overwrite, const wchar_t* revision) override;
    void DownloadFile(int& result, LTaskContext& task, const wchar_t* remotePath, const wchar_t* localPath,
                      int reserved, const wchar_t* revision) override;
    void DeleteFile(int& result, LTaskContext& task, const wchar_t* path, int reserved) override;
    // 2 also for an item whose metadata tag is "deleted".
    void FileExists(int& result, LTaskContext& task, const wchar_t* path) override;
    void FolderExists(int& result, LTaskContext& task, const wchar_t* path) override;
    void GetShareLink(int& result, LTaskContext& task, const wchar_t* path, wchar_t* link) override;
    // Empties entries, then lists files and folders in the order of the answer, page by page.
    void ListFolder(int& result, LTaskContext& task, const wchar_t* folder, LList& entries) override;
    // Shared folders the user may edit and has not added to the own space yet.
    void ListShared(int& result, LTaskContext& task, LList& entries) override;
    void ListSharedWithProperty(int& result, LTaskContext& task, LList& entries, const wchar_t* key,
                                const wchar_t* value) override;
    void CopyFile(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target) override;
    void MoveFile(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target) override;
    void MoveFolder(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target) override;
    void CreateFolder(int& result, LTaskContext& task, const wchar_t* path) override;
    void ShareFolder(int& result, LTaskContext& task, const wchar_t* folder, const wchar_t* email,
                     const wchar_t* message, bool readOnly) override;
    void UnshareFolder(int& result, LTaskContext& task, const wchar_t* folder, const wchar_t* email) override;
    void AddSharedEntry(int& result, LTaskContext& task, const CloudEntry& entry, const wchar_t* target) override;
    void ListFolderMembers(int& result, LTaskContext& task, const wchar_t* folder, LList& members) override;

    // The account check: status "Request Account Information" and "Preparing request...", progress
    // 0. Without a token: state 2, result 2 and no request. Otherwise a POST without a body to the
    // account-check path with the bearer header; a transport failure gives its result (state 1); a
    // status outside 200-299 gives result 2 with state 2 for 401 and 403 (the token is refused: the
    // client counts itself signed out) and 1 otherwise; success gives "Request completed", progress
    // 1, state 0 and result 0. The answer body goes into answer.
    void RequestAccountCheck(int& result, LTaskContext& task, int& state, LByteString& answer);
    // The metadata of path (deleted items included) into answer.
    void RequestMetadata(int& result, LTaskContext& task, const wchar_t* path, LByteString& answer);
    // Reads a sign-in hand-back ("dropboxauth?code=...&state=..."): 0 with the code (260 bytes), 1 when
    // the user refused, 2 (with the message to the error report) when it holds no code.
    static int ParseHandBack(LTaskContext& task, const wchar_t* handBack, char* code);

    // Reads one page of a listing answer: its items appended to entries, whether another page follows
    // and its cursor (260 characters). Shared-folder pages keep only folders the user may edit and has
    // not added yet.
    static int ReadListPage(LTaskContext& task, const LByteString& answer, LList& entries, bool shared, bool& more,
                            wchar_t* cursor);
    // Reads one page of a folder-members answer into members (sorted by access level) and its cursor.
    static int ReadMembersPage(LTaskContext& task, const LByteString& answer, LList& members, wchar_t* cursor);

    bool HasToken() const { return m_token[0] != 0; }
    // True from construction until the service refuses the token.
    bool IsSignedIn() const { return m_signedIn && HasToken(); }
    // When set, SignOut leaves the token alone.
    void SetKeepToken(bool keep) { m_keepToken = keep; }
    // Requests sent, answers with a failing status, transport failures.
    int RequestsSent() const { return m_requestsSent; }
    int RequestsRefused() const { return m_requestsRefused; }
    int TransportFailures() const { return m_transportFailures; }

    // Test seam: the chunk size of upload sessions and the largest single upload (0 puts 150 MiB back).
    static void SetChunkBytesForTesting(uint64_t bytes);

private:
    // POST of json to an API path with the bearer header: the transport's result, or 2 for a status
    // outside 200-299 (answer kept). 2 without a request when there is no token.
    int PostJson(LTaskContext& task, const wchar_t* path, const LByteString& json, LByteString& answer);
    // POST of json and the parse of its answer; a non-empty "error_summary" gives 2 (and goes to the
    // error report when reportSummary is set).
    int PostAndRead(LTaskContext& task, const wchar_t* path, const LByteString& json, LJsonValue& value,
                    bool reportSummary);
    // The bearer header, and with an argument the "Dropbox-API-Arg" line too; wiped by the caller.
    void MakeHeaders(LByteString& headers, const LByteString* argument) const;
    int UploadSingle(LTaskContext& task, const wchar_t* path, const wchar_t* localPath, bool overwrite,
                     const wchar_t* revision);
    int UploadSession(LTaskContext& task, const wchar_t* path, const wchar_t* localPath, bool overwrite,
                      const wchar_t* revision);
    int SendChunk(LTaskContext& task, HANDLE file, const char* path, const LByteString& argument, uint64_t bytes,
                  LByteString& answer);
    void KeepErrorSummary(const LByteString& answer);
    // The shared-folder id of a path from its metadata, into 260 characters.
    int SharedFolderIdOf(LTaskContext& task, const wchar_t* path, wchar_t* id);
    // Lists pages from path (and its continuation path) into entries through take.
    int ListPages(LTaskContext& task, const wchar_t* path, const wchar_t* continuePath, const LByteString& first,
                  LList& entries, bool shared);

    char m_token[260] = {};
    bool m_keepToken = false;
    bool m_signedIn = true;
    int m_requestsSent = 0;
    int m_requestsRefused = 0;
    int m_transportFailures = 0;
};
