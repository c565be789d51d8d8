#include "testsupport/DialogFixture.h"
#include "ui/window/LWindow.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {

constexpr int kList = 130;

void AddRow(HWND list, int row, const wchar_t* text, LPARAM data)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(text);
    item.lParam = data;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

} // namespace

TEST(ListViewItems, RowsSelectionChecksAndData)
{
    Demo<> demo;
    LWindow& w = demo.object;
    HWND list = w.CreateChildControl(L"", kList, WC_LISTVIEWW, WS_CHILD | WS_VISIBLE | LVS_REPORT, 0);
    ASSERT_NE(list, nullptr);
    w.MoveItem(kList, 0, 0, 300, 200);
    const LListColumn columns[] = {{L"Name", 120}, {L"Size", 60}, {nullptr, 0}};
    w.InitListColumns(kList, columns);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 60);
    EXPECT_TRUE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
    w.SetupCheckListView(kList);
    EXPECT_TRUE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES);

    AddRow(list, 0, L"first", 10);
    AddRow(list, 1, L"second", 20);
    AddRow(list, 2, L"third", 30);
    EXPECT_EQ(w.GetListItemCount(kList), 3);
    EXPECT_EQ(w.GetListItemData(kList, 1), 20);
    EXPECT_EQ(w.GetListItemData(kList, 9), 0);
    w.SetFirstListItemData(kList, 99);
    EXPECT_EQ(w.GetListItemData(kList, 0), 99);

    EXPECT_EQ(w.GetListSelection(kList), -1);
    w.SelectListItem(kList, 2);
    EXPECT_EQ(w.GetListSelection(kList), 2);
    EXPECT_EQ(w.GetListFocusedSelection(kList), 2);
    EXPECT_TRUE(w.IsListItemSelected(kList, 2));
    EXPECT_FALSE(w.IsListItemSelected(kList, 1));
    EXPECT_EQ(w.GetListSelectedCount(kList), 1);

    w.SetListItemChecked(kList, 1, true);
    EXPECT_TRUE(w.IsListItemChecked(kList, 1));
    w.SetListItemChecked(kList, 1, false);
    EXPECT_FALSE(w.IsListItemChecked(kList, 1));

    const RECT second = w.GetListItemRect(kList, 1);
    const RECT first = w.GetListItemRect(kList, 0);
    EXPECT_GT(second.top, first.top);

    w.DeleteAllListItems(kList);
    EXPECT_EQ(w.GetListItemCount(kList), 0);
}
