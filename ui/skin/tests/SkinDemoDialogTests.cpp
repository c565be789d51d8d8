// The whole dark skin on one dialog: every kind of control skinned through the dispatch at dialog
// start, then the same dialog taken back to the system's light look.
#include "testsupport/SkinTestSupport.h"

#include "ui/skin/SkinColours.h"
#include "ui/skin/SkinnedCombo.h"
#include "ui/skin/SkinnedPushButton.h"
#include "ui/skin/SkinnedScrollOverlay.h"
#include "ui/skin/SkinnedSpinOverlay.h"
#include "ui/window/DialogTheme.h"

#include <commctrl.h>
#include <gtest/gtest.h>

using namespace skintest;

namespace {

enum : int {
    kGroup = 800,
    kText = 801,
    kList = 802,
    kTree = 803,
    kRadio = 804,
    kTab = 805,
    kGrip = 806,
};

uitest::DialogTemplate FullTemplate()
{
    uitest::DialogTemplate t = uitest::StandardTemplate();
    t.Add({kGroup, L"Button", BS_GROUPBOX, L"Group", 230, 45, 80, 40});
    t.Add({kText, L"Static", SS_LEFT, L"Text", 235, 60, 60, 10});
    t.Add({kList, L"SysListView32", LVS_REPORT | WS_BORDER, L"", 7, 115, 100, 50});
    t.Add({kTree, L"SysTreeView32", WS_BORDER, L"", 115, 115, 70, 50});
    t.Add({kRadio, L"Button", BS_AUTORADIOBUTTON | WS_GROUP, L"Radio", 120, 45, 100, 10});
    t.Add({kTab, L"SysTabControl32", 0, L"", 230, 95, 80, 60});
    t.Add({kGrip, L"ScrollBar", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, L"", 300, 180, 10, 10});
    return t;
}

// A dialog whose skin flag is clear at creation, so that the dispatch skins its controls at start.
struct FullDemo {
    uitest::RecordingDialog object;
    uitest::DialogTemplate t = FullTemplate();
    HWND handle = nullptr;

    FullDemo()
    {
        object.SetSkinned(false);
        handle = uitest::CreateDemo(object, t);
        SetWindowPos(handle, HWND_TOP, 20, 20, 660, 420, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        HWND list = Item(kList);
        LVCOLUMNW column = {LVCF_TEXT | LVCF_WIDTH, 0, 120, const_cast<wchar_t*>(L"Name")};
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        for (int i = 0; i < 30; ++i) {
            LVITEMW row = {LVIF_TEXT, i};
            row.pszText = const_cast<wchar_t*>(L"Row");
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
        }
        for (const wchar_t* text : {L"One", L"Two", L"Three"}) {
            SendMessageW(Item(uitest::kDropList), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            TCITEMW tab = {TCIF_TEXT};
            tab.pszText = const_cast<wchar_t*>(text);
            SendMessageW(Item(kTab), TCM_INSERTITEMW, TabCtrl_GetItemCount(Item(kTab)), reinterpret_cast<LPARAM>(&tab));
        }
        object.AddComboSeparator(uitest::kDropList, 0);
        SendMessageW(Item(uitest::kDropList), CB_SETCURSEL, 1, 0);
        PumpFor(100);
    }
    ~FullDemo()
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
        uitest::Pump();
    }
    HWND Item(int id) const { return GetDlgItem(handle, id); }
    // The colour a flat spot of the control shows, taken from its picture.
    uint32_t At(int id, int x, int y) const { return Picture(Item(id)).Pixel(x, y); }
    uint32_t AtWindow(HWND window, int x, int y) const { return Picture(window).Pixel(x, y); }
    // The brush and colours the dialog hands an edit for painting.
    bool EditIsDark(int id) const
    {
        HDC dc = GetDC(handle);
        const LRESULT brush =
                SendMessageW(handle, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Item(id)));
        const bool dark = brush == reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH)) &&
                          GetDCBrushColor(dc) == 0x303030u && GetTextColor(dc) == 0xFFFFFFu;
        ReleaseDC(handle, dc);
        return dark;
    }
};

// A bar control's overlay stands in for it: the control is hidden, its overlay shown.
LScrollBarOverlay* ShownOverlay(HWND bar)
{
    LScrollBarOverlay* record = ScrollBarOverlayOf(bar);
    if (!record || (GetWindowLongPtrW(bar, GWL_STYLE) & WS_VISIBLE) || !IsWindowVisible(record->overlay))
        return nullptr;
    return record;
}

} // namespace

