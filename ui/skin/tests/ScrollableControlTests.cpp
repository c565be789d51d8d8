#include "testsupport/SkinTestSupport.h"

#include "foundation/system/SystemInfo.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedEdit.h"
#include "ui/skin/SkinnedScrollOverlay.h"

#include <commctrl.h>
#include <gtest/gtest.h>

using namespace skintest;

namespace {

constexpr int kListId = 700;

void AddRows(HWND list, int count)
{
    for (int i = 0; i < count; ++i) {
        wchar_t text[16];
        wsprintfW(text, L"Row %d", i);
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        item.pszText = text;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// A skinned report list of ten rows, sized to show twelve.
struct ReportDemo : DarkDemo {
    HWND list;
    HWND bar;
    int fullClientWidth = 0;
    ReportDemo()
    {
        list = Add(WC_LISTVIEWW, LVS_REPORT, kListId, 20, 20, 300, 100, WS_EX_CLIENTEDGE);
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(L"Name");
        column.cx = 150;
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        AddRows(list, 10);
        RECT row = {LVIR_BOUNDS};
        SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        RECT header = {};
        GetWindowRect(ListView_GetHeader(list), &header);
        const int height = (header.bottom - header.top) + 12 * (row.bottom - row.top) + (row.bottom - row.top) / 2 + 2;
        SetWindowPos(list, nullptr, 0, 0, 300, height, SWP_NOMOVE | SWP_NOZORDER);
        fullClientWidth = ClientWidth(list);
        SkinListView(&object, list);
        bar = object.Item(kListId + 10000);
        uitest::Pump();
    }
    bool BarShown() const
    {
        return GetPropW(bar, L"ShowScroll") != nullptr && IsWindowVisible(ScrollBarOverlayOf(bar)->overlay);
    }
};

} // namespace

TEST(SkinnedReportList, ShowsItsBarOnlyWhenRowsOverflowThePage)
{
    ReportDemo demo;
    ASSERT_NE(demo.bar, nullptr);
    ASSERT_EQ(SendMessageW(demo.list, LVM_GETCOUNTPERPAGE, 0, 0), 12);
    EXPECT_FALSE(demo.BarShown());
    EXPECT_EQ(ClientWidth(demo.list), demo.fullClientWidth);

    AddRows(demo.list, 3);
    uitest::Pump();
    EXPECT_TRUE(demo.BarShown());
    EXPECT_EQ(ClientWidth(demo.list), demo.fullClientWidth - GetSystemMetrics(SM_CXVSCROLL));
    // The bar lies inside the list's client edge (2 pixels) and mirrors its rows.
    const RECT list = RectInParent(demo.list), bar = RectInParent(demo.bar);
    EXPECT_EQ(bar.right, list.right - 2);
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    GetScrollInfo(demo.bar, SB_CTL, &info);
    EXPECT_EQ(info.nMax, 12);
    EXPECT_EQ(static_cast<int>(info.nPage), 12);

    SendMessageW(demo.list, LVM_DELETEITEM, 0, 0);
    SendMessageW(demo.list, LVM_DELETEITEM, 0, 0);
    uitest::Pump();
    EXPECT_FALSE(demo.BarShown());
    EXPECT_EQ(ClientWidth(demo.list), demo.fullClientWidth);
}

TEST(SkinnedReportList, RedrawOffStopsBarUpdatesUntilItIsOnAgain)
{
    ReportDemo demo;
    SendMessageW(demo.list, WM_SETREDRAW, FALSE, 0);
    AddRows(demo.list, 3);
    uitest::Pump();
    EXPECT_FALSE(demo.BarShown());
    SendMessageW(demo.list, WM_SETREDRAW, TRUE, 0);
    uitest::Pump();
    EXPECT_TRUE(demo.BarShown());
}

TEST(SkinnedReportList, BarScrollsTheRows)
{
    ReportDemo demo;
    AddRows(demo.list, 20);
    uitest::Pump();
    SendMessageW(demo.object.Handle(), WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(demo.bar));
    EXPECT_EQ(SendMessageW(demo.list, LVM_GETTOPINDEX, 0, 0), 1);
    SendMessageW(demo.object.Handle(), WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(demo.bar));
    EXPECT_EQ(SendMessageW(demo.list, LVM_GETTOPINDEX, 0, 0), 13);
    SCROLLINFO info = {sizeof(info), SIF_POS};
    GetScrollInfo(demo.bar, SB_CTL, &info);
    EXPECT_EQ(info.nPos, 13);
}

TEST(SkinnedReportList, LightSkinLeavesTheListNative)
{
    DarkDemo demo;
    demo.object.SetSkinned(false);
    HWND list = demo.Add(WC_LISTVIEWW, LVS_REPORT, kListId, 20, 20, 200, 100);
    SkinListView(&demo.object, list);
    EXPECT_EQ(demo.object.Item(kListId + 10000), nullptr);
    EXPECT_EQ(GetPropW(list, L"VScrollBar"), nullptr);
}

namespace {

struct WineAnswerScrollableControl {
    explicit WineAnswerScrollableControl(bool wine)
    {
        SetWineAnswerForTesting(wine ? +[] { return true; } : +[] { return false; });
    }
    ~WineAnswerScrollableControl() { SetWineAnswerForTesting(nullptr); }
};

constexpr int kMemoId = 710;

} // namespace

TEST(SkinnedMultiLineEdit, UnderWineKeepsNativeBarsWithDarkColours)
{
    WineAnswerScrollableControl wine(true);
    DarkDemo demo;
    HWND edit =
            demo.Add(L"Edit", ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL, kMemoId, 20, 20, 200, 80, WS_EX_CLIENTEDGE);
    const WNDPROC before = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_WNDPROC));
    SkinMultiLineEdit(&demo.object, edit);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_WNDPROC)), before);
    EXPECT_EQ(demo.object.Item(kMemoId + 10000), nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & WS_VSCROLL);

    DibCanvas canvas(4, 4);
    const INT_PTR brush = demo.object.Messages().Dispatch(
            &demo.object, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.dc), reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(brush, reinterpret_cast<INT_PTR>(GetStockObject(DC_BRUSH)));
    EXPECT_EQ(GetTextColor(canvas.dc), 0xFFFFFFu);
    EXPECT_EQ(GetBkColor(canvas.dc), 0x303030u);
    // Another item's colours are not answered.
    EXPECT_EQ(demo.object.Messages().Dispatch(&demo.object, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.dc),
                                              reinterpret_cast<LPARAM>(demo.object.Item(uitest::kEdit))),
              0);
}

