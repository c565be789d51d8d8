#include "panels/GradientOptionsDialog.h"

#include "foundation/settings/LSettings.h"
#include "panels/colours/ColourEditPanel.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/SettingsTestRoot.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const bool kGradientGdiplus = RegisterGdiplusSession();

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

// A host window that records the notification codes it receives.
class NotifiedHost : public uitest::RecordingDialog {
public:
    std::vector<int> notified;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message >= WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 4000)
            notified.push_back(static_cast<int>(message - WM_APP_NOTIFY_BASE));
        return uitest::RecordingDialog::HandleMessage(message, wparam, lparam);
    }
};

// The editor placed in its host at 300 pixels wide, as the colour panel places it.
struct EditorFixture {
    explicit EditorFixture(bool embedded = true) : editor(&demo.object, embedded)
    {
        created = editor.Create(demo.handle);
        if (created)
            MoveWindow(editor.Handle(), 0, 0, 300, editor.GetPanelHeight(), TRUE);
        uitest::Pump();
        demo.object.notified.clear();
    }
    ~EditorFixture()
    {
        if (editor.Handle())
            DestroyWindow(editor.Handle());
    }
    std::vector<int>& Notified() { return demo.object.notified; }
    void Click(HWND control, int x, int y)
    {
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    uitest::Demo<NotifiedHost> demo;
    GradientOptionsDialog editor;
    bool created = false;
};

// Answers the next "Edit Colors" dialog from the message loop it runs in: types the hex text (when
// given) and presses OK, or presses Cancel.
struct ColourDialogAnswer {
    static inline std::wstring hex;
    static inline int button = IDOK;
    static inline int answered = 0;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND dialog = FindWindowW(nullptr, L"Edit Colors");
        if (!dialog)
            return;
        KillTimer(nullptr, id);
        ++answered;
        if (!hex.empty())
            SetDlgItemTextW(dialog, kColourHexEditId, hex.c_str());
        PostMessageW(dialog, WM_COMMAND, button, 0);
    }
    static void Arm(const wchar_t* text, int pressed)
    {
        hex = text;
        button = pressed;
        SetTimer(nullptr, 0, 20, Tick);
    }
};

class GradientEditorTest : public SettingsTestRoot {};

} // namespace

