// The cloud-drive client (Google Drive, REST API version 2, JSON over HTTPS). It signs the user in
// through the browser (authorization code with PKCE, with a refresh token), keeps the tokens only in
// the encrypted settings section "GoogleDriveAuthCache", refreshes the access token before it runs
// out, and maps the program's slash-separated paths onto the service's tree of item ids.
#pragma once

#include "net/CloudStorage.h"

#include <cstdint>
#include <memory>
#include <vector>

class LByteString;
template <typename Char>
class LJsonValueT;
using LJsonValue = LJsonValueT<wchar_t>;

constexpr const wchar_t* kDriveSection = L"GoogleDriveAuthCache";
// The service's hosts by role and the program's client id: settings "Services" of these names.
constexpr const wchar_t* kDriveAccountsHostSetting = L"GoogleAccountsHost"; // sign-in page, token path
constexpr const wchar_t* kDriveApiHostSetting = L"GoogleApiHost";           // the API and the scopes' host
constexpr const wchar_t* kDriveClientIdSetting = L"GoogleDriveClientId";

// An access token with less than this many seconds left is refreshed before a request.
constexpr int64_t kDriveTokenMargin = 1200;

// The small reader of the token answers: top-level members with their raw texts, arrays of objects and
// strings, nested objects. Escape sequences are not decoded. Reading stops at anything it does not
// know, at a nesting deeper than 64 and at 64 MB of text.
struct TokenJsonObject;
struct TokenJsonValue {
    LString text;                            // a string's or bare word's text (UTF-8 read as wide)
    std::vector<TokenJsonValue> array;       // elements of an array
    std::unique_ptr<TokenJsonObject> object; // a nested object
    bool isArray = false;
};
struct TokenJsonMember {
    char name[260] = {};
    TokenJsonValue value;
};
struct TokenJsonObject {
    std::vector<TokenJsonMember> members;
    // Reads text (UTF-8) from its first "{".
    void Read(const char* text);
    // The text of the top-level member of exactly this name; "" when there is none.
    const wchar_t* Text(const char* name) const;
};

// The scope text of a kind (0 own files, 1 read-only, 2 full) into 300 characters; false for another kind.
bool DriveScopeOf(int kind, wchar_t* scope);
// Whether the scopes granted so far (per-user "Scopes") cover the requested ones (joined by "+").
bool HasDriveScopes(const wchar_t* requested);
// Adds the requested scopes that are not stored yet to "Scopes".
void SaveDriveScopes(const wchar_t* requested);
// The MIME type the upload declares for a local file, by its extension without regard to case.
const char* DriveMimeTypeOf(const wchar_t* localPath);

class GoogleDriveStorage : public CloudStorage {
public:
    GoogleDriveStorage() = default;