TEST(SkinnedMultiLineEdit, OnWindowsGetsADarkBarThatFollowsTheLines)
{
    WineAnswerScrollableControl wine(false);
    DarkDemo demo;
    HWND edit =
            demo.Add(L"Edit", ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL, kMemoId, 20, 20, 200, 80, WS_EX_CLIENTEDGE);
    const int nativeClient = ClientWidth(edit);
    SkinMultiLineEdit(&demo.object, edit);
    HWND bar = demo.object.Item(kMemoId + 10000);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetPropW(edit, L"ScrollBar"), bar);
    EXPECT_LE(ClientWidth(edit), nativeClient + 1);

    std::wstring text;
    for (int i = 0; i < 40; ++i)
        text += L"line\r\n";
    SetWindowTextW(edit, text.c_str());
    uitest::Pump();
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    GetScrollInfo(bar, SB_CTL, &info);
    EXPECT_EQ(info.nMax, static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0)) - 1);
    EXPECT_GT(static_cast<int>(info.nPage), 0);
    EXPECT_LT(static_cast<int>(info.nPage), info.nMax);

    // The bar's line steps scroll the edit box.
    SendMessageW(demo.object.Handle(), WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    GetScrollInfo(bar, SB_CTL, &info);
    EXPECT_EQ(info.nPos, 1);
}

