// EditorWindow: sharing the rendered project to the photo-sharing service and the two cloud-storage
// services (commands 2120, 2122 and 2123), all three by the same steps, and by e-mail (2017).
#include "shell/EditorWindow.h"

#include "document/project/DocumentPrompts.h"
#include "document/project/ProjectDocument.h"
#include "document/project/SaveDispatch.h"
#include "foundation/files/TempNames.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "shell/commands/CommandStubTable.h"
#include "shell/documents/DocumentServices.h"
#include "shell/documents/EditorPrompts.h"
#include "shell/dialogs/EmailSending.h"
#include "shell/dialogs/SmallDialogWindows.h"
#include "shell/dialogs/SmallOperations.h"

#include <cwchar>

namespace {

struct ShareTexts {
    const wchar_t* progress;
    const wchar_t* authorization;
    const wchar_t* result;
};

constexpr ShareTexts kShareTexts[] = {
        {L"Share Project to Flickr", L"Flickr Authorization", L"Upload to Flickr"},
        {L"Upload Project to Dropbox", L"Dropbox Authorization", L"Upload to Dropbox"},
        {L"Upload Project to Google Drive", L"Google Drive Authrorization", L"Upload to Google Drive"},
};

} // namespace

void EditorWindow::ShareToPhotoService()
{
    ShareProject(static_cast<int>(ShareService::PhotoSharing));
}

void EditorWindow::UploadToDropbox()
{
    ShareProject(static_cast<int>(ShareService::Dropbox));
}

void EditorWindow::UploadToGoogleDrive()
{
    ShareProject(static_cast<int>(ShareService::GoogleDrive));
}

void EditorWindow::ShareProject(int serviceIndex)
{
    if (!m_current || !m_current->currentProject || serviceIndex < 0 || serviceIndex > 2)
        return;
    const DocumentServices& services = GetDocumentServices();
    if (!services.signIn || !services.upload) {
        ShowHint(kCommandNotBuiltText);
        return;
    }
    const auto service = static_cast<ShareService>(serviceIndex);
    const ShareTexts& texts = kShareTexts[serviceIndex];
    HWND owner = Handle();
    LTaskContext* window = BeginDocumentProgress(owner, texts.progress);
    LNullTaskContext silent;
    LTaskContext* progress = window ? window : &silent;
    if (!services.signIn(service, owner, m_photoCredentials)) {
        EndDocumentProgress(window);
        TellEditorMessage(owner, L"Authorization Failed", texts.authorization, true);
        return;
    }
    // The rendered project as a JPEG file of its own in the temp folder.
    SaveRequest request;
    InitSaveRequest(m_current, request);
    request.owner = owner;
    request.quiet = 1;
    MakeUniqueTempFilePath(request.path, L".jpg");
    wcscpy(request.extension, L".jpg");
    LProgressRange preparing(progress, 0.0, 0.25);
    request.progress = &preparing;
    const bool rendered = request.path[0] && SaveByExtension(request);
    if (!rendered) {
        if (request.path[0])
            DeleteFileW(request.path);
        EndDocumentProgress(window);
        TellEditorMessage(owner, L"Processing Image Failed.", L"Project Image", true);
        return;
    }
    const wchar_t* name = wcsrchr(request.path, L'\\');
    LProgressRange uploading(progress, 0.25, 0.75);
    const bool uploaded =
            services.upload(service, request.path, name ? name + 1 : request.path, &uploading, m_photoCredentials);
    EndDocumentProgress(window);
    // The temporary picture goes whether or not it reached the service.
    DeleteFileW(request.path);
    if (uploaded)
        TellEditorMessage(owner, L"Upload Successful.", texts.result, false);
    else
        TellEditorMessage(owner, L"Upload Failed", texts.result, true);
}

void EditorWindow::EmailProject()
{
    if (!m_current || !m_current->currentProject)
        return;
    HWND owner = Handle();
    EmailShareDialog dialog;
    if (!dialog.Run(owner))
        return;
    static const wchar_t* const kExtensions[] = {L".jpg", L".png", L".bmp", L".svg"};
    const int32_t format = dialog.AttachmentFormat();
    if (format < 0 || format > 3)
        return;
    LTaskContext* window = BeginDocumentProgress(owner, L"Sending Email...");
    LNullTaskContext silent;
    LTaskContext* progress = window ? window : &silent;
    // The project saved in the chosen format as a file of its own in the temp folder.
    SaveRequest request;
    InitSaveRequest(m_current, request);
    request.owner = owner;
    request.quiet = 1;
    MakeUniqueTempFilePath(request.path, kExtensions[format]);
    wcscpy(request.extension, kExtensions[format]);
    LProgressRange preparing(progress, 0.0, 0.5);
    request.progress = &preparing;
    if (!request.path[0] || !SaveByExtension(request)) {
        if (request.path[0])
            DeleteFileW(request.path);
        EndDocumentProgress(window);
        TellEditorMessage(owner, L"Processing Image Failed.", L"Project Image", true);
        return;
    }
    EmailMessage message =
            ComposeEmail(dialog.Address().c_str(), dialog.Subject().c_str(), dialog.Body().c_str(), request.path);
    LProgressRange sending(progress, 0.5, 0.5);
    const int result = SendEmail(&sending, message);
    EndDocumentProgress(window);
    // The temporary attachment never outlives the command.
    DeleteFileW(request.path);
    if (result == 0)
        TellEditorMessage(owner, L"Email sent successfully.", L"Share Project via Email", false);
    else if (result == 2)
        TellEditorMessage(owner, L"Sending process failed. Are you sure your settings are correct?", L"Sending Error",
                          true);
}
