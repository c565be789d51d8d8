#include "pdf/PdfPasswordPrompt.h"

#include "foundation/text/LString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfFile.h"
#include "ui/dialogs/MessageDialogs.h"

#include <cwchar>
#include <memory>

namespace {

constexpr wchar_t kCaption[] = L"PDF Password";

} // namespace

bool PdfPasswordDialog::Run(HWND owner)
{
    return DoModal(owner);
}

void PdfPasswordDialog::OnInitDialog()
{
    SetText(kCaption);
    LString message;
    if (m_message && *m_message)
        message.Assign(m_message);
    else
        message.SetFormatted(L"%s:", kCaption);
    CreateLabel(message.Text(), kPdfPasswordMessageId);
    CreateLabel(L"Password:", kPdfPasswordLabelId);
    CreateEdit(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, kPdfPasswordEditId);
    CreateSeparator(kPdfPasswordSeparatorId);
    CreateOkCancelButtons();

    // 240 units wide, 7-unit margins, 4 units between rows; the row of label and edit at least 12 high.
    SetClientSizeInDialogUnits(240, 100);
    const int margin = DialogUnitsToPixelsX(7);
    const int top = DialogUnitsToPixelsY(7);
    const int gap = DialogUnitsToPixelsY(4);
    const int width = DialogUnitsToPixelsX(240) - 2 * margin;
    const int messageHeight = GetItemTextHeight(kPdfPasswordMessageId, width);
    MoveWindow(Item(kPdfPasswordMessageId), margin, top, width, messageHeight, FALSE);
    const int rowTop = top + messageHeight + gap;
    const int rowHeight = DialogUnitsToPixelsY(12);
    const int labelWidth = GetItemTextWidth(kPdfPasswordLabelId) + DialogUnitsToPixelsX(4);
    MoveWindow(Item(kPdfPasswordLabelId), margin, rowTop + DialogUnitsToPixelsY(2), labelWidth, rowHeight, FALSE);
    MoveWindow(Item(kPdfPasswordEditId), margin + labelWidth, rowTop, width - labelWidth, rowHeight, FALSE);
    const int separatorTop = rowTop + rowHeight + gap;
    MoveWindow(Item(kPdfPasswordSeparatorId), margin, separatorTop, width, 2, FALSE);
    const int buttonsHeight = DialogUnitsToPixelsY(14);
    const int clientHeight = separatorTop + 2 + gap + buttonsHeight + top;
    RECT client = {0, 0, DialogUnitsToPixelsX(240), clientHeight};
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(m_window, GWL_EXSTYLE)));
    SetWindowPos(m_window, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    const SIZE size = GetClientSize();
    PlaceStandardButtons(0, 0, size.cx, size.cy);
    SetItemText(kPdfPasswordEditId, m_password);
    SendMessageW(Item(kPdfPasswordEditId), EM_SETSEL, 0, -1);
    EnableItem(IDOK, m_password[0] != 0);
    CentreOnParent();
    FocusItem(kPdfPasswordEditId);
}

void PdfPasswordDialog::OnCommand(WPARAM wparam, int notificationCode)
{
    if (LOWORD(wparam) == kPdfPasswordEditId && notificationCode == EN_CHANGE) {
        EnableItem(IDOK, GetWindowTextLengthW(Item(kPdfPasswordEditId)) > 0);
        return;
    }
    LDialog::OnCommand(wparam, notificationCode);
}

bool PdfPasswordDialog::OnOK()
{
    GetItemText(kPdfPasswordEditId, m_password);
    return true;
}

bool OpenPdfWithPasswordPrompt(HWND owner, const wchar_t* path, wchar_t* password)
{
    if (!path || !password)
        return false;
    std::unique_ptr<PdfFile> file(new PdfFile());
    if (!file->Open(path))
        return false;
    int major = 0;
    int minor = 0;
    file->ReadHeader(major, minor);
    LNullTaskContext task;
    if (major > 1 || (major == 1 && minor > 7) || file->ReadCrossReference(task) != 0)
        return false;
    if (file->SetUpSecurity(0, L"") || !file->IsEncrypted())
        return false;
    if (password[0] && file->SetUpSecurity(0, password))
        return true;
    const wchar_t* name = std::wcsrchr(path, L'\\');
    const wchar_t* slash = std::wcsrchr(path, L'/');
    if (slash && (!name || slash > name))
        name = slash;
    name = name ? name + 1 : path;
    LString message;
    if (file->SecurityHandler())
        message.SetFormatted(L"The PDF file (%s) is protected. Please enter a password to open the file.", name);
    else
        message.SetFormatted(L"The expected access to the PDF file (%s) is limited by PDF access permissions. "
                             L"Please enter correct owner password.",
                             name);
    for (;;) {
        password[0] = 0;
        PdfPasswordDialog dialog(password, message.Text());
        if (!dialog.Run(owner)) {
            password[0] = 0;
            return true;
        }
        if (!password[0])
            continue;
        if (file->SetUpSecurity(0, password))
            return true;
        ShowInfoMessage(owner,
                        L"The PDF password is not correct. Please check the state of the key Caps Lock and try again.",
                        L"Wrong PDF Password");
    }
}
