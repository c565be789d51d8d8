#include "foundation/settings/LSettings.h"
#include "panels/colours/ColourEditPanel.h"
#include "panels/colours/StoredSwatches.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/dialogs/TaskDialogEntry.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

const bool kEditColoursGdiplus = RegisterGdiplusSession();

// The dialog with a step that runs once it is shown; the step drives it as a user would, through
// item texts and posted commands.
class SteppedColourDialog : public ColourEditPanel {
public:
    using ColourEditPanel::ColourEditPanel;
    std::function<void(SteppedColourDialog&)> step;

    void OnAfterShow() override
    {
        ColourEditPanel::OnAfterShow();
        if (step)
            step(*this);
    }
    std::wstring ItemText(int id) const
    {
        wchar_t text[260] = {};
        GetItemText(id, text);
        return text;
    }
    std::wstring BalloonText() const
    {
        wchar_t text[260] = {};
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(Balloon().item);
        tool.lpszText = text;
        if (BalloonWindow())
            SendMessageW(BalloonWindow(), TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&tool));
        return text;
    }
    void PostOk() { PostMessageW(Handle(), WM_COMMAND, IDOK, 0); }
};

struct SeenSwatchQuestion {
    int calls = 0;
    std::wstring caption, content, verification;
    std::wstring first, second;
};
SeenSwatchQuestion g_swatchQuestion;
int g_swatchAnswer = IDYES;
BOOL g_swatchCheck = FALSE;

HRESULT WINAPI FakeSwatchQuestion(const TASKDIALOGCONFIG* config, int* button, int*, BOOL* verification)
{
    ++g_swatchQuestion.calls;
    g_swatchQuestion.caption = config->pszWindowTitle ? config->pszWindowTitle : L"";
    g_swatchQuestion.content = config->pszContent ? config->pszContent : L"";
    g_swatchQuestion.verification = config->pszVerificationText ? config->pszVerificationText : L"";
    if (config->cButtons == 2) {
        g_swatchQuestion.first = config->pButtons[0].pszButtonText;
        g_swatchQuestion.second = config->pButtons[1].pszButtonText;
    }
    *button = g_swatchAnswer;
    if (verification)
        *verification = g_swatchCheck;
    return S_OK;
}

class ColourEditPanelTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        // The message flag pinned: plain message boxes, task dialogs where they are asked for.
        WriteSettingString(L"Software", L"SVar", L"Rr2m");
        g_swatchQuestion = {};
        g_swatchAnswer = IDYES;
        g_swatchCheck = FALSE;
        SetTaskDialogIndirectForTesting(FakeSwatchQuestion);
    }
    void TearDown() override
    {
        RestoreTaskDialogIndirect();
        SettingsTestRoot::TearDown();
    }
    // Stores swatches 0 .. count-1 as RGB(i, 10, 20) with alpha 255.
    void StoreSwatches(int count)
    {
        for (int i = 0; i < count; ++i)
            WriteStoredSwatch(i, LColor{RGB(i, 10, 20), 255});
    }
    LColor Stored(int index)
    {
        LColor colour = {0, 0};
        EXPECT_TRUE(ReadStoredSwatch(index, true, colour)) << index;
        return colour;
    }
};

} // namespace

TEST_F(ColourEditPanelTest, HexTextPadsSetsEveryControlAndRefusesOtherCharacters)
{
    ASSERT_TRUE(kEditColoursGdiplus);
    SteppedColourDialog dialog(RGB(10, 20, 30), 200);
    std::wstring balloon, restored, red, hue, title;
    bool opacityShown = false;
    dialog.step = [&](SteppedColourDialog& d) {
        wchar_t caption[64] = {};
        GetWindowTextW(d.Handle(), caption, 64);
        title = caption;
        opacityShown = d.Item(kColourOpacitySliderId) != nullptr;
        d.SetItemText(kColourHexEditId, L"1A2");
        red = d.ItemText(ColourRowBase(kRowRed) + 4);
        hue = d.ItemText(ColourRowBase(kRowHue) + 4);
        d.SetItemText(kColourHexEditId, L"1G");
        balloon = d.BalloonText();
        restored = d.ItemText(kColourHexEditId);
        d.PostOk();
    };
    ASSERT_TRUE(RunColourDialog(dialog, nullptr));
    EXPECT_EQ(L"Edit Colors", title);
    EXPECT_TRUE(opacityShown);
    EXPECT_EQ((LColor{RGB(0x1A, 0x20, 0x00), 200}), dialog.NewColour());
    EXPECT_EQ((LColor{RGB(10, 20, 30), 200}), dialog.CurrentColour());
    EXPECT_EQ(L"26", red);
    EXPECT_EQ(L"71", hue); // 0x1A2000: hue 0.198, 71 degrees
    EXPECT_EQ(L"'G' is not a valid hexadecimal value. Hex digits must be numbers 0-9 or letters A-F.", balloon);
    EXPECT_EQ(L"1a2000", restored);
    EXPECT_EQ((LColor{RGB(0x1A, 0x20, 0x00), 200}), Stored(0)); // OK added it to the empty palette
}

