#include "shell/share/CloudStorageService.h"

#include "foundation/threads/LNullTaskContext.h"
#include "net/DropboxStorage.h"
#include "net/GoogleDriveStorage.h"
#include "shell/documents/DocumentServices.h"
#include "ui/dialogs/ScopedProgressDialog.h"

#include <memory>

namespace {

// The entries the cloud ones replaced, for the other services.
DocumentServices g_beforeCloud;

bool IsCloudService(ShareService service)
{
    return service == ShareService::Dropbox || service == ShareService::GoogleDrive;
}

std::unique_ptr<CloudStorage> MakeCloudClient(ShareService service)
{
    if (service == ShareService::Dropbox)
        return std::make_unique<DropboxStorage>();
    return std::make_unique<GoogleDriveStorage>();
}

// The stored sign-in when the service still takes it, else the sign-in in the browser.
bool SignInToCloud(ShareService service, HWND owner, PhotoSharingCredentials& credentials)
{
    if (!IsCloudService(service))
        return g_beforeCloud.signIn && g_beforeCloud.signIn(service, owner, credentials);
    std::unique_ptr<CloudStorage> client = MakeCloudClient(service);
    ScopedProgressDialog dialog(owner, service == ShareService::Dropbox ? L"Dropbox Authorization"
                                                                        : L"Google Drive Authorization");
    int result = 2;
    int state = kCloudMustSignIn;
    client->VerifySignIn(result, dialog, state, kCloudScopeOwnFiles);
    if (state == kCloudMustSignIn)
        client->SignIn(result, dialog, kCloudScopeOwnFiles);
    return result == 0;
}

// The file goes under its own name into the root folder, replacing one of that name.
bool UploadToCloud(ShareService service, const wchar_t* path, const wchar_t* name, LTaskContext* progress,
                   const PhotoSharingCredentials& credentials)
{
    if (!IsCloudService(service))
        return g_beforeCloud.upload && g_beforeCloud.upload(service, path, name, progress, credentials);
    std::unique_ptr<CloudStorage> client = MakeCloudClient(service);
    LNullTaskContext silent;
    int result = 2;
    client->UploadFile(result, progress ? *progress : silent, name, path, nullptr, true, nullptr);
    return result == 0;
}

} // namespace

void InstallCloudStorageServices()
{
    DocumentServices services = GetDocumentServices();
    g_beforeCloud = services;
    services.signIn = SignInToCloud;
    services.upload = UploadToCloud;
    InstallDocumentServices(services);
}
