#include "foundation/settings/LSettings.h"
#include "panels/ColourSwatch.h"
#include "panels/colours/ColourEditPanel.h"
#include "panels/colours/ColourPickerInstall.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Answers the next "Edit Colors" from inside its own message loop: notes whether it shows the opacity
// slider, types the hex text and presses OK.
struct InstalledPickerAnswer {
    static inline std::wstring hex;
    static inline int seen = 0;
    static inline bool opacityShown = false;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND dialog = FindWindowW(nullptr, L"Edit Colors");
        if (!dialog)
            return;
        KillTimer(nullptr, id);
        ++seen;
        opacityShown = GetDlgItem(dialog, kColourOpacitySliderId) != nullptr;
        SetDlgItemTextW(dialog, kColourHexEditId, hex.c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
    static void Arm(const wchar_t* text)
    {
        hex = text;
        SetTimer(nullptr, 0, 20, Tick);
    }
};

class InstalledColourPickerTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        previous = GetColourPickerHook();
        InstallColourPicker();
    }
    void TearDown() override
    {
        SetColourPickerHook(previous);
        SettingsTestRoot::TearDown();
    }
    ColourPickerHook previous = nullptr;
};

} // namespace

TEST_F(InstalledColourPickerTest, SwatchEditsOpenEditColors)
{
    uitest::Demo<> demo;
    demo.object.CreatePushButton(L"", 1003);
    demo.object.CreatePushButton(L"", kOpaqueSwatchItem);
    ColourSwatch swatch(40, 20);
    ASSERT_TRUE(swatch.AddToWindow(&demo.object, 1003, L"Stroke", LColor{0, 128}));
    ASSERT_TRUE(swatch.AddToWindow(&demo.object, kOpaqueSwatchItem, nullptr, LColor{0xFFFFFF, 255}));
    InstalledPickerAnswer::seen = 0;

    InstalledPickerAnswer::Arm(L"1A2");
    EXPECT_TRUE(swatch.EditColour(1003));
    EXPECT_TRUE(InstalledPickerAnswer::opacityShown);
    EXPECT_EQ((LColor{RGB(0x1A, 0x20, 0x00), 128}), swatch.GetColour(1003));

    InstalledPickerAnswer::Arm(L"00ff00");
    EXPECT_TRUE(swatch.EditOpaqueColour());
    EXPECT_FALSE(InstalledPickerAnswer::opacityShown);
    EXPECT_EQ((LColor{RGB(0, 255, 0), 255}), swatch.GetColour(kOpaqueSwatchItem));
    EXPECT_EQ(2, InstalledPickerAnswer::seen);
}
