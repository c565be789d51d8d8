// Dialogs from the resources of DialogResources.rc.
#include "testsupport/DialogFixture.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/dialogs/LMainFrameWindow.h"
#include "ui/dialogs/LPropertyPage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using uitest::Pump;

namespace {

class AfterShowDialog : public LDialog {
public:
    std::function<void(AfterShowDialog&)> step;
    bool skinnedAtInit = false;
    void OnInitDialog() override { skinnedAtInit = IsSkinned(); }
    void OnAfterShow() override
    {
        if (step)
            step(*this);
    }
};

std::wstring FontFace(HWND window)
{
    LOGFONTW font = {};
    HFONT handle = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (!handle || !GetObjectW(handle, sizeof(font), &font))
        return L"";
    return font.lfFaceName;
}

} // namespace

TEST(ResourceDialogs, MainDialogGetsTheDialogFontAndKeepsItsItems)
{
    // The resource has no font block: it gains one and its items move behind it.
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_DIALOG);
    ASSERT_NE(resource, nullptr);
    DWORD style;
    memcpy(&style, LockResource(LoadResource(nullptr, resource)), 4);
    ASSERT_EQ(style & DS_SETFONT, 0u);

    LModelessWindow object;
    HWND window = CreateMainDialog(GetModuleHandleW(nullptr), &object);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(object.Handle(), window);
    EXPECT_EQ(FontFace(window), L"MS Shell Dlg 2");
    wchar_t text[16] = {};
    GetDlgItemTextW(window, IDOK, text, 16);
    EXPECT_STREQ(text, L"OK");
    ASSERT_NE(GetDlgItem(window, 1001), nullptr);
    // The edit sits 10 units from the left, in the replaced font's units.
    RECT units = {10, 10, 110, 24};
    MapDialogRect(window, &units);
    EXPECT_EQ(object.GetItemRect(1001).x, units.left);
    EXPECT_EQ(object.GetItemRect(1001).width, units.right - units.left);
    DestroyWindow(window);
}

TEST(ResourceDialogs, RunModalSkinsTheResourceControlsAndAnswersOk)
{
    for (INT_PTR result : {static_cast<INT_PTR>(IDOK), static_cast<INT_PTR>(IDCANCEL)}) {
        AfterShowDialog d;
        d.step = [&](AfterShowDialog& self) { self.End(result); };
        EXPECT_EQ(d.RunModal(nullptr, 3), result == IDOK);
        EXPECT_TRUE(d.skinnedAtInit);
    }
}

namespace {

class ResourcePage : public LPropertyPage {
public:
    int okCount = 0;
    int activeCount = 0;
    bool OnOK() override
    {
        ++okCount;
        return true;
    }
    void OnSetActive() override
    {
        ++activeCount;
        PostMessageW(GetParent(Handle()), PSM_PRESSBUTTON, PSBTN_OK, 0);
    }
};

} // namespace

TEST(ResourceDialogs, PropertySheetOfAResourcePage)
{
    ResourcePage page;
    LPropertySheetPages sheet;
    ASSERT_TRUE(AddPropertyPage(sheet, page, 2));
    EXPECT_EQ(sheet.count, 1);
    EXPECT_EQ(page.Page().dwFlags, static_cast<DWORD>(PSP_HASHELP));
    EXPECT_EQ(page.Page().dwSize, sizeof(PROPSHEETPAGEW));
    EXPECT_GE(RunPropertySheet(nullptr, sheet, L"Sheet"), 0);
    EXPECT_EQ(page.activeCount, 1);
    EXPECT_EQ(page.okCount, 1);
}

class MainFrameWindows : public SettingsTestRoot {};

TEST_F(MainFrameWindows, CreateOnceSavePlacementAndEnd)
{
    WriteSettingInt(L"Frame", L"Height", 3); // below the 10-line minimum
    LMainFrameWindow frame;
    ASSERT_TRUE(frame.Create(nullptr, L"Frame"));
    HWND window = frame.Handle();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(frame.IsModelessFrame());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetPropW(window, L"LModelessWindow")), 0x7FFFFFFFu);
    EXPECT_GE(frame.GetWindowSize().cy, frame.CharHeightsToPixels(10.0f));
    EXPECT_TRUE(frame.Create(nullptr, L"Frame")); // exists: activated, not made again
    EXPECT_EQ(frame.Handle(), window);

    MoveWindow(window, 40, 50, 300, 200, FALSE);
    frame.SavePlacement();
    EXPECT_EQ(ReadSettingInt(L"Frame", L"X", -1), 40);
    EXPECT_EQ(ReadSettingInt(L"Frame", L"Y", -1), 50);
    EXPECT_EQ(ReadSettingInt(L"Frame", L"Width", -1), 300);
    EXPECT_EQ(ReadSettingInt(L"Frame", L"Height", -1), 200);
    EXPECT_FALSE(ReadSettingBool(L"Frame", L"Maximized", true));

    frame.End(1);
    EXPECT_FALSE(IsWindow(window));
    WriteSettingInt(L"Frame", L"X", 7);
    frame.SavePlacement(); // the window is gone: nothing is written
    EXPECT_EQ(ReadSettingInt(L"Frame", L"X", -1), 7);
}
