#include "shell/dialogs/SmallDialogWindows.h"

#include "shell/dialogs/EmailSending.h"
#include "ui/window/HelpTopics.h"

#include <commctrl.h>

#include <cwchar>
#include <cwctype>

std::wstring EmailShareDialog::ItemText(int id) const
{
    HWND item = Item(id);
    if (!item)
        return std::wstring();
    const int length = GetWindowTextLengthW(item);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(item, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

void EmailShareDialog::OnInitDialog()
{
    EmailImageDialog::OnInitDialog();
    SetDlgItemTextW(Handle(), IDOK, L"Send");
    // The format starts as .jpg, and its radio shows it.
    CheckDlgButton(Handle(), kEmailFormatFirstItem, BST_CHECKED);
}

bool EmailShareDialog::OnOK()
{
    const std::wstring address = ItemText(101);
    if (const wchar_t* refusal = CheckEmailAddress(address.c_str())) {
        ShowItemWarningBalloon(101, refusal, nullptr);
        return false;
    }
    m_address = address;
    m_subject = ItemText(103);
    m_body = EmailBodyWithCredit(ItemText(105).c_str());
    return true;
}

void EmailShareDialog::ShowHelp()
{
    OpenHelpTopic(L"emaildlg");
}

ContentExpandDialog::ContentExpandDialog(const wchar_t* title, const wchar_t* label, bool heightMode)
        : m_title(title ? title : L""), m_label(label ? label : L""), m_heightMode(heightMode)
{}

void ContentExpandDialog::OnInitDialog()
{
    LDialog::OnInitDialog();
    HWND dialog = Handle();
    SetWindowTextW(dialog, m_title.c_str());
    SetDlgItemTextW(dialog, 102, m_label.c_str());
    // One row of the two is shown, placed below the label.
    const int shown[] = {103, 104, 105};
    const int heightRow[] = {106, 107};
    for (int id : shown)
        ShowWindow(GetDlgItem(dialog, id), m_heightMode ? SW_HIDE : SW_SHOW);
    for (int id : heightRow)
        ShowWindow(GetDlgItem(dialog, id), m_heightMode ? SW_SHOW : SW_HIDE);
    if (m_heightMode) {
        RECT widthEdit = {};
        RECT heightEdit = {};
        GetWindowRect(GetDlgItem(dialog, 103), &widthEdit);
        GetWindowRect(GetDlgItem(dialog, 106), &heightEdit);
        const int dy = widthEdit.top - heightEdit.top;
        for (int id : heightRow) {
            HWND item = GetDlgItem(dialog, id);
            RECT rect = {};
            GetWindowRect(item, &rect);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
            SetWindowPos(item, nullptr, rect.left, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
    }
    const int spin = m_heightMode ? 107 : 104;
    SendDlgItemMessageW(dialog, spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dialog, CheckedItem())), 0);
    SendDlgItemMessageW(dialog, spin, UDM_SETRANGE32, 0, m_maximum);
    SendDlgItemMessageW(dialog, spin, UDM_SETPOS32, 0, m_amount);
    SetDlgItemInt(dialog, CheckedItem(), static_cast<UINT>(m_amount), TRUE);
}

bool ContentExpandDialog::OnOK()
{
    wchar_t text[64] = {};
    GetDlgItemTextW(Handle(), CheckedItem(), text, 64);
    // The signed number the field begins with; thousands commas are skipped.
    int64_t amount = 0;
    const wchar_t* c = text;
    while (iswspace(*c))
        ++c;
    const bool negative = *c == L'-';
    if (negative || *c == L'+')
        ++c;
    for (; *c; ++c) {
        if (*c == L',')
            continue;
        if (!iswdigit(*c))
            break;
        if (amount < 100000000)
            amount = amount * 10 + (*c - L'0');
    }
    if (negative)
        amount = -amount;
    const DialogRefusal refusal = CheckContentExpandAmount(amount, m_heightMode, m_maximum);
    if (refusal.text) {
        ShowItemWarningBalloon(refusal.item, refusal.text, nullptr);
        return false;
    }
    m_amount = static_cast<int32_t>(amount);
    return true;
}

void ContentExpandDialog::ShowHelp()
{
    OpenHelpTopic(L"conexpdlg");
}
