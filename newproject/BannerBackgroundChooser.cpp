#include "newproject/BannerBackgroundChooser.h"

#include "foundation/files/AppFolders.h"
#include "foundation/system/Clipboard.h"
#include "foundation/text/LFormat.h"
#include "ui/filedialogs/ImageFileBrowse.h"
#include "imaging/interop/ClipboardSession.h"
#include "pdf/render/PdfPageFrameSource.h"
#include "pdf/render/PdfPictureLoad.h"
#include "newproject/BannerPictureFit.h"
#include "ui/dialogs/MessageDialogs.h"

#include <shlwapi.h>

#include <cwchar>

namespace {

void (*g_fileLoadedHook)(const wchar_t*) = nullptr;

} // namespace

void BannerBackgroundChooser::SetFileLoadedHook(void (*hook)(const wchar_t*))
{
    g_fileLoadedHook = hook;
}

BannerBackgroundChooser::BannerBackgroundChooser(uint32_t canvasWidth, uint32_t canvasHeight)
        : LChildDialog(false, false), m_canvasWidth(canvasWidth), m_canvasHeight(canvasHeight)
{}

BannerBackgroundChooser::~BannerBackgroundChooser()
{
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

void BannerBackgroundChooser::OnInitDialog()
{
    CreatePushButton(L"Image from Clipboard", kChooserClipboardButton);
    CreatePushButton(L"Image from File...", kChooserFileButton);
    CreateRadioGroupStart(L"Fit to image (keep aspect ratio)", kChooserKeepAspect);
    CreateRadioButton(L"Fit to image (match canvas aspect ratio)", kChooserMatchCanvas);
    SetChecked(kChooserKeepAspect, true);
}

int BannerBackgroundChooser::GetPanelHeight() const
{
    return DialogUnitsToPixelsY(14 + 7 + 2 * (10 + 4));
}

void BannerBackgroundChooser::Layout(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const int margin = DialogUnitsToPixelsX(7);
    const int gap = DialogUnitsToPixelsX(4);
    const int half = (width - 2 * margin - gap) / 2;
    const int buttonHeight = DialogUnitsToPixelsY(14);
    MoveItem(kChooserClipboardButton, x + margin, y, half, buttonHeight);
    MoveItem(kChooserFileButton, x + margin + half + gap, y, half, buttonHeight);
    const int radioHeight = DialogUnitsToPixelsY(10);
    const int first = y + buttonHeight + DialogUnitsToPixelsY(7);
    MoveItem(kChooserKeepAspect, x + margin, first, width - 2 * margin, radioHeight);
    MoveItem(kChooserMatchCanvas, x + margin, first + radioHeight + DialogUnitsToPixelsY(4), width - 2 * margin,
             radioHeight);
}

void BannerBackgroundChooser::OnCommand(WPARAM wparam, int)
{
    switch (LOWORD(wparam)) {
    case kChooserFileButton:
        Browse();
        return;
    case kChooserClipboardButton:
        UseClipboard();
        return;
    case kChooserKeepAspect:
    case kChooserMatchCanvas: {
        const bool keep = IsButtonChecked(kChooserKeepAspect);
        if (keep == m_keepAspect)
            return;
        m_keepAspect = keep;
        DropPicture();
        Notify();
        return;
    }
    default:
        return;
    }
}

void BannerBackgroundChooser::Browse()
{
    wchar_t folder[MAX_PATH] = {};
    if (m_path[0] && PathFileExistsW(m_path)) {
        wcsncpy(folder, m_path, MAX_PATH - 1);
        PathRemoveFileSpecW(folder);
    } else {
        GetPicturesFolder(folder);
    }
    wchar_t file[MAX_PATH] = {};
    if (BrowseImageFileToOpen(m_window, L"jpg", L"Insert Image", folder, file))
        UseFile(file);
}

void BannerBackgroundChooser::UseFile(const wchar_t* path)
{
    wcsncpy(m_path, path ? path : L"", 259);
    m_path[259] = 0;
    m_source = Source::File;
    DropPicture();
    Notify();
}

void BannerBackgroundChooser::UseClipboard()
{
    if (!ClipboardHasBitmap()) {
        MessageBoxW(m_window, L"There is currently no image copied in your clipboard", L"No Image Available",
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_source = Source::Clipboard;
    DropPicture();
    Notify();
}

void BannerBackgroundChooser::DropPicture()
{
    if (m_picture.IsValid())
        m_picture.Free();
}

void BannerBackgroundChooser::Notify()
{
    if (m_window && GetParent(m_window))
        SendMessageW(GetParent(m_window), WM_APP_NOTIFY_BASE + kChooserChangedCode, 0, 0);
}

bool BannerBackgroundChooser::ReadSource(LImage& picture)
{
    if (m_source == Source::Clipboard) {
        ClipboardSession session;
        if (!session.Open(m_window))
            return false;
        session.GetImage(picture);
        CloseClipboard();
        return picture.IsValid();
    }
    if (!m_path[0])
        return false;
    const wchar_t* extension = PathFindExtensionW(m_path);
    if (_wcsicmp(extension, L".pdf") == 0) {
        PdfDocumentContext context;
        if (!PreparePdfPicture(m_window, m_path, context))
            return false;
        if (LoadPdfPicture(nullptr, m_path, context, picture) != 0) {
            wchar_t message[400];
            FormatToBufferW(message, 400, L"Failed to load image file %ls.", m_path);
            ShowErrorMessage(m_window, message, L"Image Loading Failed");
            return false;
        }
    } else if (!LImage::LoadFile(m_path, picture) || !picture.IsValid()) {
        ShowErrorMessage(m_window, L"Selected image could not be loaded.", L"Image Loading Failed");
        return false;
    }
    if (g_fileLoadedHook)
        g_fileLoadedHook(m_path);
    return true;
}

LImage* BannerBackgroundChooser::GetPicture()
{
    if (m_source == Source::None)
        return nullptr;
    if (m_picture.IsValid())
        return &m_picture;
    LImage source;
    if (!ReadSource(source))
        return nullptr;
    const BannerPictureSize size =
            FitBannerPicture(static_cast<uint32_t>(source.format.width), static_cast<uint32_t>(source.format.height),
                             m_canvasWidth, m_canvasHeight, m_keepAspect);
    if (LImage::ResizeTo(source, m_picture, size.width, size.height, m_keepAspect, 1) != 0 || !m_picture.IsValid()) {
        // A picture read but not fitted (no memory, no scaler for its pixels) is reported as unreadable
        // rather than leaving the user to browse for a picture already chosen.
        m_picture.Free();
        ShowErrorMessage(m_window, L"Selected image could not be loaded.", L"Image Loading Failed");
        return nullptr;
    }
    return &m_picture;
}
