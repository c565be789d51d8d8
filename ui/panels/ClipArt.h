// The clip-art browser's pieces kept in the toolkit: the thumbnail view with its download thread and
// the dialog's picture fetch. The clip-art library itself (downloads) sits above the toolkit and is
// reached through ClipArtLibrary; the index loads under LoadImagesProgressDialog (ui/dialogs).
#pragma once

#include "foundation/threads/LQueuedNotifyDataHandler.h"
#include "foundation/threads/LThread.h"
#include "imaging/LImage.h"
#include "ui/controls/LCustomControl.h"
#include "graphics/LFont.h"

#include <windows.h>

#include <cstdint>
#include <string>

class LTaskContext;

// What the toolkit asks of the clip-art library: 0 done, 1 cancelled, 2 failed.
class ClipArtLibrary {
public:
    virtual ~ClipArtLibrary() = default;
    // Downloads the picture into the destination; 0 at once when the file exists.
    virtual int FetchPicture(LTaskContext* task, const wchar_t* name, const wchar_t* destination) = 0;
};

// The view's download thread; the library's downloads run in it and report to the notify window.
class ClipArtDownloadThread : public LThread {
public:
    explicit ClipArtDownloadThread(HWND notifyWindow);
    ~ClipArtDownloadThread() override;

    HWND NotifyWindow() const { return m_notifyWindow; }
    CRITICAL_SECTION& Lock() { return m_lock; }

protected:
    void Run() override {}

private:
    HWND m_notifyWindow;
    uint8_t m_flag = 0;
    std::wstring m_request;
    CRITICAL_SECTION m_lock;
    uint8_t m_reserved = 0;
};

class ClipArtThumbnailView : public LCustomControl, public LQueuedNotifyDataHandler {
public:
    ClipArtThumbnailView();
    ~ClipArtThumbnailView() override;

    void Paint(LGraphics& graphics) override;
    void OnNotify(WPARAM, void*, LPARAM) override {}

    const LFont& CaptionFont() const { return m_captionFont; }
    ClipArtDownloadThread& DownloadThread() { return m_thread; }
    uint8_t Flag() const { return m_flag; }

private:
    uint8_t m_flag = 1;
    LImage m_picture;
    LFont m_captionFont;
    uint8_t m_secondFlag = 0;
    std::wstring m_text;
    uint8_t m_byte = 0;
    ClipArtDownloadThread m_thread;
};

// The clip-art dialog's picture fetch: the library's fetch into the destination, refused (2) for a
// name that is no plain file name. Returns the out pointer.
int* ClipartFetchPicture(ClipArtLibrary& library, int* out, LTaskContext* task, const wchar_t* name,
                         const wchar_t* destination);
