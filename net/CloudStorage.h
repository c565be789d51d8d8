// The client of an online storage service. The editor's share commands construct one, verify the
// sign-in, sign in when needed and upload; the other operations serve any later caller. Every
// operation that does work takes the caller's result integer first (0 done, 1 stopped through the
// task context, 2 failed) and the task context second. Paths are wide texts of at most 260
// characters rooted at "/" in the service; a path without its leading "/" is read as if it had one.
//
// The base class answers every optional operation as unsupported: result 2, text outputs cleared,
// nothing sent. A client runs on its caller's thread and keeps no connection between operations.
#pragma once

// DeleteFile, CopyFile and MoveFile are macros of the Windows headers: every unit that sees this class
// sees them the same way.
#include <windows.h>

#include "foundation/text/LString.h"

class LList;
class LTaskContext;
struct CloudEntry;

// Sign-in state written by VerifySignIn.
enum CloudSignInState : int {
    kCloudSignedIn = 0,     // signed in and usable
    kCloudServiceError = 1, // the service answered with another error
    kCloudMustSignIn = 2,   // no stored sign-in, or the service refused it
};

// The access a sign-in asks for, where the service knows scopes.
enum CloudScopeKind : int {
    kCloudScopeOwnFiles = 0, // files the program created
    kCloudScopeReadOnly = 1,
    kCloudScopeFull = 2,
};

class CloudStorage {
public:
    CloudStorage() = default;
    virtual ~CloudStorage() = default;
    CloudStorage(const CloudStorage&) = delete;
    CloudStorage& operator=(const CloudStorage&) = delete;

    // Whether the stored sign-in works for the scope kind: state kCloudSignedIn, kCloudServiceError or
    // kCloudMustSignIn.
    virtual void VerifySignIn(int& result, LTaskContext& task, int& state, int scope) = 0;
    // Signs the user in through the default browser and stores the sign-in.
    virtual void SignIn(int& result, LTaskContext& task, int scope) = 0;
    // Forgets the stored sign-in.
    virtual void SignOut() = 0;
    // Uploads the local file to remotePath (a bare name goes into the root folder). link (260
    // characters, may be null) receives the file's web page where the service names one; revision
    // (may be null) asks to replace exactly that revision.
    virtual void UploadFile(int& result, LTaskContext& task, const wchar_t* remotePath, const wchar_t* localPath,
                            wchar_t* link, bool overwrite, const wchar_t* revision) = 0;
    virtual void DownloadFile(int& result, LTaskContext& task, const wchar_t* remotePath, const wchar_t* localPath,
                              int reserved, const wchar_t* revision) = 0;
    virtual void DeleteFile(int& result, LTaskContext& task, const wchar_t* path, int reserved) = 0;
    // 0 when the item exists, 2 when it does not or the question failed.
    virtual void FileExists(int& result, LTaskContext& task, const wchar_t* path) = 0;
    virtual void FolderExists(int& result, LTaskContext& task, const wchar_t* path);
    // A link anyone may open (link: 260 characters, emptied first).
    virtual void GetShareLink(int& result, LTaskContext& task, const wchar_t* path, wchar_t* link);
    // No caller asks this yet; both services answer no.
    virtual bool ReservedQuery();
    // Listings append CloudEntry records to entries (the caller's, freed with FreeAll).
    virtual void ListFolderWithProperty(int& result, LTaskContext& task, const wchar_t* folder, LList& entries,
                                        const wchar_t* key, const wchar_t* value);
    virtual void ListFolder(int& result, LTaskContext& task, const wchar_t* folder, LList& entries) = 0;
    virtual void ListSharedWithProperty(int& result, LTaskContext& task, LList& entries, const wchar_t* key,
                                        const wchar_t* value);
    virtual void ListShared(int& result, LTaskContext& task, LList& entries);
    virtual void CopyFile(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target);
    virtual void MoveFile(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target);
    virtual void MoveFolder(int& result, LTaskContext& task, const wchar_t* source, const wchar_t* target);
    virtual void CreateFolder(int& result, LTaskContext& task, const wchar_t* path);
    virtual void ShareFolder(int& result, LTaskContext& task, const wchar_t* folder, const wchar_t* email,
                             const wchar_t* message, bool readOnly);
    virtual void UnshareFolder(int& result, LTaskContext& task, const wchar_t* folder, const wchar_t* email);
    // Adds a folder listed by ListShared to the user's own space at target.
    virtual void AddSharedEntry(int& result, LTaskContext& task, const CloudEntry& entry, const wchar_t* target);
    // Appends CloudMember records, kept sorted by access level.
    virtual void ListFolderMembers(int& result, LTaskContext& task, const wchar_t* folder, LList& members);
    virtual void SetEntryProperty(int& result, LTaskContext& task, const CloudEntry& entry, const wchar_t* key,
                                  const wchar_t* value);
    virtual void SetFileProperty(int& result, LTaskContext& task, const wchar_t* path, const wchar_t* key,
                                 const wchar_t* value);
    virtual void SetFolderProperty(int& result, LTaskContext& task, const wchar_t* path, const wchar_t* key,
                                   const wchar_t* value);
    virtual void CreateShortcutToEntry(int& result, LTaskContext& task, const CloudEntry& entry, const wchar_t* folder);
    virtual void CreateShortcutToFile(int& result, LTaskContext& task, const wchar_t* path, const wchar_t* folder);
    virtual void CreateShortcutToFolder(int& result, LTaskContext& task, const wchar_t* path, const wchar_t* folder);

    // The service's text for the last failed upload (empty until one failed).
    const LString& LastError() const { return m_lastError; }

protected:
    LString m_lastError;
};
