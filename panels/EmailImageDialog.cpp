#include "panels/EmailImageDialog.h"

#include <commctrl.h>

namespace {

constexpr const wchar_t* kExtensions[] = {L".jpg", L".png", L".bmp", L".svg"};
constexpr int32_t kFormatCount = 4;

// Until the mail settings install their dialog, the button says it cannot open it.
bool OpenNoEmailSettings(HWND)
{
    return false;
}

EmailSettingsOpener g_opener = OpenNoEmailSettings;

} // namespace

EmailSettingsOpener SetEmailSettingsOpener(EmailSettingsOpener opener)
{
    const EmailSettingsOpener previous = g_opener;
    g_opener = opener ? opener : OpenNoEmailSettings;
    return previous;
}

bool OpenEmailSettings(HWND owner)
{
    return g_opener(owner);
}

void EmailImageDialog::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    if (id >= kEmailFormatFirstItem && id < kEmailFormatFirstItem + kFormatCount) {
        m_format = id - kEmailFormatFirstItem;
        return;
    }
    if (id == kEmailSettingsButton) {
        if (!OpenEmailSettings(Handle()))
            ShowItemBalloon(kEmailSettingsButton, TTI_NONE, nullptr, L"Unable to open the email settings.");
        return;
    }
    LDialog::OnCommand(wparam, notificationCode);
}

const wchar_t* EmailImageDialog::AttachmentExtension() const
{
    return kExtensions[m_format >= 0 && m_format < kFormatCount ? m_format : 0];
}