TEST(SkinnedMultiLineEdit, CtrlASelectsAll)
{
    WineAnswerScrollableControl wine(false);
    DarkDemo demo;
    HWND edit = demo.Add(L"Edit", ES_MULTILINE | WS_VSCROLL, kMemoId, 20, 20, 200, 80, WS_EX_CLIENTEDGE);
    SkinMultiLineEdit(&demo.object, edit);
    SetWindowTextW(edit, L"first\r\nsecond");
    SendMessageW(edit, EM_SETSEL, 2, 2);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE saved = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(edit, WM_CHAR, 1, 0);
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(edit)));
}

TEST(SkinnedIconList, BarFollowsTheContentHeight)
{
    DarkDemo demo;
    HWND list = demo.Add(WC_LISTVIEWW, LVS_ICON, 2124, 20, 20, 200, 150, WS_EX_CLIENTEDGE);
    AddRows(list, 2);
    SkinListView(&demo.object, list);
    uitest::Pump();
    HWND bar = demo.object.Item(2124 + 10000);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetPropW(list, L"ScrollBar"), bar);
    EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), 0x303030);
    EXPECT_FALSE(IsWindowVisible(ScrollBarOverlayOf(bar)->overlay));

    AddRows(list, 60);
    uitest::Pump();
    EXPECT_TRUE(IsWindowVisible(ScrollBarOverlayOf(bar)->overlay));
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    GetScrollInfo(bar, SB_CTL, &info);
    RECT client = {};
    GetClientRect(list, &client);
    EXPECT_EQ(static_cast<int>(info.nPage), client.bottom);
    EXPECT_GT(info.nMax, client.bottom);
}

TEST(SkinnedReportList, BarOfAListSkinnedWhileItsDialogIsHiddenShowsWithTheDialog)
{
    uitest::Demo<> demo;
    demo.object.SetSkinned(true);
    ASSERT_FALSE(IsWindowVisible(demo.handle));
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 10, 10, 200,
                                80, demo.handle, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                                GetModuleHandleW(nullptr), nullptr);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(L"Name");
    column.cx = 100;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    AddRows(list, 40);
    SkinListView(&demo.object, list);
    HWND bar = demo.object.Item(kListId + 10000);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(GetPropW(bar, L"ShowScroll"), nullptr);
    ShowWindow(demo.handle, SW_SHOWNA);
    uitest::Pump();
    EXPECT_TRUE(IsWindowVisible(ScrollBarOverlayOf(bar)->overlay));
}

TEST(SkinnedReportList, WideColumnsShowTheHorizontalBar)
{
    ReportDemo demo;
    HWND hbar = demo.object.Item(kListId + 20000);
    ASSERT_NE(hbar, nullptr);
    EXPECT_EQ(GetPropW(hbar, L"ShowScroll"), nullptr);
    RECT before = {};
    GetClientRect(demo.list, &before);
    SendMessageW(demo.list, LVM_SETCOLUMNWIDTH, 0, 700);
    uitest::Pump();
    EXPECT_NE(GetPropW(hbar, L"ShowScroll"), nullptr);
    EXPECT_TRUE(IsWindowVisible(ScrollBarOverlayOf(hbar)->overlay));
    RECT after = {};
    GetClientRect(demo.list, &after);
    EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYHSCROLL));
    // A line step scrolls the columns by 8 pixels, and the bar follows.
    SendMessageW(demo.object.Handle(), WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(hbar));
    SCROLLINFO own = {sizeof(own), SIF_POS}, mine = {sizeof(mine), SIF_POS};
    GetScrollInfo(demo.list, SB_HORZ, &own);
    GetScrollInfo(hbar, SB_CTL, &mine);
    EXPECT_EQ(own.nPos, 8);
    EXPECT_EQ(mine.nPos, 8);
}
