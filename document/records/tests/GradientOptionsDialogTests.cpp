#include "document/records/GradientOptionsDialog.h"

#include "testsupport/DialogFixture.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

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

GradientStyle RadialGradient()
{
    GradientStyle gradient;
    gradient.Init({0.5f, 0.5f}, {1.2f, -0.2f}, LColor{0x0000FF, 128}, LColor{0x00FF00, 255});
    gradient.radial = 1;
    return gradient;
}

// A gradient window created in a demo dialog, its direction box sized 280 x 140 pixels.
struct GradientWindowFixture {
    GradientWindowFixture() : dialog(new GradientOptionsDialog(demo.handle, true))
    {
        created = dialog->Create(demo.handle);
        if (created)
            MoveWindow(dialog->Item(kGradientPreviewId), 0, 0, 280, 140, FALSE);
        uitest::Pump();
    }
    ~GradientWindowFixture() { delete dialog; }

    std::wstring PreviewTip() const
    {
        return TipText(dialog->TooltipWindow(), dialog->Handle(), dialog->Item(kGradientPreviewId));
    }

    uitest::Demo<> demo;
    GradientOptionsDialog* dialog;
    bool created = false;
};

} // namespace

TEST(GradientOptionsDialog, ConstructionKeepsTheDefaultGradientAndControlState)
{
    GradientOptionsDialog dialog(nullptr, true);
    const GradientStyle& gradient = dialog.Gradient();
    EXPECT_TRUE(dialog.IsEmbedded());
    EXPECT_EQ(0, gradient.radial);
    EXPECT_EQ(255, gradient.alpha);
    EXPECT_TRUE(gradient.start.x == 0.0f && gradient.start.y == 0.5f);
    EXPECT_TRUE(gradient.end.x == 1.0f && gradient.end.y == 0.5f);
    ASSERT_EQ(2u, gradient.stopCount);
    EXPECT_EQ((LColor{0x000000, 255}), gradient.stopColours[0]);
    EXPECT_EQ((LColor{0xFFFFFF, 255}), gradient.stopColours[1]);
    EXPECT_EQ(1.0f, gradient.stopPositions[1]);

    GradientPreviewControl& preview = dialog.Preview();
    EXPECT_TRUE(preview.StartPixels().x == 0 && preview.StartPixels().y == 100);
    EXPECT_TRUE(preview.EndPixels().x == 200 && preview.EndPixels().y == 100);
    EXPECT_FALSE(preview.IsRadial());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(0, preview.DragState(i));
    EXPECT_EQ(0x4B4B4Bu, preview.FrameColour());
    EXPECT_EQ(0x808080u, preview.SecondColour());

    GradientMarkerStrip& strip = dialog.MarkerStrip();
    EXPECT_EQ((LColor{0, 255}), strip.Colour());
    EXPECT_EQ(0x4B4B4Bu, strip.FrameColour());
    EXPECT_EQ(&gradient, strip.Gradient());
    EXPECT_EQ(-1, strip.SelectedMarker());
    EXPECT_EQ(-1, strip.SecondMarker());
    EXPECT_EQ(0, strip.State(0) + strip.State(1));
    EXPECT_EQ(0, strip.Value());
    EXPECT_EQ(nullptr, dialog.TooltipWindow());

    // Loading before the window exists keeps the copy for the window to show.
    dialog.SetGradient(RadialGradient());
    EXPECT_EQ(1, dialog.Gradient().radial);
    EXPECT_TRUE(dialog.Preview().IsRadial());
    EXPECT_EQ(nullptr, dialog.TooltipWindow());
}

