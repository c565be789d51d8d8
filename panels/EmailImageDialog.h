// The command handler of the editor's "Email Image" dialog (dialog resource 72): the radio buttons 112
// ".jpg", 113 ".png", 114 ".bmp" and 115 ".svg" choose the attachment's format (0 to 3, 0 at the start;
// after OK the attached file is named with that extension), and the button 118 "Email Settings..." opens
// the "Email Settings" dialog (resource 71) owned by this dialog. Every other command is the base's.
#pragma once

#include "ui/window/LDialog.h"

#include <cstdint>

constexpr int kEmailImageDialogId = 72;
constexpr int kEmailSettingsDialogId = 71;
constexpr int kEmailFormatFirstItem = 112; // .jpg; .png, .bmp and .svg follow
constexpr int kEmailSettingsButton = 118;

// Opens the "Email Settings" dialog owned by the window; false when it could not be shown. The mail
// settings install theirs; until then the stand-in fails.
using EmailSettingsOpener = bool (*)(HWND owner);
// Installs the opener (null: the stand-in) and answers the previous one, so tests can restore it.
EmailSettingsOpener SetEmailSettingsOpener(EmailSettingsOpener opener);
// Opens the "Email Settings" dialog through the installed opener.
bool OpenEmailSettings(HWND owner);

class EmailImageDialog : public LDialog {
public:
    bool Run(HWND owner) { return RunModal(owner, kEmailImageDialogId); }

    void OnCommand(WPARAM wparam, int notificationCode) override;

    // 0 .jpg, 1 .png, 2 .bmp, 3 .svg.
    int32_t AttachmentFormat() const { return m_format; }
    // The attachment's extension with its dot (".jpg" for format 0).
    const wchar_t* AttachmentExtension() const;

private:
    int32_t m_format = 0;
};
