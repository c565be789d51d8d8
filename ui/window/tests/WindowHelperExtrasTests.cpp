#include "testsupport/DialogFixture.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/SkinTestSupport.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/WindowsVersion.h"
#include "ui/skin/SkinSubclass.h"
#include "ui/skin/SkinnedScrollOverlay.h"
#include "ui/window/ImageRecordList.h"
#include "ui/window/WindowHelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace uitest;

namespace {

bool VistaVersion(OSVERSIONINFOEXW& info)
{
    info.dwMajorVersion = 6;
    info.dwMinorVersion = 0;
    info.dwBuildNumber = 6002;
    return true;
}
bool AtLeastVista(uint32_t major, uint32_t minor, uint16_t, uint16_t)
{
    return major < 6 || (major == 6 && minor == 0);
}
bool NoVersionText(const wchar_t*, wchar_t*, uint32_t)
{
    return false;
}
bool NotWineWindowHelperExtras()
{
    return false;
}
const OsVersionSource kVista = {VistaVersion, AtLeastVista, NoVersionText, NotWineWindowHelperExtras};

std::wstring CueBanner(HWND edit)
{
    wchar_t text[64] = {};
    if (!SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(text), 64))
        return std::wstring();
    return text;
}

} // namespace

TEST(WindowHelperExtras, EditPromptUsesTheCueBannerFromVistaOnAndTheSubclassBefore)
{
    Demo<> demo;
    HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, demo.handle, nullptr,
                                GetModuleHandleW(nullptr), nullptr);

    // This platform answers as before Vista: the library's prompt subclass shows the text.
    SetEditPrompt(&demo.object, edit, L"Search");
    EXPECT_NE(PreviousProc(edit, L"OldWndProcEditPrompt"), nullptr);
    EXPECT_EQ(CueBanner(edit), L"");

    // From Vista on, the edit's own cue banner carries it; an edit that refuses the message (the
    // classic edit of a program without the version 6 controls) falls back to the subclass.
    HWND other = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 30, 100, 20, demo.handle, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetOsVersionSourceForTesting(&kVista);
    SetEditPrompt(&demo.object, other, L"Name");
    SetOsVersionSourceForTesting(nullptr);
    const bool banner = CueBanner(other) == L"Name";
    const bool subclassed = PreviousProc(other, L"OldWndProcEditPrompt") != nullptr;
    EXPECT_NE(banner, subclassed);
}

TEST(WindowHelperExtras, ScrollBarsAndSizeGripsAreSkinnedOnlyInSkinnedWindows)
{
    skintest::DarkDemo dark;
    HWND bar = dark.object.CreateVerticalScrollBar(300);
    HWND grip = CreateSizeGrip(&dark.object);
    ASSERT_TRUE(bar && grip);
    EXPECT_NE(ScrollBarOverlayOf(bar), nullptr);
    EXPECT_NE(PreviousProc(grip), nullptr);

    Demo<> plain;
    plain.object.SetSkinned(false);
    HWND plainBar = plain.object.CreateHorizontalScrollBar(301);
    HWND plainGrip = CreateSizeGrip(&plain.object);
    ASSERT_TRUE(plainBar && plainGrip);
    EXPECT_EQ(ScrollBarOverlayOf(plainBar), nullptr);
    EXPECT_EQ(PreviousProc(plainGrip), nullptr);
    EXPECT_EQ(GetDlgCtrlID(plainGrip), -1);
}

class SaveAndClear : public SettingsTestRoot {};

TEST_F(SaveAndClear, PlacementIsStoredAndHandlersAreFreed)
{
    Demo<> demo;
    SetWindowPos(demo.handle, nullptr, 40, 50, 300, 200, SWP_NOZORDER);
    static int calls = 0;
    calls = 0;
    demo.object.Messages().AddSimple(WM_APP + 7, [](LWindow*, const LMessageParams*, LHandlerData*) -> INT_PTR {
        ++calls;
        return 1;
    });
    SendMessageW(demo.handle, WM_APP + 7, 0, 0);
    ASSERT_EQ(calls, 1);

    SaveAndClearHandlers(&demo.object, L"ExtrasPlacement");
    EXPECT_EQ(ReadSettingInt(L"ExtrasPlacement", L"Width", 0), 300);
    EXPECT_EQ(ReadSettingInt(L"ExtrasPlacement", L"X", 0), 40);
    SendMessageW(demo.handle, WM_APP + 7, 0, 0);
    EXPECT_EQ(calls, 1);
    SaveAndClearHandlers(nullptr, L"ExtrasPlacement"); // nothing to do
}

TEST(WindowHelperExtras, ImageRecordListFreesEveryRecordOnce)
{
    FreeImageRecordList();
    for (int i = 0; i < 3; ++i) {
        auto* record = new LImageRecord;
        record->image.Create(0, 8 + i, 8);
        ASSERT_TRUE(record->image.IsValid());
        ASSERT_TRUE(AddImageRecord(record));
    }
    EXPECT_FALSE(AddImageRecord(nullptr));
    EXPECT_EQ(ImageRecordCount(), 3u);
    FreeImageRecordList();
    EXPECT_EQ(ImageRecordCount(), 0u);
    FreeImageRecordList(); // an empty list stays empty
    EXPECT_EQ(ImageRecordCount(), 0u);
}