TEST(GradientOptionsDialog, CreatedWindowShowsTheGradientItLoads)
{
    GradientWindowFixture f;
    ASSERT_TRUE(f.created);
    GradientOptionsDialog& dialog = *f.dialog;
    EXPECT_EQ(f.demo.handle, GetParent(dialog.Handle()));
    EXPECT_EQ(f.demo.handle, dialog.NotifyOwner());
    EXPECT_EQ(dialog.Item(kGradientPreviewId), dialog.Preview().Handle());
    EXPECT_EQ(dialog.Item(kGradientMarkerStripId), dialog.MarkerStrip().Handle());
    ASSERT_NE(nullptr, dialog.Item(kGradientRadialId));
    EXPECT_FALSE(dialog.IsChecked(kGradientRadialId));
    ASSERT_NE(nullptr, dialog.TooltipWindow());
    EXPECT_EQ(L"Adjust the gradient length and direction by moving the arrow endpoints", f.PreviewTip());

    // A radial gradient: a copy of its own, the centre in the middle of the box, points outside the
    // element's box inside the margin, no marker selected, the check box and the tooltip follow.
    dialog.MarkerStrip().SetSelection(1);
    GradientStyle source = RadialGradient();
    dialog.SetGradient(source);
    source.SetStopColour(0, LColor{0x123456, 7});
    EXPECT_EQ((LColor{0x0000FF, 128}), dialog.Gradient().stopColours[0]);
    const GradientPreviewControl& preview = dialog.Preview();
    const int margin = dialog.CharWidthsToPixels(0.7f);
    EXPECT_EQ(140.0f, preview.StartPixels().x);
    EXPECT_EQ(70.0f, preview.StartPixels().y);
    EXPECT_EQ(static_cast<float>(280 - margin), preview.EndPixels().x);
    EXPECT_EQ(static_cast<float>(margin), preview.EndPixels().y);
    EXPECT_TRUE(preview.IsRadial());
    EXPECT_EQ(-1, dialog.MarkerStrip().SelectedMarker());
    EXPECT_TRUE(dialog.IsChecked(kGradientRadialId));
    EXPECT_EQ(L"Move the gradient's center by moving the square", f.PreviewTip());

    GradientStyle linear;
    linear.Init({0.0f, 0.0f}, {1.0f, 1.0f}, LColor{0, 255}, LColor{0xFFFFFF, 255});
    const HWND tip = dialog.TooltipWindow();
    dialog.SetGradient(linear);
    EXPECT_FALSE(dialog.IsChecked(kGradientRadialId));
    EXPECT_FALSE(dialog.Preview().IsRadial());
    EXPECT_EQ(tip, dialog.TooltipWindow());
    EXPECT_EQ(L"Adjust the gradient length and direction by moving the arrow endpoints", f.PreviewTip());
}

TEST(GradientOptionsDialog, PanelHeightSumsItsPartsConvertedOneByOne)
{
    GradientWindowFixture f;
    ASSERT_TRUE(f.created);
    const GradientOptionsDialog& d = *f.dialog;
    const int expected = d.DialogUnitsToPixelsY(7) + d.CharHeightsToPixels(10.167f) + d.DialogUnitsToPixelsY(10) +
                         3 * d.DialogUnitsToPixelsY(4) + 2 * d.DialogUnitsToPixelsY(14);
    EXPECT_EQ(expected, d.GetPanelHeight());
    EXPECT_GT(d.GetPanelHeight(), d.CharHeightsToPixels(10.167f));
}

TEST(GradientOptionsDialog, TeardownTakesTheTooltipAndThePanelWindow)
{
    {
        GradientWindowFixture f;
        ASSERT_TRUE(f.created);
        const HWND tip = f.dialog->TooltipWindow();
        const HWND panel = f.dialog->Handle();
        const HWND preview = f.dialog->Preview().Handle();
        ASSERT_TRUE(IsWindow(tip));
        delete f.dialog;
        f.dialog = nullptr;
        EXPECT_FALSE(IsWindow(tip));
        EXPECT_FALSE(IsWindow(panel));
        EXPECT_FALSE(IsWindow(preview));
        EXPECT_TRUE(IsWindow(f.demo.handle));
    }
    {
        // The parent goes first: the tooltip goes with the panel and the object is deleted later.
        GradientWindowFixture f;
        ASSERT_TRUE(f.created);
        const HWND tip = f.dialog->TooltipWindow();
        DestroyWindow(f.demo.handle);
        uitest::Pump();
        EXPECT_FALSE(IsWindow(tip));
        EXPECT_EQ(nullptr, f.dialog->TooltipWindow());
        EXPECT_EQ(nullptr, f.dialog->Handle());
        f.dialog->SetGradient(RadialGradient());
        EXPECT_EQ(nullptr, f.dialog->TooltipWindow());
    }
}
