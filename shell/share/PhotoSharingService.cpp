#include "shell/share/PhotoSharingService.h"

#include "foundation/streams/LFileReadStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "net/PhotoSharing.h"
#include "shell/documents/DocumentServices.h"

#include <cwchar>

namespace {

// The entries the photo-sharing ones replaced, for the other services.
DocumentServices g_before;

// The stored tokens when they are complete, else the sign-in in the browser, whose tokens are stored.
bool SignIn(ShareService service, HWND owner, PhotoSharingCredentials& credentials)
{
    if (service != ShareService::PhotoSharing)
        return g_before.signIn && g_before.signIn(service, owner, credentials);
    LoadPhotoSharingTokens(credentials);
    if (HasPhotoSharingTokens(credentials))
        return true;
    int result = 2;
    AuthorizePhotoSharing(credentials, result, owner);
    if (result != 0)
        return false;
    SavePhotoSharingTokens(credentials);
    return true;
}

// The share command's options: no title, description or tags, private, hidden, safe, a photo.
bool Upload(ShareService service, const wchar_t* path, const wchar_t* name, LTaskContext* progress,
            const PhotoSharingCredentials& credentials)
{
    if (service != ShareService::PhotoSharing)
        return g_before.upload && g_before.upload(service, path, name, progress, credentials);
    LFileReadStream file;
    if (!file.Open(path))
        return false;
    PhotoUploadOptions options;
    wcsncat(options.fileName, name ? name : L"", 259);
    PhotoUploadRequest request = {};
    request.apiKey = credentials.apiKey;
    request.apiSecret = credentials.apiSecret;
    request.token = credentials.token;
    request.tokenSecret = credentials.tokenSecret;
    request.userId = credentials.userId;
    request.options = &options;
    request.file = &file;
    LNullTaskContext silent;
    int result = 2;
    UploadToPhotoSharing(result, progress ? *progress : silent, request);
    return result == 0;
}

} // namespace

void InstallPhotoSharingServices()
{
    DocumentServices services = GetDocumentServices();
    g_before = services;
    services.signIn = SignIn;
    services.upload = Upload;
    InstallDocumentServices(services);
}
