#include "ui/widgets/LWidgetDialog.h"

#include "ui/dialogs/DialogTemplate.h"
#include "ui/widgets/WidgetRequests.h"

#include <imm.h>

#include <new>

void LWidgetDialog::OnInitDialog()
{
    LDialogWithKeys::OnInitDialog();
    if (!CreateChildControl(L"", kWidgetHostItemId, L"LPC", WS_CHILD | WS_VISIBLE, 0))
        return;
    m_widget->AttachToDialog(this, kWidgetHostItemId);
    m_widget->HostPart().AttachToDialogItem(this, kWidgetHostItemId);
    m_widget->OnCreated();
    BindAccessibility(m_widget->Accessibility(), Item(kWidgetHostItemId));
    const COLORREF background = kWidgetDialogBackground;
    SendRequest(m_widget, kReqSetBackground, &background, sizeof(background));
    SizeHostToClient();
}

void LWidgetDialog::SizeHostToClient()
{
    HWND item = Item(kWidgetHostItemId);
    if (!item)
        return;
    RECT client = {};
    GetClientRect(m_window, &client);
    MoveWindow(item, 0, 0, client.right, client.bottom, TRUE);
}

INT_PTR LWidgetDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_SIZE && wparam != SIZE_MINIMIZED)
        SizeHostToClient();
    return LDialogWithKeys::HandleMessage(message, wparam, lparam);
}

void LWidgetDialog::OnDestroy()
{
    UnbindAccessibility(m_widget->Accessibility());
    m_widget->OnDestroying();
    UnregisterWidget(m_widget);
    m_widget->Detach();
    LDialogWithKeys::OnDestroy();
}

bool LWidgetDialog::OnOK()
{
    return m_widget->OnOK();
}

bool LWidgetDialog::OnCancel()
{
    return m_widget->OnCancel();
}

void LWidgetDialog::ShowHelp()
{
    m_widget->ShowHelp();
}

bool LWidgetDialog::OnImeMessage(UINT message, WPARAM, LPARAM lparam)
{
    if (message != WM_IME_COMPOSITION || !(lparam & GCS_RESULTSTR))
        return false;
    wchar_t text[kWidgetTextCapacity] = {};
    const LONG bytes =
            SystemImeApi().GetCompositionString(Item(kWidgetHostItemId), GCS_RESULTSTR, text, sizeof(text) - 2);
    if (bytes < 0)
        return false;
    const LONG count = bytes / static_cast<LONG>(sizeof(wchar_t));
    for (LONG i = 0; i < count && i < kWidgetTextCapacity - 1; ++i)
        SendEvent(m_widget, kEvChar, static_cast<uint16_t>(text[i]));
    return true;
}

// --- the window widget run as a dialog ---

int LDialogWindowWidget::RunDialog(HWND owner, int width, int height)
{
    m_dialogResult = 2;
    if (m_ownedDialog)
        return m_dialogResult;
    m_ownedDialog = new (std::nothrow) LWidgetDialog(this);
    if (!m_ownedDialog)
        return m_dialogResult;
    m_ownedDialog->RunModal(owner, width, height);
    delete m_ownedDialog;
    m_ownedDialog = nullptr;
    return m_dialogResult;
}

HWND LDialogWindowWidget::CreateModelessDialog(HWND owner, int width, int height)
{
    if (m_ownedDialog)
        return m_ownedDialog->Handle();
    m_ownedDialog = new (std::nothrow) LWidgetDialog(this);
    if (!m_ownedDialog)
        return nullptr;
    DialogTemplateRequest request;
    request.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
    request.width = width;
    request.height = height;
    LDialogTemplate block;
    if (!block.Build(request))
        return nullptr;
    return block.CreateModeless(owner, LWindow::StaticDialogProc, reinterpret_cast<LPARAM>(m_ownedDialog));
}

void LDialogWindowWidget::EndDialog(int result)
{
    m_dialogResult = result;
    if (m_ownedDialog)
        m_ownedDialog->End(result);
}

void LDialogWindowWidget::OnCreated()
{
    BuildWidgets();
    for (LWidget* child = m_firstChild; child; child = child->Next())
        if (ReadBool(child, kReqCanFocus)) {
            SetFocus(child->Handle(), true);
            break;
        }
}

bool LDialogWindowWidget::HandleCommand(int id)
{
    switch (id) {
    case IDOK:
        if (OnOK())
            EndDialog(1);
        return true;
    case IDCANCEL:
        if (OnCancel())
            EndDialog(2);
        return true;
    case IDC_DIALOG_HELP:
        ShowHelp();
        return true;
    default:
        return false;
    }
}

int LDialogWindowWidget::HandleKeyEvent(WidgetEvent event)
{
    const bool pressed = event.code == kEvKeyPress;
    if (EventForm(event.code) != kFormKey || (event.code != kEvKeyPress && event.code != kEvKeyDown))
        return LContainerWidget::HandleKeyEvent(event);
    LWidget* focused = m_focusHandle ? FindWidget(m_focusHandle) : nullptr;
    if (IsNullOrRootWidget(focused))
        focused = nullptr;
    const uint32_t key = static_cast<uint32_t>(event.data) & 0xFFFF;
    const bool shift = (event.data & kWidgetKeyShift) != 0;
    const bool onlyShift = (event.data & (kWidgetKeyCtrl | kWidgetKeyAlt)) == 0;
    auto claims = [&](uint32_t question) { return focused && ReadBool(focused, question); };
    switch (key) {
    case VK_RETURN:
        if (claims(kReqHandlesEnter))
            break;
        if (pressed && OnOK())
            EndDialog(1);
        return kWidgetHandled;
    case VK_ESCAPE:
        if (pressed && OnCancel())
            EndDialog(2);
        return kWidgetHandled;
    case VK_TAB:
        if (!onlyShift || claims(kReqHandlesTab))
            break;
        if (pressed)
            MoveFocusByKeyboard(!shift, false);
        return kWidgetHandled;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (claims(kReqHandlesArrows))
            break;
        if (pressed)
            MoveFocusByKeyboard(key == VK_RIGHT || key == VK_DOWN, true);
        return kWidgetHandled;
    default:
        break;
    }
    return LContainerWidget::HandleKeyEvent(event);
}
