// What the editor's document commands ask of subsystems built later: the photo-sharing and cloud
// services (sign-in and upload), image tracing, and inserting files into the current project. Each
// subsystem installs its entries at start-up; until then the commands say in the message bar that
// they are not available, and tests install fakes.
#pragma once

#include <windows.h>

#include <cstdint>

class Element;
class EditorWindow;
class LImage;
class LStringArray;
class LTaskContext;
struct PhotoSharingCredentials;

enum class ShareService : int { PhotoSharing = 0, Dropbox = 1, GoogleDrive = 2 };

struct DocumentServices {
    // Signs in to the service with the stored token, else through the browser: true when signed in.
    // The photo-sharing service reads the editor's key and secret from the credentials and puts the
    // account's token there; the cloud services ignore them.
    bool (*signIn)(ShareService service, HWND owner, PhotoSharingCredentials& credentials) = nullptr;
    // Uploads the file under the name (into the root folder of the cloud services): true when done.
    bool (*upload)(ShareService service, const wchar_t* path, const wchar_t* name, LTaskContext* progress,
                   const PhotoSharingCredentials& credentials) = nullptr;
    // The tracing setup dialog over the picture, then the tracing: 0 with the new path elements
    // (linked through next, the caller's) in *chain, 1 cancelled or stopped, 2 failed.
    int (*traceImage)(HWND owner, LImage& picture, LTaskContext* progress, Element** chain) = nullptr;
    // Inserts the files as images into the current project, as one insert (without an entry the
    // editor's own Add Image inserts them).
    void (*insertFiles)(EditorWindow& editor, const LStringArray& paths) = nullptr;
};

// Installs the table and hands back the one it replaces.
DocumentServices InstallDocumentServices(const DocumentServices& services);
const DocumentServices& GetDocumentServices();