TEST(SkinnedDemoDialog, EveryKindIsDarkAndTheLightLookBringsTheSystemColoursBack)
{
    FullDemo demo;
    ASSERT_TRUE(demo.handle);
    ASSERT_TRUE(demo.object.IsSkinned());

    // Owner-painted push buttons: OK in the skin's blue.
    EXPECT_EQ(demo.At(IDOK, 4, 4), kSkinOkButtonColour);
    EXPECT_NE(demo.At(IDCANCEL, 4, 4), kSkinOkButtonColour);
    // Statics and group boxes on the dark panel; check and radio buttons right of their text.
    const struct {
        int id;
        const char* name;
    } panels[] = {{kText, "static"}, {uitest::kLabel, "label"}, {uitest::kCheck, "check"}, {kRadio, "radio"}};
    for (const auto& panel : panels) {
        RECT client = {};
        GetClientRect(demo.Item(panel.id), &client);
        EXPECT_EQ(demo.At(panel.id, client.right - 1, client.bottom - 1), 0x4B4B4Bu) << panel.name;
    }
    RECT group = {};
    GetClientRect(demo.Item(kGroup), &group);
    EXPECT_EQ(demo.At(kGroup, 0, group.bottom / 2), GetSkinLightLineColour());
    // Edits, the spin's buddy included, answer the dark colours; the spin is an overlay over a hidden up-down.
    for (int id : {uitest::kEdit, uitest::kEditTwo, uitest::kSpinEdit})
        EXPECT_TRUE(demo.EditIsDark(id)) << id;
    LUpDownOverlay* spin = UpDownOverlayOf(demo.Item(uitest::kSpin));
    ASSERT_NE(spin, nullptr);
    EXPECT_FALSE(GetWindowLongPtrW(demo.Item(uitest::kSpin), GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(IsWindowVisible(spin->overlay));
    EXPECT_EQ(demo.AtWindow(spin->overlay, 0, 0), 0x202020u);
    // The drop-down list combo with its separator, the editable combo.
    EXPECT_TRUE(ComboHasSeparatorAfter(demo.Item(uitest::kDropList), 0));
    EXPECT_EQ(demo.At(uitest::kDropList, 2, 2), 0x303030u);
    EXPECT_EQ(demo.At(uitest::kDropList, 0, 0), 0x000000u);
    EXPECT_NE(GetPropW(demo.Item(uitest::kCombo), L"OldWndProc"), nullptr);
    // The list view's rows overflow: its vertical bar is a dark overlay; the tree is dark too.
    LScrollBarOverlay* listBar = ShownOverlay(demo.Item(kList + 10000));
    ASSERT_NE(listBar, nullptr);
    RECT barClient = {};
    GetClientRect(listBar->overlay, &barClient);
    EXPECT_EQ(demo.AtWindow(listBar->overlay, barClient.right / 2, 0), 0x202020u);
    EXPECT_EQ(SendMessageW(demo.Item(kList), LVM_GETBKCOLOR, 0, 0), 0x4B4B4B);
    EXPECT_EQ(SendMessageW(demo.Item(kTree), TVM_GETBKCOLOR, 0, 0), 0x303030);
    RECT tree = {};
    GetClientRect(demo.Item(kTree), &tree);
    EXPECT_EQ(demo.At(kTree, tree.right - 2, tree.bottom - 2), 0x303030u);
    // Slider, tab and size grip carry their skin.
    EXPECT_NE(GetPropW(demo.Item(uitest::kSlider), L"OldWndProc"), nullptr);
    EXPECT_NE(GetPropW(demo.Item(kTab), L"OldWndProc"), nullptr);
    HWND grip = demo.Item(kGrip);
    ASSERT_NE(grip, nullptr);
    DibCanvas gripCanvas(8, 8, 0xFF00FF);
    SendMessageW(grip, WM_ERASEBKGND, reinterpret_cast<WPARAM>(gripCanvas.dc), 0);
    EXPECT_EQ(gripCanvas.Pixel(2, 2), 0x4B4B4Bu);

    // Back to the light look: the system's colours return where the skin painted its own.
    demo.object.RemoveThemeColours();
    RedrawWindow(demo.handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    uitest::Pump();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_NE(demo.At(IDOK, 4, 4), kSkinOkButtonColour);
    RECT text = {};
    GetClientRect(demo.Item(kText), &text);
    EXPECT_EQ(demo.At(kText, text.right - 1, text.bottom - 1), face);
    EXPECT_NE(demo.At(kGroup, 0, group.bottom / 2), GetSkinLightLineColour());
    for (int id : {uitest::kEdit, uitest::kSpinEdit})
        EXPECT_FALSE(demo.EditIsDark(id)) << id;
    HDC dc = GetDC(demo.handle);
    // The dialog no longer hands out the skin's background brush.
    const LRESULT dialogBrush = SendMessageW(demo.handle, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                             reinterpret_cast<LPARAM>(demo.handle));
    EXPECT_NE(dialogBrush, reinterpret_cast<LRESULT>(GetDialogBackgroundBrush()));
    ReleaseDC(demo.handle, dc);
}
