#include "testsupport/SkinTestSupport.h"

#include "foundation/system/WindowsVersion.h"
#include "ui/skin/SkinPaint.h"
#include "ui/skin/SkinnedCombo.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedDropList.h"
#include "ui/skin/SkinnedScrollOverlay.h"
#include "ui/skin/SkinnedTreeView.h"

#include <commctrl.h>
#include <gtest/gtest.h>

using namespace skintest;

namespace {

constexpr int kTreeId = 100;
constexpr int kComboIdTreeAndDropList = 720;

HTREEITEM AddNode(HWND tree, HTREEITEM parent, const wchar_t* text)
{
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

bool Shown(HWND bar)
{
    return GetPropW(bar, L"ShowScroll") != nullptr && IsWindowVisible(ScrollBarOverlayOf(bar)->overlay);
}

} // namespace

TEST(SkinnedTreeView, VerticalBarAppearsWhenAnExpansionOverflowsTheView)
{
    DarkDemo demo;
    HWND tree = demo.Add(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, kTreeId, 20, 20, 200, 120,
                         WS_EX_CLIENTEDGE);
    HTREEITEM root = AddNode(tree, TVI_ROOT, L"Root");
    for (int i = 0; i < 30; ++i)
        AddNode(tree, root, L"Child");
    AddNode(tree, TVI_ROOT, L"Second");
    const int fullWidth = ClientWidth(tree);
    SkinTreeView(&demo.object, tree);
    uitest::Pump();
    HWND vbar = demo.object.Item(kTreeId + 10000);
    HWND hbar = demo.object.Item(kTreeId + 20000);
    ASSERT_NE(vbar, nullptr);
    ASSERT_NE(hbar, nullptr);
    EXPECT_FALSE(Shown(vbar));
    EXPECT_FALSE(Shown(hbar));
    EXPECT_EQ(ClientWidth(tree), fullWidth);

    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    uitest::Pump();
    EXPECT_TRUE(Shown(vbar));
    EXPECT_FALSE(Shown(hbar));
    EXPECT_LT(ClientWidth(tree), fullWidth);
    // The bar copies the tree's own scroll range and scrolls it.
    SCROLLINFO own = {sizeof(own), SIF_ALL}, copy = {sizeof(copy), SIF_ALL};
    GetScrollInfo(tree, SB_VERT, &own);
    GetScrollInfo(vbar, SB_CTL, &copy);
    EXPECT_EQ(copy.nMax, own.nMax);
    EXPECT_EQ(copy.nPage, own.nPage);
    SendMessageW(demo.object.Handle(), WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(vbar));
    GetScrollInfo(tree, SB_VERT, &own);
    GetScrollInfo(vbar, SB_CTL, &copy);
    EXPECT_EQ(own.nPos, 1);
    EXPECT_EQ(copy.nPos, 1);
}

namespace {

bool FakeVersion(OSVERSIONINFOEXW& info)
{
    info.dwMajorVersion = 10;
    info.dwMinorVersion = 0;
    info.dwBuildNumber = 19045;
    return true;
}
bool FakeVerify(uint32_t major, uint32_t minor, uint16_t, uint16_t)
{
    return major < 10 || (major == 10 && minor == 0);
}
bool FakeRead(const wchar_t*, wchar_t*, uint32_t)
{
    return false;
}
bool NotWine()
{
    return false;
}
const OsVersionSource kWindows10 = {FakeVersion, FakeVerify, FakeRead, NotWine};

} // namespace

TEST(SkinnedTreeView, ExpandMarksFollowTheWindowsVersion)
{
    // Under Wine (as on Windows before 10) the older marks.
    EXPECT_EQ(TreeMarkIcon(false), kIconTreeCollapsedOld);
    EXPECT_EQ(TreeMarkIcon(true), kIconTreeExpandedOld);
    SetOsVersionSourceForTesting(&kWindows10);
    const int collapsed = TreeMarkIcon(false), expanded = TreeMarkIcon(true);
    SetOsVersionSourceForTesting(nullptr);
    EXPECT_EQ(collapsed, kIconArrowRight);
    EXPECT_EQ(expanded, kIconArrowDown);
}

namespace {

// A skinned drop-down list whose list window shows eight rows.
struct DropListDemo : DarkDemo {
    HWND combo;
    HWND list;
    LListBoxScrollBar* bar;
    explicit DropListDemo(int items)
    {
        combo = Add(L"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, kComboIdTreeAndDropList, 20, 20, 150, 200);
        for (int i = 0; i < items; ++i) {
            wchar_t text[16];
            wsprintfW(text, L"Item %d", i);
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        SkinDropListCombo(&object, combo);
        combo = object.Item(kComboIdTreeAndDropList);
        COMBOBOXINFO info = {sizeof(info)};
        GetComboBoxInfo(combo, &info);
        list = info.hwndList;
        const int row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        RECT window = {}, client = {};
        GetWindowRect(list, &window);
        GetClientRect(list, &client);
        const int frame = (window.bottom - window.top) - client.bottom;
        SetWindowPos(list, nullptr, 0, 0, 150, 8 * row + frame, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(list, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        bar = DropListScrollBarOf(list);
    }
    int Top() const { return static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)); }
};

} // namespace

TEST(SkinnedDropList, FewItemsGetNoBar)
{
    DropListDemo demo(5);
    ASSERT_NE(demo.bar, nullptr);
    EXPECT_EQ(DropListPage(demo.list), 8);
    EXPECT_FALSE(DropListNeedsScrolling(demo.list));
    RECT window = {}, client = {};
    GetWindowRect(demo.list, &window);
    GetClientRect(demo.list, &client);
    EXPECT_GT(client.right, (window.right - window.left) - GetSystemMetrics(SM_CXVSCROLL));
}

TEST(SkinnedDropList, ThumbDragAndTrackClicks)
{
    DropListDemo demo(100);
    ASSERT_NE(demo.bar, nullptr);
    ASSERT_TRUE(DropListNeedsScrolling(demo.list));
    const int page = DropListPage(demo.list);
    ASSERT_GT(page, 0);
    RECT window = {}, client = {};
    GetWindowRect(demo.list, &window);
    GetClientRect(demo.list, &client);
    EXPECT_LE(client.right, (window.right - window.left) - GetSystemMetrics(SM_CXVSCROLL));

    demo.bar->Recompute();
    LListBoxScrollBar::Geometry g = demo.bar->Measure();
    EXPECT_EQ(g.thumb.top, g.track.top);
    // A click on the track below the thumb scrolls one line.
    demo.bar->Click({(g.track.left + g.track.right) / 2, g.thumb.bottom + 5});
    EXPECT_EQ(demo.Top(), 1);
    g = demo.bar->Measure();
    demo.bar->Click({(g.track.left + g.track.right) / 2, g.thumb.top - 1});
    EXPECT_EQ(demo.Top(), 0);

    // Dragging the thumb to the bottom shows the last page.
    g = demo.bar->Measure();
    ASSERT_TRUE(demo.bar->Click({(g.thumb.left + g.thumb.right) / 2, g.thumb.top + 2}));
    EXPECT_TRUE(demo.bar->dragging);
    demo.bar->Drag(g.track.bottom + 50);
    EXPECT_EQ(demo.Top(), 100 - page);
    demo.bar->Drag(g.track.top - 50);
    EXPECT_EQ(demo.Top(), 0);
}

TEST(SkinnedDropList, ComboIsCreatedAgainOwnerDrawnWithItsItems)
{
    DropListDemo demo(5);
    EXPECT_EQ(GetWindowLongPtrW(demo.combo, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS),
              CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    EXPECT_EQ(SendMessageW(demo.combo, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(GetDlgCtrlID(demo.combo), kComboIdTreeAndDropList);
}

TEST(SkinnedTreeView, ShowingAHiddenTreeBringsItsBarBackAndKeepsItsSize)
{
    DarkDemo demo;
    HWND tree = demo.Add(WC_TREEVIEWW, TVS_HASBUTTONS, kTreeId, 20, 20, 200, 100, WS_EX_CLIENTEDGE);
    for (int i = 0; i < 30; ++i)
        AddNode(tree, TVI_ROOT, L"Node");
    SkinTreeView(&demo.object, tree);
    uitest::Pump();
    HWND vbar = demo.object.Item(kTreeId + 10000);
    ASSERT_TRUE(Shown(vbar));
    RECT client = {};
    GetClientRect(tree, &client);

    demo.object.HideItem(kTreeId, true);
    uitest::Pump();
    EXPECT_FALSE(IsWindowVisible(ScrollBarOverlayOf(vbar)->overlay));
    demo.object.HideItem(kTreeId, false);
    uitest::Pump();
    EXPECT_TRUE(Shown(vbar));
    RECT after = {};
    GetClientRect(tree, &after);
    EXPECT_TRUE(EqualRect(&client, &after));
    // The tree still knows its size: a line step scrolls it by one.
    SendMessageW(demo.object.Handle(), WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(vbar));
    SCROLLINFO own = {sizeof(own), SIF_POS};
    GetScrollInfo(tree, SB_VERT, &own);
    EXPECT_EQ(own.nPos, 1);
}