TEST_F(ColourEditPanelTest, OnlyOneColourDialogRunsAtATime)
{
    SteppedColourDialog outer(RGB(1, 2, 3), 255);
    bool secondRan = true;
    bool runningInside = false;
    outer.step = [&](SteppedColourDialog& d) {
        runningInside = IsColourDialogRunning();
        SteppedColourDialog inner(RGB(4, 5, 6), 255);
        inner.step = [](SteppedColourDialog& i) { i.PostOk(); };
        secondRan = RunColourDialog(inner, &d);
        PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_FALSE(RunColourDialog(outer, nullptr)); // cancelled
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(secondRan);
    EXPECT_FALSE(IsColourDialogRunning());
    EXPECT_FALSE(SettingExists(L"ColorPalette", L"Swatch0_R")); // Cancel stores nothing
}

TEST_F(ColourEditPanelTest, FullPaletteAsksThenReplacesOrRemembersNotToAsk)
{
    StoreSwatches(16);
    {
        SteppedColourDialog dialog(RGB(200, 100, 50), 255);
        EXPECT_EQ(-1, dialog.HighlightedSwatch());
        dialog.step = [](SteppedColourDialog& d) { d.PostOk(); };
        g_swatchAnswer = IDYES; // "Replace Swatch"
        ASSERT_TRUE(RunColourDialog(dialog, nullptr));
    }
    EXPECT_EQ(1, g_swatchQuestion.calls);
    EXPECT_EQ(L"No Empty Swatches", g_swatchQuestion.caption);
    EXPECT_EQ(L"Do you want to replace the first swatch?", g_swatchQuestion.content);
    EXPECT_EQ(L"Replace Swatch", g_swatchQuestion.first);
    EXPECT_EQ(L"Do Not Set Swatch", g_swatchQuestion.second);
    EXPECT_EQ(L"Do not ask me again", g_swatchQuestion.verification);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ((LColor{RGB(i + 1, 10, 20), 255}), Stored(i)) << i;
    EXPECT_EQ((LColor{RGB(200, 100, 50), 255}), Stored(15));

    // "Do Not Set Swatch" with "Do not ask me again": nothing now and nothing later, without a question.
    g_swatchAnswer = IDNO;
    g_swatchCheck = TRUE;
    for (COLORREF colour : {RGB(1, 1, 1), RGB(2, 2, 2)}) {
        SteppedColourDialog dialog(colour, 255);
        dialog.step = [](SteppedColourDialog& d) { d.PostOk(); };
        ASSERT_TRUE(RunColourDialog(dialog, nullptr));
    }
    EXPECT_EQ(2, g_swatchQuestion.calls);
    EXPECT_TRUE(ReadSettingBool(L"Settings", L"SwatchesFullDoNotWarn", false));
    EXPECT_FALSE(ReadSettingBool(L"Settings", L"SwatchesFullReplace", true));
    EXPECT_EQ((LColor{RGB(2, 10, 20), 255}), Stored(1));
    EXPECT_EQ((LColor{RGB(200, 100, 50), 255}), Stored(15));
}

TEST_F(ColourEditPanelTest, OkStoresInTheFirstEmptySwatchUnlessOneHoldsTheColour)
{
    StoreSwatches(3);
    WriteStoredSwatch(3, LColor{RGB(9, 9, 9), 0});
    struct Case {
        COLORREF colour;
        uint8_t alpha;
        bool stored;
    } cases[] = {
            {RGB(1, 10, 20), 255, false}, // swatch 1 holds it
            {RGB(50, 60, 70), 0, false},  // two fully transparent colours count as equal
            {RGB(50, 60, 70), 255, true},
    };
    for (const Case& c : cases) {
        SteppedColourDialog dialog(c.colour, c.alpha);
        EXPECT_EQ(4, dialog.HighlightedSwatch());
        dialog.step = [](SteppedColourDialog& d) { d.PostOk(); };
        ASSERT_TRUE(RunColourDialog(dialog, nullptr));
        EXPECT_EQ(c.stored, SettingExists(L"ColorPalette", L"Swatch4_R")) << c.colour;
    }
    EXPECT_EQ(0, g_swatchQuestion.calls);
}

TEST_F(ColourEditPanelTest, SwatchClicksAndSetToSwatch)
{
    StoreSwatches(2);
    SteppedColourDialog dialog(RGB(0, 0, 255), 255);
    LColor afterClick = {}, highlightedAfterSet = {};
    std::wstring duplicateBalloon;
    dialog.step = [&](SteppedColourDialog& d) {
        SendMessageW(d.Handle(), WM_COMMAND, kColourFirstSwatchId + 1, 0);
        afterClick = d.NewColour();
        EXPECT_TRUE(d.Swatch(1).IsSelected());
        EXPECT_FALSE(d.Swatch(2).IsSelected());
        // Swatch 1 holds the colour already.
        SendMessageW(d.Handle(), WM_COMMAND, kColourSetToSwatchId, 0);
        duplicateBalloon = d.BalloonText();
        // An empty swatch, then a new colour stored there.
        SendMessageW(d.Handle(), WM_COMMAND, kColourFirstSwatchId + 5, 0);
        d.SetItemText(kColourHexEditId, L"123456");
        SendMessageW(d.Handle(), WM_COMMAND, kColourSetToSwatchId, 0);
        highlightedAfterSet = d.Swatch(5).FirstColour();
        PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_FALSE(RunColourDialog(dialog, nullptr));
    EXPECT_EQ((LColor{RGB(1, 10, 20), 255}), afterClick);
    EXPECT_EQ(L"Selected color already set here.", duplicateBalloon);
    EXPECT_EQ((LColor{RGB(0x12, 0x34, 0x56), 255}), highlightedAfterSet);
    EXPECT_EQ((LColor{RGB(0x12, 0x34, 0x56), 255}), Stored(5));
}

TEST_F(ColourEditPanelTest, OpaqueVariantReadsSwatchesOpaqueAndHasNoOpacityControls)
{
    WriteStoredSwatch(0, LColor{RGB(1, 2, 3), 40});
    WriteSettingInt(L"ColorPalette", L"Swatch1_R", 7); // the other components read as 255
    SteppedColourDialog dialog(RGB(5, 6, 7));
    EXPECT_FALSE(dialog.ShowsOpacity());
    EXPECT_EQ(255, dialog.Swatch(0).FirstColour().alpha);
    EXPECT_EQ((LColor{RGB(7, 255, 255), 255}), dialog.Swatch(1).FirstColour());
    EXPECT_EQ(nullptr, dialog.GetTooltip(kColourOpacitySliderId));
    EXPECT_EQ(nullptr, dialog.GetTooltip(2057));
    EXPECT_STREQ(L"The specific shade of color", dialog.GetTooltip(2006));
    bool sliderExists = true;
    dialog.step = [&](SteppedColourDialog& d) {
        sliderExists = d.Item(kColourOpacitySliderId) != nullptr;
        PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    };
    RunColourDialog(dialog, nullptr);
    EXPECT_FALSE(sliderExists);
    SteppedColourDialog withAlpha(RGB(5, 6, 7), 9);
    EXPECT_EQ(40, withAlpha.Swatch(0).FirstColour().alpha);
    EXPECT_STREQ(L"How transparent or opaque the final color is", withAlpha.GetTooltip(kColourOpacityLabelId));
}

TEST_F(ColourEditPanelTest, FieldAndStripDragsMapToTheModesQuantities)
{
    SteppedColourDialog dialog(RGB(255, 0, 0), 255);
    struct Seen {
        int side;
        LColor huePoint, hueStrip, redField, blueStrip;
        std::wstring saturation, value, hue;
    } seen = {};
    dialog.step = [&](SteppedColourDialog& d) {
        const int side = d.Field().FieldSide();
        seen.side = side;
        if (side <= 0) {
            PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // Hue mode: x is saturation, y value (growing upwards): the top-right corner is the pure hue.
        d.OnFieldDrag(kFieldDragField, side - 1, 0);
        seen.huePoint = d.NewColour();
        seen.saturation = d.ItemText(ColourRowBase(kRowSaturation) + 4);
        seen.value = d.ItemText(ColourRowBase(kRowValue) + 4);
        // The hue strip reads from the top: the bottom row is (almost) a full turn.
        d.OnFieldDrag(kFieldDragStrip, 0, side / 3);
        seen.hue = d.ItemText(ColourRowBase(kRowHue) + 4);
        seen.hueStrip = d.NewColour();
        // Red mode: x green, y blue; the strip gives red, growing upwards.
        SendMessageW(d.Item(ColourRowBase(kRowRed)), BM_CLICK, 0, 0);
        d.OnFieldDrag(kFieldDragField, 0, side - 1);
        seen.redField = d.NewColour();
        SendMessageW(d.Item(ColourRowBase(kRowBlue)), BM_CLICK, 0, 0);
        d.OnFieldDrag(kFieldDragStrip, 0, side - 1);
        seen.blueStrip = d.NewColour();
        PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    };
    RunColourDialog(dialog, nullptr);
    ASSERT_GT(seen.side, 0);
    // The last pixel of the field reads trunc((S - 1) x 255 / S), just short of 255.
    const double k = 255.0 / seen.side;
    const int corner = static_cast<int>((seen.side - 1) * k);
    const int percent = static_cast<int>(std::lround(corner * 100.0 / 255.0));
    EXPECT_EQ(std::to_wstring(percent), seen.saturation);
    EXPECT_EQ(std::to_wstring(percent), seen.value);
    EXPECT_EQ(HsvStepsToColour(0, percent, percent), seen.huePoint.colour);
    const int t = static_cast<int>(seen.side / 3 * k);
    EXPECT_EQ(std::to_wstring(static_cast<int>(std::lround(t * 360.0 / 255.0))), seen.hue);
    EXPECT_EQ(HsvStepsToColour(std::stoi(seen.hue), percent, percent), seen.hueStrip.colour);
    EXPECT_EQ(RGB(GetRValue(seen.hueStrip.colour), 0, 0), seen.redField.colour); // green 0, blue 0
    EXPECT_EQ(RGB(GetRValue(seen.hueStrip.colour), 0, 0), seen.blueStrip.colour);
}