TEST(GradientOptionsDialog, StartsWithABlackToWhiteLinearGradient)
{
    GradientOptionsDialog dialog(true);
    EXPECT_TRUE(dialog.IsEmbedded());
    const GradientStyle& gradient = dialog.Gradient();
    ASSERT_EQ(2u, gradient.stopCount);
    EXPECT_EQ((LColor{0, 255}), gradient.stopColours[0]);
    EXPECT_EQ((LColor{0xFFFFFF, 255}), gradient.stopColours[1]);
    EXPECT_EQ(0, gradient.radial);
    EXPECT_FLOAT_EQ(0.5f, gradient.start.y);
    EXPECT_FLOAT_EQ(1.0f, gradient.end.x);
    // The box shows -0.2 to 1.2: the element's corners lie inside it.
    EXPECT_FLOAT_EQ(0.2f / 1.4f, dialog.Preview().start.x);
    EXPECT_FLOAT_EQ(1.2f / 1.4f, dialog.Preview().end.x);
    EXPECT_FLOAT_EQ(0.5f, dialog.Preview().start.y);
    EXPECT_EQ(-1, dialog.Markers().selected);
    EXPECT_EQ(&gradient, dialog.Markers().gradient);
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
    EXPECT_EQ(L"Flip the order of the markers", TipText(tip, dialog.Handle(), dialog.Item(kGradientFlipMarkers)));
    EXPECT_FALSE(dialog.IsChecked(kGradientRadialCheck));

    // A copy of its own: changing the source afterwards leaves the window's gradient as it was.
    GradientStyle source;
    source.Init({0.5f, 0.5f}, {1, 1}, LColor{0x0000FF, 128}, LColor{0x00FF00, 255});
    source.radial = 1;
    dialog.Markers().selected = 1;
    dialog.SetGradient(source);
    source.SetStopColour(0, LColor{0x123456, 7});
    EXPECT_EQ((LColor{0x0000FF, 128}), dialog.Gradient().stopColours[0]);
    EXPECT_EQ(kRadialTip, TipText(tip, dialog.Handle(), preview));
    EXPECT_TRUE(dialog.IsChecked(kGradientRadialCheck));
    EXPECT_EQ(1, dialog.Preview().radial);
    EXPECT_EQ(-1, dialog.Markers().selected);
    EXPECT_FLOAT_EQ(0.7f / 1.4f, dialog.Preview().start.x);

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

TEST(GradientOptionsDialog, LayoutAndHeights)
{
    EditorFixture f;
    ASSERT_TRUE(f.created);
    const LWindow& w = f.editor;
    EXPECT_EQ(w.DialogUnitsToPixelsY(7) + w.CharHeightsToPixels(10.167f) + w.DialogUnitsToPixelsY(10) +
                      3 * w.DialogUnitsToPixelsY(4) + 2 * w.DialogUnitsToPixelsY(14),
              f.editor.GetPanelHeight());
    EXPECT_EQ(f.editor.GetPanelHeight(), f.editor.GetHeightForWidth(500));
    const LItemRect box = w.GetItemRect(kGradientPreviewId);
    const LItemRect strip = w.GetItemRect(kGradientMarkerStripId);
    const LItemRect check = w.GetItemRect(kGradientRadialCheck);
    const LItemRect remove = w.GetItemRect(kGradientRemoveMarker);
    const LItemRect flip = w.GetItemRect(kGradientFlipMarkers);
    EXPECT_EQ(w.DialogUnitsToPixelsX(7), box.x);
    EXPECT_EQ(w.DialogUnitsToPixelsY(7), box.y);
    EXPECT_EQ(w.CharWidthsToPixels(23.67f), box.width);
    EXPECT_EQ(w.CharHeightsToPixels(10.167f), box.height);
    EXPECT_EQ(box.y, strip.y);
    EXPECT_EQ(300 - w.DialogUnitsToPixelsX(7), strip.x + strip.width);
    EXPECT_EQ(w.CharHeightsToPixels(10.167f) + w.DialogUnitsToPixelsY(14), strip.height);
    EXPECT_EQ(w.DialogUnitsToPixelsX(7), check.x);
    EXPECT_GT(check.y, box.y + box.height);
    EXPECT_EQ(300 - w.DialogUnitsToPixelsX(14), remove.x + remove.width);
    EXPECT_EQ(strip.y + strip.height + w.DialogUnitsToPixelsY(4), remove.y);
    EXPECT_EQ(remove.y + remove.height + w.DialogUnitsToPixelsY(4), flip.y);
    EXPECT_EQ(remove.width, flip.width);

    // Free-standing, the box is 0.6 of the width and square.
    uitest::Demo<> host;
    GradientOptionsDialog alone(false);
    ASSERT_TRUE(alone.Create(host.handle));
    EXPECT_EQ(300 + 2 * (w.DialogUnitsToPixelsY(14) + w.DialogUnitsToPixelsY(4)) + w.DialogUnitsToPixelsY(7) +
                      w.DialogUnitsToPixelsY(4),
              alone.GetHeightForWidth(500));
    DestroyWindow(alone.Handle());
}

TEST(GradientOptionsDialog, CommandsFlipRemoveAndToggleRadialThenNotify)
{
    EditorFixture f;
    ASSERT_TRUE(f.created);
    GradientStyle three;
    three.Init({0, 0.5f}, {1, 0.5f}, LColor{0x0000FF, 255}, LColor{0xFF0000, 255});
    three.AddStop(0.3f, LColor{0x00FF00, 128});
    f.editor.SetGradient(three);

    SendMessageW(f.editor.Handle(), WM_COMMAND, kGradientFlipMarkers, 0);
    const GradientStyle& g = f.editor.Gradient();
    ASSERT_EQ(3u, g.stopCount);
    EXPECT_FLOAT_EQ(0.7f, g.stopPositions[1]);
    EXPECT_EQ((LColor{0xFF0000, 255}), g.stopColours[0]);
    EXPECT_EQ(std::vector<int>{kGradientChangedCode}, f.Notified());

    // The ends cannot be removed; an inner marker can.
    for (int selected : {0, 2, -1}) {
        f.editor.Markers().selected = selected;
        SendMessageW(f.editor.Handle(), WM_COMMAND, kGradientRemoveMarker, 0);
    }
    EXPECT_EQ(3u, g.stopCount);
    f.editor.Markers().selected = 1;
    SendMessageW(f.editor.Handle(), WM_COMMAND, kGradientRemoveMarker, 0);
    EXPECT_EQ(2u, g.stopCount);
    EXPECT_EQ(-1, f.editor.Markers().selected);
    EXPECT_EQ((std::vector<int>{kGradientChangedCode, kGradientChangedCode}), f.Notified());

    SendMessageW(f.editor.Item(kGradientRadialCheck), BM_CLICK, 0, 0);
    EXPECT_EQ(1, g.radial);
    EXPECT_EQ(1, f.editor.Preview().radial);
    EXPECT_EQ(3u, f.Notified().size());
    EXPECT_STREQ(kRadialTip, f.editor.TooltipText());
}

TEST(GradientOptionsDialog, DraggingAHandleNotifiesEachMoveAndSnapsToTheMiddle)
{
    EditorFixture f;
    ASSERT_TRUE(f.created);
    GradientPreviewControl& box = f.editor.Preview();
    const POINT start = box.ToPixels(box.start);
    const HWND handle = box.Handle();
    SendMessageW(handle, WM_MOUSEMOVE, 0, MAKELPARAM(start.x, start.y));
    EXPECT_EQ(1, box.hoverStart);
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
    EXPECT_EQ(1, box.draggingStart);
    // Near the middle of the box both coordinates snap to 0.5, the gradient's 0.5.
    const int middleX = box.Margin() + box.InnerWidth() / 2 + 1;
    const int middleY = box.Margin() + box.InnerHeight() / 2 - 1;
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(middleX, middleY));
    EXPECT_FLOAT_EQ(0.5f, f.editor.Gradient().start.x);
    EXPECT_FLOAT_EQ(0.5f, f.editor.Gradient().start.y);
    // Beyond the box the point stays on its edge: box coordinate 0 is the gradient's -0.2.
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 0));
    SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
    EXPECT_FLOAT_EQ(-0.2f, f.editor.Gradient().start.x);
    EXPECT_FLOAT_EQ(-0.2f, f.editor.Gradient().start.y);
    EXPECT_EQ((std::vector<int>{kGradientDraggingCode, kGradientDraggingCode, kGradientChangedCode}), f.Notified());
    EXPECT_EQ(0, box.draggingStart);
}

