#include "net/EmailSettingsDialog.h"

#include "foundation/settings/EncryptedSettings.h"
#include "foundation/settings/LSettings.h"
#include "net/EmailMessage.h"
#include "net/MailAccounts.h"
#include "net/MailClient.h"
#include "net/Sockets.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/window/HelpTopics.h"

#include <commctrl.h>

#include <cwchar>

namespace {

constexpr const wchar_t* kSettingsSection = L"Email";
constexpr const wchar_t* kSeparatorEntry = L"____________________";

bool ButtonOn(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void SetButton(HWND dialog, int id, bool checked)
{
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// The edit inside the host's extended combo box.
HWND HostEdit(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, kEmailHost);
    HWND edit = reinterpret_cast<HWND>(SendMessageW(combo, CBEM_GETEDITCONTROL, 0, 0));
    return edit ? edit : combo;
}

std::wstring WindowText(HWND window)
{
    const int length = window ? GetWindowTextLengthW(window) : 0;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    if (length > 0)
        GetWindowTextW(window, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

bool MapiAvailable()
{
    HMODULE library = LoadLibraryW(L"MAPI32.DLL");
    if (!library)
        return false;
    FreeLibrary(library);
    wchar_t client[260];
    return GetDefaultMailClient(client);
}

} // namespace

const wchar_t* const kEmailHostPresets[] = {
        L"--Most Popular--",
        L"Gmail [smtp.gmail.com]",
        L"Outlook.com [smtp-mail.outlook.com]",
        L"Yahoo! Mail [smtp.mail.yahoo.com]",
        L"iCloud Mail [smtp.mail.me.com]",
        L"AOL Mail [smtp.aol.com]",
        L"Office 365 [smtp.office365.com]",
        L"Zoho Mail [smtp.zoho.com]",
        L"GMX [mail.gmx.com]",
        L"Mail.com [smtp.mail.com]",
        kSeparatorEntry,
        L"1&1 IONOS [smtp.ionos.com]",
        L"AT&T [smtp.mail.att.net]",
        L"BT Internet [mail.btinternet.com]",
        L"Comcast [smtp.comcast.net]",
        L"Cox [smtp.cox.net:25]",
        L"Earthlink [smtpauth.earthlink.net]",
        L"Fastmail [smtp.fastmail.com]",
        L"Frontier [smtp.frontier.com]",
        L"GoDaddy [smtpout.secureserver.net]",
        L"Hotmail [smtp-mail.outlook.com]",
        L"Mail.ru [smtp.mail.ru]",
        L"Optimum [mail.optonline.net]",
        L"Orange [smtp.orange.fr]",
        L"Proton Mail Bridge [127.0.0.1:1025]",
        L"Rackspace [secure.emailsrvr.com]",
        L"Shaw [mail.shaw.ca:25]",
        L"Spectrum [mail.twc.com]",
        L"T-Online [securesmtp.t-online.de]",
        L"Verizon [smtp.verizon.net]",
        L"Virgin Media [smtp.virginmedia.com]",
        L"Web.de [smtp.web.de]",
        L"Windstream [smtp.windstream.net:25]",
        L"Yandex [smtp.yandex.com]",
};
const int kEmailHostPresetCount = static_cast<int>(sizeof(kEmailHostPresets) / sizeof(kEmailHostPresets[0]));

std::wstring EmailSettingsWindow::ItemText(int id) const
{
    return WindowText(Item(id));
}

void EmailSettingsWindow::OnInitDialog()
{
    LDialog::OnInitDialog();
    StartWinsock();
    EnsureEmailDefaults();
    HWND dialog = Handle();
    const bool useMapi = ReadSettingBool(kSettingsSection, L"UseMAPI", true);
    const bool useSmtp = !useMapi && ReadSettingBool(kSettingsSection, L"UseSMTPHost", false);
    SetButton(dialog, kEmailUseMapi, useMapi);
    SetButton(dialog, kEmailUseSmtp, useSmtp);
    SetButton(dialog, kEmailSendDirect, !useMapi && !useSmtp);
    SetButton(dialog, kEmailSendDirectFallback, ReadSettingBool(kSettingsSection, L"SendDirect", true));
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_USEREX_CLASSES};
    InitCommonControlsEx(&controls);
    SendMessageW(HostEdit(dialog), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"e.g., smtp.example.com"));
    SendDlgItemMessageW(dialog, kEmailReplyAddress, EM_SETCUEBANNER, TRUE,
                        reinterpret_cast<LPARAM>(L"e.g., name@example.com"));
    HWND combo = Item(kEmailHost);
    for (int i = 0; i < kEmailHostPresetCount; ++i) {
        COMBOBOXEXITEMW item = {};
        item.mask = CBEIF_TEXT;
        item.iItem = -1;
        item.pszText = const_cast<wchar_t*>(kEmailHostPresets[i]);
        SendMessageW(combo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    wchar_t text[260] = {};
    ReadSettingString(kSettingsSection, L"MailSMTPHost", L"", text);
    SetWindowTextW(HostEdit(dialog), text);
    if (text[0]) {
        const std::wstring bracketed = std::wstring(L"[") + text + L"]";
        for (int i = 1; i < kEmailHostPresetCount; ++i)
            if (std::wcsstr(kEmailHostPresets[i], bracketed.c_str())) {
                SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                break;
            }
    }
    ReadSettingString(kSettingsSection, L"ReplyToEmail", L"", text);
    SetDlgItemTextW(dialog, kEmailReplyAddress, text);
    ReadSettingString(kSettingsSection, L"SMTPUserName", L"", text);
    SetDlgItemTextW(dialog, kEmailUserName, text);
    ReadEncryptedSettingString(kSettingsSection, L"SMTPPassword", text);
    SetDlgItemTextW(dialog, kEmailPassword, text);
    SecureZeroMemory(text, sizeof(text));
    SetButton(dialog, kEmailUseTls, ReadSettingBool(kSettingsSection, L"UseSSL", false));
    UpdateEnabling();
}

void EmailSettingsWindow::UpdateEnabling()
{
    HWND dialog = Handle();
    const bool smtp = ButtonOn(dialog, kEmailUseSmtp);
    const bool direct = ButtonOn(dialog, kEmailSendDirect);
    for (int id :
         {109, static_cast<int>(kEmailHost), 112, static_cast<int>(kEmailUserName), 114,
          static_cast<int>(kEmailPassword), static_cast<int>(kEmailUseTls), static_cast<int>(kEmailSendDirectFallback)})
        EnableItem(id, smtp);
    for (int id : {120, static_cast<int>(kEmailReplyAddress), 122})
        EnableItem(id, smtp || direct);
}

void EmailSettingsWindow::OnPresetChosen()
{
    HWND combo = Item(kEmailHost);
    const int index = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    if (index <= 0 || index >= kEmailHostPresetCount || kEmailHostPresets[index] == kSeparatorEntry)
        return;
    SetButton(Handle(), kEmailUseTls, !std::wcsstr(kEmailHostPresets[index], L":25"));
}

void EmailSettingsWindow::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    if ((id == kEmailUseMapi || id == kEmailUseSmtp || id == kEmailSendDirect) && notificationCode == BN_CLICKED) {
        UpdateEnabling();
        return;
    }
    if (id == kEmailHost && notificationCode == CBN_SELCHANGE) {
        OnPresetChosen();
        return;
    }
    LDialog::OnCommand(wparam, notificationCode);
}

std::wstring EmailSettingsWindow::HostText() const
{
    std::wstring host = WindowText(HostEdit(Handle()));
    const size_t open = host.find(L'[');
    const size_t close = host.find(L']', open == std::wstring::npos ? 0 : open);
    if (open != std::wstring::npos && close != std::wstring::npos)
        host = host.substr(open + 1, close - open - 1);
    const size_t first = host.find_first_not_of(L" \t");
    const size_t last = host.find_last_not_of(L" \t");
    return first == std::wstring::npos ? std::wstring() : host.substr(first, last - first + 1);
}

bool EmailSettingsWindow::OnOK()
{
    HWND dialog = Handle();
    const bool mapi = ButtonOn(dialog, kEmailUseMapi);
    const bool smtp = ButtonOn(dialog, kEmailUseSmtp);
    if (mapi && !MapiAvailable()) {
        ShowMessageOneButton(L"Continue", dialog,
                             L"Your email software (e.g. Outlook, Thunderbird etc.) has not been set up for MAPI. "
                             L"Refer to your email software Help to find out how to set it up for MAPI. Otherwise "
                             L"use the SMTP option.",
                             L"MAPI Not Detected", TD_WARNING_ICON, MB_ICONWARNING);
        return false;
    }
    const std::wstring host = HostText();
    const std::wstring reply = ItemText(kEmailReplyAddress);
    const std::wstring user = ItemText(kEmailUserName);
    std::wstring password = ItemText(kEmailPassword);
    if (!mapi) {
        const wchar_t* title = nullptr;
        const wchar_t* text = nullptr;
        int item = kEmailReplyAddress;
        if (reply.empty()) {
            title = L"Reply Email Required";
            text = L"If you choose SMTP you must enter a valid reply-to address. Enter your email address.";
        } else if (!IsValidRecipientList(reply.c_str())) {
            text = L"Please enter a valid reply-to email address.";
        } else if (smtp && host.empty()) {
            item = kEmailHost;
            title = L"Mail host required";
            text = L"If you choose SMTP you must enter an SMTP mail host. Call your ISP if you don't know what your "
                   L"SMTP mail host is.";
        } else if (smtp && user.empty()) {
            item = kEmailUserName;
            title = L"User Name Required";
            text = L"If your SMTP server requires authentication, you must enter a SMTP username to connect to your "
                   L"server.";
        } else if (smtp && password.empty()) {
            item = kEmailPassword;
            title = L"Password Required";
            text = L"If your SMTP server requires authentication, you must enter a valid SMTP password to connect to "
                   L"your server.";
        }
        if (text) {
            ShowItemBalloon(item, TTI_WARNING, title, text);
            if (!password.empty())
                SecureZeroMemory(&password[0], password.size() * sizeof(wchar_t));
            return false;
        }
    }
    WriteSettingBool(kSettingsSection, L"SendDirect", ButtonOn(dialog, kEmailSendDirectFallback));
    WriteSettingBool(kSettingsSection, L"UseMAPI", mapi);
    WriteSettingBool(kSettingsSection, L"UseSMTPHost", smtp);
    WriteSettingString(kSettingsSection, L"MailSMTPHost", host.c_str());
    WriteSettingString(kSettingsSection, L"SMTPUserName", user.c_str());
    WriteEncryptedSettingString(kSettingsSection, L"SMTPPassword", password.c_str());
    if (!password.empty())
        SecureZeroMemory(&password[0], password.size() * sizeof(wchar_t));
    WriteSettingString(kSettingsSection, L"ReplyToEmail", reply.c_str());
    WriteSettingBool(kSettingsSection, L"UseSSL", ButtonOn(dialog, kEmailUseTls));
    WriteSettingBool(kSettingsSection, L"SetViewed", true);
    return true;
}

void EmailSettingsWindow::ShowHelp()
{
    OpenHelpTopic(L"10018");
}

bool EmailSettingsDialog(HWND owner)
{
    EmailSettingsWindow window;
    return window.Run(owner);
}
