#include "newproject/StartScreenDialog.h"

#include "newproject/StartScreenLayout.h"
#include "ui/controls/LCustomControl.h"
#include "ui/dialogs/DialogTemplate.h"

namespace {

constexpr UINT kTickMs = 200;

} // namespace

StartScreenDialog::StartScreenDialog() = default;

StartScreenDialog::~StartScreenDialog() = default;

bool ShowStartScreen(StartScreenOwner* owner, int width, int height, LImage* headerPicture, StartScreenDialog& dialog)
{
    dialog.m_owner = owner;
    StartScreenDialogSize(width, height, dialog.m_width, dialog.m_height);
    if (headerPicture && headerPicture->IsValid())
        dialog.m_header.SetHeaderPicture(*headerPicture);
    DialogTemplateRequest request;
    request.style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTEXTHELP;
    request.exStyle = WS_EX_CONTEXTHELP;
    request.width = dialog.m_width;
    request.height = dialog.m_height;
    request.dropShadow = true;
    RegisterDropShadowDialogClass();
    LDialogTemplate block;
    if (!block.Build(request))
        return false;
    HWND parent = owner ? owner->StartScreenParent() : nullptr;
    return block.RunModal(parent, LWindow::StaticDialogProc, reinterpret_cast<LPARAM>(&dialog)) == 1;
}

void StartScreenSizeForWindow(HWND window, int& width, int& height)
{
    RECT client = {};
    int pixelsWidth = 800;
    int pixelsHeight = 600;
    if (window && GetClientRect(window, &client) && client.right > 0 && client.bottom > 0) {
        pixelsWidth = client.right;
        pixelsHeight = client.bottom;
    }
    const int unitX = window ? DialogUnitsToPixelsX(window, 8) : 0;
    const int unitY = window ? DialogUnitsToPixelsY(window, 8) : 0;
    width = unitX > 0 ? pixelsWidth * 8 / unitX : pixelsWidth * 8 / 12;
    height = unitY > 0 ? pixelsHeight * 8 / unitY : pixelsHeight * 8 / 13;
}

void StartScreenDialog::OnInitDialog()
{
    LCustomControl::RegisterWindowClass();
    HWND header = CreateWindowExW(0, L"LPC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, Handle(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStartScreenHeaderId)),
                                  GetModuleHandleW(nullptr), nullptr);
    if (header)
        m_header.AttachToDialogItem(this, kStartScreenHeaderId);
    LTimer::Attach(this);
    Restart(kTickMs);
    if (m_owner) {
        CentreOnParent();
        const POINT at = GetWindowPos();
        if (at.y < 0)
            MoveTo(at.x, 0);
    }
    const int width = DialogUnitsToPixelsX(m_width);
    const int height = DialogUnitsToPixelsY(m_height);
    Layout(0, 0, width, height);
}

void StartScreenDialog::Layout(int, int, int width, int height)
{
    if (m_header.Handle()) {
        MoveWindow(m_header.Handle(), 0, 0, width, height, TRUE);
        // The buttons have their places before the first paint, so that a click finds them.
        m_header.Layout(width, height);
    }
}

void StartScreenDialog::OnTimer(UINT_PTR)
{
    if (!Handle())
        return;
    if (m_owner && m_owner->RecoverUnsavedProjects(Handle())) {
        End(1);
        return;
    }
    if (Handle())
        Restart(kTickMs);
}

void StartScreenDialog::OnCommand(WPARAM wparam, int)
{
    const int id = LOWORD(wparam);
    bool known = id == kStartCloseCommand;
    for (int i = 0; i < m_header.EntryCount() && !known; ++i)
        known = m_header.Entry(i).command == id;
    if (!known)
        return;
    // The command goes to the parent while it exists; a full queue is tried again a bounded number of
    // times, yielding the time slice between tries.
    HWND parent = GetParent(Handle());
    for (int attempt = 0; attempt < kHandOffTries && parent && IsWindow(parent); ++attempt) {
        if (PostMessageW(parent, WM_APP_NOTIFY_BASE + kStartScreenNotifyCode, static_cast<WPARAM>(id), 0))
            break;
        SwitchToThread();
    }
    End(1);
}

bool StartScreenDialog::OnCancel()
{
    // Escape accepts, as the Part's OK and Cancel both do.
    End(1);
    return false;
}

void StartScreenDialog::OnDestroy()
{
    Stop();
    LTimer::Detach(this);
}