TEST_F(GradientEditorTest, AStripClickAddsAStopAndAsksForItsColour)
{
    EditorFixture f;
    ASSERT_TRUE(f.created);
    GradientMarkerStrip& strip = f.editor.Markers();
    const GradientStyle& g = f.editor.Gradient();
    const int middle = strip.RowOf(0.5f);
    const int x = strip.width / 4;

    // OK without a change: the stop keeps the interpolated colour and nothing is reported.
    ColourDialogAnswer::Arm(L"", IDOK);
    f.Click(strip.Handle(), x, middle);
    ASSERT_EQ(3u, g.stopCount);
    EXPECT_NEAR(0.5f, g.stopPositions[1], 0.01f);
    EXPECT_EQ((LColor{0x808080, 255}), g.stopColours[1]);
    EXPECT_TRUE(f.Notified().empty());

    // Cancel takes the new stop away again.
    ColourDialogAnswer::Arm(L"", IDCANCEL);
    f.Click(strip.Handle(), x, strip.RowOf(0.25f));
    EXPECT_EQ(3u, g.stopCount);

    // A chosen colour is stored and reported.
    ColourDialogAnswer::Arm(L"ff0000", IDOK);
    f.Click(strip.Handle(), x, strip.RowOf(0.75f));
    ASSERT_EQ(4u, g.stopCount);
    EXPECT_EQ((LColor{RGB(255, 0, 0), 255}), g.stopColours[2]);
    EXPECT_EQ(std::vector<int>{kGradientChangedCode}, f.Notified());
    EXPECT_EQ(3, ColourDialogAnswer::answered);

    // Dragging an inner marker moves it; the ends stay.
    f.Notified().clear();
    const HWND handle = strip.Handle();
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, middle));
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, strip.RowOf(0.9f)));
    SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(x, strip.RowOf(0.9f)));
    EXPECT_EQ((LColor{0x808080, 255}), g.stopColours[2]);
    EXPECT_NEAR(0.9f, g.stopPositions[2], 0.02f);
    EXPECT_EQ(std::vector<int>{kGradientChangedCode}, f.Notified());
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, strip.RowOf(0.0f)));
    EXPECT_EQ(0, strip.dragging);
}
