// The password prompt that the editor runs before it opens an encrypted PDF file.
#pragma once

#include "ui/window/LDialog.h"

#include <windows.h>

// Item ids of the dialog.
constexpr int kPdfPasswordMessageId = 1001;
constexpr int kPdfPasswordLabelId = 1002;
constexpr int kPdfPasswordEditId = 1003;
constexpr int kPdfPasswordSeparatorId = 1004;

// "PDF Password": the message, "Password:" with a password edit box, OK and Cancel. OK is enabled only
// while the box holds text and copies it into the buffer (260 characters).
class PdfPasswordDialog : public LDialog {
public:
    // message may be null: "PDF Password:" is shown then.
    PdfPasswordDialog(wchar_t* password, const wchar_t* message) : m_password(password), m_message(message) {}
    // True when closed with OK.
    bool Run(HWND owner);

    void OnInitDialog() override;
    bool OnOK() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

private:
    wchar_t* m_password;
    const wchar_t* m_message;
};

// Before opening: false when no password is needed (or the file cannot be judged; the opening reports
// it); true with a password in the buffer (260 characters) that opens the file, or true with an empty
// buffer when the user cancelled.
bool OpenPdfWithPasswordPrompt(HWND owner, const wchar_t* path, wchar_t* password);
