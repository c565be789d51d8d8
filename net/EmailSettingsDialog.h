// The "Email Settings" dialog (resource 71): how the editor sends mail (the user's mail program, an
// SMTP server, or directly to the recipients' servers), the server, sign-in, TLS and reply-address
// settings of section "Email". Pre-filled once from the default mail program's account.
#pragma once

#include "ui/window/LDialog.h"

#include <string>

constexpr int kEmailSettingsDialog = 71;

// Control ids of dialog 71.
enum EmailSettingsItem : int {
    kEmailUseMapi = 103,
    kEmailUseSmtp = 106,
    kEmailHost = 108,
    kEmailUserName = 111,
    kEmailPassword = 113,
    kEmailUseTls = 115,
    kEmailSendDirectFallback = 116,
    kEmailSendDirect = 117,
    kEmailReplyAddress = 121,
};

class EmailSettingsWindow : public LDialog {
public:
    bool Run(HWND owner) { return RunModal(owner, kEmailSettingsDialog); }

    void OnInitDialog() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    // Checks the fields (a balloon at the first that fails keeps the dialog open) and saves them.
    bool OnOK() override;
    void ShowHelp() override;

    // The host as it is saved: the box's text trimmed, a list entry's text between "[" and "]".
    std::wstring HostText() const;

private:
    std::wstring ItemText(int id) const;
    void UpdateEnabling();
    void OnPresetChosen();
};

// Runs the dialog modally; true when confirmed with OK.
bool EmailSettingsDialog(HWND owner);

// The preset list: the heading, the popular services, a separator and the rest, each "Name [host]".
extern const wchar_t* const kEmailHostPresets[];
extern const int kEmailHostPresetCount;