    // Refreshes the access token for the scope of the kind: state 2 and result 2 when that fails.
    void VerifySignIn(int& result, LTaskContext& task, int& state, int scope) override;
    void SignIn(int& result, LTaskContext& task, int scope) override;
    // Deletes the whole per-user section.
    void SignOut() override;
    void UploadFile(int& result, LTaskContext& task, const wchar_t* remotePath, const wchar_t* localPath, wchar_t* link,
                    bool overwrite, const wchar_t* revision) override;
    void DownloadFile(int& result, LTaskContext& task, const wchar_t* remotePath, const wchar_t* localPath,
                      int reserved, const wchar_t* revision) override;
    // Moves the file, or else the folder, to the trash.
    void DeleteFile(int& result, LTaskContext& task, const wchar_t* path, int reserved) override;
    void FileExists(int& result, LTaskContext& task, const wchar_t* path) override;
    void FolderExists(int& result, LTaskContext& task, const wchar_t* path) override;
    void GetShareLink(int& result, LTaskContext& task, const wchar_t* path, wchar_t* link) override;
    void ListFolderWithProperty(int& result, LTaskContext& task, const wchar_t* folder, LList& entries,
                                const wchar_t* key, const wchar_t* value) override;
    // Appends the folder's items, folders first, then by path (UTF-16 code units).
    void ListFolder(int& result, LTaskContext& task, const wchar_t* folder, LList& entries) override;
    void ListSharedWithProperty(int& result, LTaskContext& task, LList& entries, const wchar_t* key,
                                const wchar_t* value) override;
    void ListShared(int& result, LTaskContext& task, LList& entries) override;
    void CopyFile(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target) override;
    void MoveFile(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target) override;
    void CreateFolder(int& result, LTaskContext& task, const wchar_t* path) override;
    void ShareFolder(int& result, LTaskContext& task, const wchar_t* folder, const wchar_t* email,
                     const wchar_t* message, bool readOnly) override;
    void UnshareFolder(int& result, LTaskContext& task, const wchar_t* folder, const wchar_t* email) override;
    void AddSharedEntry(int& result, LTaskContext& task, const CloudEntry& entry, const wchar_t* target) override;
    void ListFolderMembers(int& result, LTaskContext& task, const wchar_t* folder, LList& members) override;
    void SetEntryProperty(int& result, LTaskContext& task, const CloudEntry& entry, const wchar_t* key,
                          const wchar_t* value) override;
    void SetFileProperty(int& result, LTaskContext& task, const wchar_t* path, const wchar_t* key,
                         const wchar_t* value) override;
    void SetFolderProperty(int& result, LTaskContext& task, const wchar_t* path, const wchar_t* key,
                           const wchar_t* value) override;
    void CreateShortcutToEntry(int& result, LTaskContext& task, const CloudEntry& entry,
                               const wchar_t* folder) override;
    void CreateShortcutToFile(int& result, LTaskContext& task, const wchar_t* path, const wchar_t* folder) override;
    void CreateShortcutToFolder(int& result, LTaskContext& task, const wchar_t* path, const wchar_t* folder) override;

    // 0 when the stored access token has at least kDriveTokenMargin seconds left, else the refresh
    // for the own-files scope; a refresh the service refuses signs the user out (deletes the section).
    static int EnsureAccessToken(LTaskContext& task);
    // A new access token from the refresh token for scope (scopes joined by "+", may be empty):
    // 0, 1 stopped, 2 failed. refused (may be null) is set when the service refused the refresh token.
    static int RefreshAccessToken(LTaskContext& task, const wchar_t* scope, bool* refused);
    // The id of a folder path ("root" for "" and "/") into 260 characters, creating missing folders
    // when create is set.
    static int ResolveFolder(LTaskContext& task, const wchar_t* path, wchar_t* id, bool create);
    // The id and head revision (260 characters each) of a file path.
    static int FindFile(LTaskContext& task, const wchar_t* path, wchar_t* id, wchar_t* revision);
    // Reads a sign-in hand-back ("googleauth?code=..."): 0 with the code (260 bytes), else 2 with the
    // message to the error report.
    static int ParseHandBack(LTaskContext& task, const wchar_t* handBack, char* code);

    // Reads a listing answer into entries (sorted: folders first, then by path), the items' paths below
    // folder ("" for the root). 2, with entries untouched, when the answer is not a listing or a
    // shortcut in it lacks its target's type.
    static int ReadListing(LTaskContext& task, const LByteString& answer, const wchar_t* folder, LList& entries);
    // Reads the answer of the folder look-up: how many folders and shortcuts it names; 2 when it is no
    // listing or a shortcut lacks its target.
    static int ReadFolderAnswer(LTaskContext& task, const LByteString& answer, uint32_t& count);

    // Test seam: the clock in seconds since 1970 the token checks read (0 puts the system clock back).
    static void SetClockForTesting(int64_t now);

private:
    static int ListItems(LTaskContext& task, const wchar_t* path, LList& entries, const wchar_t* property, bool shared);
    static int CreateShortcut(LTaskContext& task, const wchar_t* title, const wchar_t* targetId, const wchar_t* folder);
    static int AddProperty(LTaskContext& task, const wchar_t* itemId, const wchar_t* key, const wchar_t* value);
};
