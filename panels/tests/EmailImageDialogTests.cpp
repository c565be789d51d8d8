#include "panels/EmailImageDialog.h"
#include "testsupport/DialogFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The dialog's own items: the four format radios and the settings button.
uitest::DialogTemplate EmailImageTemplate()
{
    uitest::DialogTemplate t(8, L"Email Image");
    const wchar_t* names[] = {L".jpg", L".png", L".bmp", L".svg"};
    for (int i = 0; i < 4; ++i)
        t.Add({kEmailFormatFirstItem + i, L"Button", BS_AUTORADIOBUTTON | WS_TABSTOP, names[i],
               static_cast<short>(7 + 40 * i), 7, 36, 10});
    t.Add({kEmailSettingsButton, L"Button", WS_TABSTOP, L"Email Settings...", 7, 25, 80, 14});
    t.Add({IDOK, L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, L"Send", 190, 170, 50, 14});
    return t;
}

std::vector<HWND> g_settingsOwners;
bool g_settingsShown = true;

bool FakeSettings(HWND owner)
{
    g_settingsOwners.push_back(owner);
    return g_settingsShown;
}

} // namespace

TEST(EmailImageDialog, RadiosChooseTheAttachmentAndTheButtonOpensTheSettings)
{
    EmailImageDialog dialog;
    uitest::DialogTemplate t = EmailImageTemplate();
    HWND window = uitest::CreateDemo(dialog, t);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(0, dialog.AttachmentFormat());
    EXPECT_STREQ(L".jpg", dialog.AttachmentExtension());
    const struct {
        int item;
        int32_t format;
        const wchar_t* extension;
    } cases[] = {{114, 2, L".bmp"}, {115, 3, L".svg"}, {113, 1, L".png"}, {112, 0, L".jpg"}};
    for (const auto& row : cases) {
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(row.item, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, row.item)));
        EXPECT_EQ(row.format, dialog.AttachmentFormat()) << row.item;
        EXPECT_STREQ(row.extension, dialog.AttachmentExtension()) << row.item;
    }

    // "Email Settings..." opens the settings owned by this dialog; other commands leave the format.
    const EmailSettingsOpener previous = SetEmailSettingsOpener(FakeSettings);
    g_settingsOwners.clear();
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(kEmailSettingsButton, BN_CLICKED), 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(116, BN_CLICKED), 0);
    EXPECT_EQ((std::vector<HWND>{window}), g_settingsOwners);
    EXPECT_EQ(0, dialog.AttachmentFormat());
    // A failed opening does not end the dialog.
    g_settingsShown = false;
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(kEmailSettingsButton, BN_CLICKED), 0);
    EXPECT_EQ(2u, g_settingsOwners.size());
    EXPECT_TRUE(IsWindow(window));
    SetEmailSettingsOpener(previous);
    DestroyWindow(window);
}
