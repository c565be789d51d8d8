#include "panels/GradientOptionsDialog.h"

#include "testsupport/DialogFixture.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The tooltip control made for a window's items: a popup, so owned by the window's top-level window.
HWND OwnedTooltip(HWND owner)
{
    struct Search {
        HWND owner;
        HWND found;
    } search = {owner, nullptr};
    EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                wchar_t name[64] = {};
                GetClassNameW(window, name, 64);
                if (GetWindow(window, GW_OWNER) == s->owner && lstrcmpiW(name, TOOLTIPS_CLASSW) == 0) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring TipText(HWND tip, HWND owner, HWND item)
{
    wchar_t buffer[260] = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(item);
    tool.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&tool));
    return buffer;
}

const wchar_t kLinearTip[] = L"Adjust the gradient length and direction by moving the arrow endpoints";
const wchar_t kRadialTip[] = L"Move the gradient's center by moving the square";

} // namespace

TEST(GradientOptionsDialog, ConstructionKeepsTheControlsStartingState)
{
    GradientOptionsDialog dialog(true);
    EXPECT_TRUE(dialog.Style());
    ASSERT_EQ(2u, dialog.Gradient().stopCount);
    EXPECT_EQ(255, dialog.Gradient().stopColours[1].alpha);
    const GradientPreviewControl& preview = dialog.Preview();
    EXPECT_EQ(0, preview.start.x);
    EXPECT_EQ(100, preview.start.y);
    EXPECT_EQ(100, preview.end.y);
    EXPECT_EQ(0, preview.radial);
    for (uint8_t state : preview.dragState)
        EXPECT_EQ(0, state);
    EXPECT_EQ(0x4B4B4Bu, preview.frameColour);
    EXPECT_EQ(0x808080u, preview.secondColour);
    const GradientMarkerStrip& strip = dialog.Markers();
    EXPECT_EQ((LColor{0, 255}), strip.colour);
    EXPECT_EQ(0x4B4B4Bu, strip.frameColour);
    EXPECT_EQ(-1, strip.second);
    EXPECT_EQ(0, strip.state[0] + strip.state[1]);
    EXPECT_EQ(0, strip.value);
}

TEST(GradientOptionsDialog, LoadingSwitchesTheTooltipControlAndTheCheckBox)
{
    uitest::Demo<> demo;
    GradientOptionsDialog dialog(false);
    ASSERT_TRUE(dialog.Create(demo.handle));
    uitest::Pump();
    const HWND tip = OwnedTooltip(GetAncestor(dialog.Handle(), GA_ROOT));
    ASSERT_NE(nullptr, tip);
    const HWND preview = dialog.Item(kGradientPreviewId);
    EXPECT_EQ(preview, dialog.Preview().Handle());
    EXPECT_EQ(dialog.Item(kGradientMarkerStripId), dialog.Markers().Handle());
    EXPECT_EQ(kLinearTip, TipText(tip, dialog.Handle(), preview));
    EXPECT_FALSE(dialog.IsChecked(kGradientRadialCheck));

    // A copy of its own: changing the source afterwards leaves the window's gradient as it was.
    GradientStyle source;
    source.Init({0.5f, 0.5f}, {1, 1}, LColor{0x0000FF, 128}, LColor{0x00FF00, 255});
    source.radial = 1;
    dialog.SetGradient(source);
    source.SetStopColour(0, LColor{0x123456, 7});
    EXPECT_EQ((LColor{0x0000FF, 128}), dialog.Gradient().stopColours[0]);
    EXPECT_EQ(kRadialTip, TipText(tip, dialog.Handle(), preview));
    EXPECT_TRUE(dialog.IsChecked(kGradientRadialCheck));

    GradientStyle linear;
    linear.Init({0, 0}, {1, 1}, LColor{0, 255}, LColor{0xFFFFFF, 255});
    dialog.SetGradient(linear);
    EXPECT_EQ(kLinearTip, TipText(tip, dialog.Handle(), preview));
    EXPECT_FALSE(dialog.IsChecked(kGradientRadialCheck));
    EXPECT_EQ(0, dialog.Preview().radial);
    DestroyWindow(dialog.Handle());
    uitest::Pump();
}

TEST(GradientOptionsDialog, DeletingTheObjectTakesItsWindowAndTooltipAlong)
{
    uitest::Demo<> demo;
    auto* dialog = new GradientOptionsDialog(false);
    ASSERT_TRUE(dialog->Create(demo.handle));
    uitest::Pump();
    const HWND panel = dialog->Handle();
    const HWND tip = OwnedTooltip(GetAncestor(panel, GA_ROOT));
    ASSERT_NE(nullptr, tip);
    delete dialog;
    EXPECT_FALSE(IsWindow(panel));
    EXPECT_FALSE(IsWindow(tip));
    // Messages to the parent after the panel went reach no freed object.
    SendMessageW(demo.handle, WM_SIZE, 0, MAKELPARAM(300, 200));
    uitest::Pump();
}
