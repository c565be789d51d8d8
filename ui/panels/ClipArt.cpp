// The clip-art thumbnail view's lifetime and the dialog's picture fetch.
#include "ui/panels/ClipArt.h"

#include "graphics/LGraphics.h"
#include "ui/panels/ClipArtNames.h"

ClipArtDownloadThread::ClipArtDownloadThread(HWND notifyWindow) : m_notifyWindow(notifyWindow)
{
    InitializeCriticalSection(&m_lock);
}

ClipArtDownloadThread::~ClipArtDownloadThread()
{
    Stop();
    DeleteCriticalSection(&m_lock);
}

ClipArtThumbnailView::ClipArtThumbnailView() : m_thread(Window())
{
    m_captionFont.CreateWithFace(16, 1, FF_SWISS, L"MS Shell Dlg 2");
}

ClipArtThumbnailView::~ClipArtThumbnailView()
{
    // The thread stops before the handler's window and the picture go.
    m_thread.Stop();
}

void ClipArtThumbnailView::Paint(LGraphics& graphics)
{
    int width = 0, height = 0;
    graphics.GetSize(width, height);
    graphics.LPaintDC::FillRect(0xFFFFFF, 0, 0, width, height);
    if (m_picture.IsValid())
        graphics.DrawImageAtPoint(m_picture, 0, 0, LGraphics::QualityBilinear);
}

int* ClipartFetchPicture(ClipArtLibrary& library, int* out, LTaskContext* task, const wchar_t* name,
                         const wchar_t* destination)
{
    if (!out)
        return out;
    *out = IsSafeClipArtName(name) && destination ? library.FetchPicture(task, name, destination) : 2;
    return out;
}
