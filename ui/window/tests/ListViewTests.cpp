#include "testsupport/DialogFixture.h"
#include "ui/skin/ControlDecorations.h"
#include "ui/window/LWindow.h"
#include "ui/window/ListViewHandlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace uitest;

namespace {

constexpr int kListListView = 130;

void AddRow(HWND list, int row, const wchar_t* text, LPARAM data)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(text);
    item.lParam = data;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

std::wstring CellText(HWND list, int row, int column)
{
    wchar_t buffer[260] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

std::vector<std::wstring> Column(HWND list, int column)
{
    std::vector<std::wstring> texts;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        texts.push_back(CellText(list, row, column));
    return texts;
}

// A dialog with nothing but a report list (borderless, so that its client width is its width).
struct ListDialog {
    RecordingDialog object;
    DialogTemplate t{8, L"Lists"};
    HWND handle = nullptr;
    HWND list = nullptr;
    int id;

    explicit ListDialog(int listId = kListListView, DWORD style = 0) : id(listId)
    {
        handle = CreateDemo(object, t);
        list = object.CreateChildControl(L"", id, WC_LISTVIEWW, WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 0);
        object.MoveItem(id, 10, 10, 300, 200);
        Pump();
    }
    ~ListDialog()
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
        Pump();
    }
    LRESULT Notify(NMHDR& header, int code)
    {
        header.hwndFrom = list;
        header.idFrom = static_cast<UINT_PTR>(id);
        header.code = static_cast<UINT>(code);
        return SendMessageW(handle, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
    }
    int ColumnWidth(int column) const { return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0)); }
};

} // namespace

TEST(ListViewItems, RowsSelectionChecksAndData)
{
    Demo<> demo;
    LWindow& w = demo.object;
    HWND list = w.CreateChildControl(L"", kListListView, WC_LISTVIEWW, WS_CHILD | WS_VISIBLE | LVS_REPORT, 0);
    ASSERT_NE(list, nullptr);
    w.MoveItem(kListListView, 0, 0, 300, 200);
    const LListColumn columns[] = {{L"Name", 20}, {L"Size", 10}, {nullptr, 0}};
    w.InitListColumns(kListListView, columns);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 12 * w.DialogUnitsToPixelsX(4));
    EXPECT_TRUE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
    w.SetupCheckListView(kListListView);
    EXPECT_TRUE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES);

    AddRow(list, 0, L"first", 10);
    AddRow(list, 1, L"second", 20);
    AddRow(list, 2, L"third", 30);
    EXPECT_EQ(w.GetListItemCount(kListListView), 3);
    EXPECT_EQ(w.GetListItemData(kListListView, 1), 20);
    EXPECT_EQ(w.GetListItemData(kListListView, 9), 0);
    w.SetFirstListItemData(kListListView, 99);
    EXPECT_EQ(w.GetListItemData(kListListView, 0), 99);

    EXPECT_EQ(w.GetListSelection(kListListView), -1);
    w.SelectListItem(kListListView, 2);
    EXPECT_EQ(w.GetListSelection(kListListView), 2);
    EXPECT_EQ(w.GetListFocusedSelection(kListListView), 2);
    EXPECT_TRUE(w.IsListItemSelected(kListListView, 2));
    EXPECT_FALSE(w.IsListItemSelected(kListListView, 1));
    EXPECT_EQ(w.GetListSelectedCount(kListListView), 1);

    w.SetListItemChecked(kListListView, 1, true);
    EXPECT_TRUE(w.IsListItemChecked(kListListView, 1));
    w.SetListItemChecked(kListListView, 1, false);
    EXPECT_FALSE(w.IsListItemChecked(kListListView, 1));

    const RECT second = w.GetListItemRect(kListListView, 1);
    const RECT first = w.GetListItemRect(kListListView, 0);
    EXPECT_GT(second.top, first.top);

    w.DeleteAllListItems(kListListView);
    EXPECT_EQ(w.GetListItemCount(kListListView), 0);
}

TEST(ListViewColumns, StretchColumnsShareTheSpareWidth)
{
    ListDialog d;
    LWindow& w = d.object;
    const int u = w.DialogUnitsToPixelsX(4);
    ASSERT_GT(u, 0);
    const LListColumn columns[] = {{L"A", 10, LVCFMT_LEFT, 1}, {L"B", 20, LVCFMT_RIGHT, 1}, {nullptr, 0}};
    // 100 pixels more than the fixed widths of 12 and 22 cells.
    w.MoveListItem(kListListView, columns, 0, 0, 34 * u + 100, 150);
    RECT client = {};
    GetClientRect(d.list, &client);
    ASSERT_EQ(client.right, 34 * u + 100);
    w.InitListColumns(kListListView, columns);
    EXPECT_EQ(d.ColumnWidth(0), 12 * u + 35 - 1);
    EXPECT_EQ(d.ColumnWidth(1), 22 * u + 65 - 1);
    LVCOLUMNW format = {};
    format.mask = LVCF_FMT;
    SendMessageW(d.list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(format.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);

    // Narrower than the fixed widths: no shares, only the fixed widths less one.
    w.MoveListItem(kListListView, columns, 0, 0, 10, 150);
    EXPECT_EQ(d.ColumnWidth(0), 12 * u - 1);
    EXPECT_EQ(d.ColumnWidth(1), 22 * u - 1);
}

TEST(ListViewColumns, HiddenColumnKeepsItsWidthAndTakesNoShare)
{
    ListDialog d;
    LWindow& w = d.object;
    const int u = w.DialogUnitsToPixelsX(4);
    const LListColumn columns[] = {
            {L"A", 10, LVCFMT_LEFT, 1}, {L"Hidden", 20, LVCFMT_LEFT, 1}, {L"Fixed", 5}, {nullptr, 0}};
    w.InitListColumns(kListListView, columns);
    w.SetListColumnWidth(kListListView, 1, 77);
    SetPropW(d.list, L"HideCols", reinterpret_cast<HANDLE>(static_cast<uintptr_t>(1u << 1)));
    w.MoveListItem(kListListView, columns, 0, 0, 19 * u + 50, 150);
    EXPECT_EQ(d.ColumnWidth(1), 77);
    EXPECT_EQ(d.ColumnWidth(0), 12 * u + 50 - 1);
    EXPECT_EQ(d.ColumnWidth(2), 7 * u);
    RemovePropW(d.list, L"HideCols");
}

TEST(ListViewRows, AppendInsertAndSelectOnlyOneRow)
{
    ListDialog d(101, LVS_SHOWSELALWAYS);
    LWindow& w = d.object;
    const LListColumn columns[] = {{L"Name", 10}, {L"Size", 5}, {L"Kind", 5}, {nullptr, 0}};
    w.InitListColumns(101, columns);
    EXPECT_EQ(w.AppendListRow(101, L"a", L"1 KB", L"text", nullptr), 0);
    EXPECT_EQ(w.AppendListRow(101, L"c", nullptr), 1);
    EXPECT_EQ(w.InsertListRow(101, 1, L"b", L"2 KB", nullptr), 1);
    EXPECT_EQ(Column(d.list, 0), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(CellText(d.list, 0, 2), L"text");
    EXPECT_EQ(CellText(d.list, 1, 1), L"2 KB");
    EXPECT_EQ(w.GetListItemData(101, 1), 1);

    for (int row = 0; row < 3; ++row)
        w.SelectListItem(101, row);
    EXPECT_EQ(w.GetListSelectedCount(101), 3);
    w.SelectOnlyRow(1);
    EXPECT_EQ(w.GetListSelectedCount(101), 1);
    EXPECT_EQ(w.GetListFocusedSelection(101), 1);
    w.SelectOnlyRow(2);
    EXPECT_EQ(w.GetListSelectedCount(101), 1);
    EXPECT_EQ(w.GetListFocusedSelection(101), 2);
    w.DeselectAllRows(101);
    EXPECT_EQ(w.GetListSelectedCount(101), 0);
}

namespace {

class CountingSorter : public LNaturalSortComparer {
public:
    int before = 0;
    int after = 0;
    void BeforeSort() override { ++before; }
    void AfterSort() override { ++after; }
};

// The header flags that show the direction on this system, 0 when it shows none.
int ArrowFlags(bool ascending)
{
    if (CommonControls6OrLater())
        return ascending ? HDF_SORTUP : HDF_SORTDOWN;
    const HBITMAP arrow = ascending ? LNaturalSortComparer::UpArrow() : LNaturalSortComparer::DownArrow();
    return arrow ? HDF_BITMAP | HDF_BITMAP_ON_RIGHT : 0;
}

int HeaderFlags(HWND list, int column)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    HDITEMW item = {};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN | HDF_BITMAP | HDF_BITMAP_ON_RIGHT);
}

} // namespace

TEST(ListViewSort, ColumnClicksSortNaturallyAndMoveTheArrow)
{
    ListDialog d;
    LWindow& w = d.object;
    const LListColumn columns[] = {{L"Name", 10}, {L"Size", 5}, {nullptr, 0}};
    w.InitListColumns(kListListView, columns);
    w.AppendListRow(kListListView, L"layer10", L"b", nullptr);
    w.AppendListRow(kListListView, L"layer2", L"c", nullptr);
    w.AppendListRow(kListListView, L"layer1", L"a", nullptr);
    CountingSorter sorter;
    sorter.sortColumn = -1;
    ASSERT_TRUE(w.EnableListSort(&sorter, kListListView));

    NMLISTVIEW click = {};
    click.iItem = -1;
    click.iSubItem = 0;
    d.Notify(click.hdr, LVN_COLUMNCLICK);
    EXPECT_EQ(Column(d.list, 0), (std::vector<std::wstring>{L"layer1", L"layer2", L"layer10"}));
    EXPECT_EQ(HeaderFlags(d.list, 0), ArrowFlags(true));
    EXPECT_EQ(sorter.before, 1);
    EXPECT_EQ(sorter.after, 1);

    d.Notify(click.hdr, LVN_COLUMNCLICK);
    EXPECT_EQ(Column(d.list, 0), (std::vector<std::wstring>{L"layer10", L"layer2", L"layer1"}));
    EXPECT_EQ(HeaderFlags(d.list, 0), ArrowFlags(false));

    // Another column keeps the direction; the arrow moves there.
    click.iSubItem = 1;
    d.Notify(click.hdr, LVN_COLUMNCLICK);
    EXPECT_EQ(Column(d.list, 1), (std::vector<std::wstring>{L"c", L"b", L"a"}));
    EXPECT_EQ(HeaderFlags(d.list, 0), 0);
    EXPECT_EQ(HeaderFlags(d.list, 1), ArrowFlags(false));
    // The compared rows' item data reached the sorter.
    EXPECT_GE(sorter.firstValue, 0);
    EXPECT_LE(sorter.firstValue, 2);
}

TEST(ListViewSort, NoSortHeaderShowsNoArrow)
{
    ListDialog d(kListListView, LVS_NOSORTHEADER);
    LWindow& w = d.object;
    const LListColumn columns[] = {{L"Name", 10}, {nullptr, 0}};
    w.InitListColumns(kListListView, columns);
    w.AppendListRow(kListListView, L"b", nullptr);
    w.AppendListRow(kListListView, L"a", nullptr);
    LNaturalSortComparer sorter;
    w.SortList(&sorter, d.list);
    EXPECT_EQ(Column(d.list, 0), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(HeaderFlags(d.list, 0), 0);
}

namespace {

class RecordingDrag : public LListDragHandler {
public:
    std::vector<std::wstring> events;
    int target = -2;
    POINT ended = {};
    void DragEnded(int id, int x, int y) override
    {
        events.push_back(L"ended " + std::to_wstring(id));
        ended = {x, y};
    }
    void Dropped(int id, int index) override
    {
        events.push_back(L"dropped " + std::to_wstring(id));
        target = index;
    }
    void DragStarted(int id) override { events.push_back(L"started " + std::to_wstring(id)); }
    void DragMoved(int id, int, int) override { events.push_back(L"moved " + std::to_wstring(id)); }
};

} // namespace

TEST(ListViewDrag, DropTargetsInsideBelowAndAboveTheList)
{
    ListDialog d;
    LWindow& w = d.object;
    const LListColumn columns[] = {{L"Name", 10}, {nullptr, 0}};
    w.InitListColumns(kListListView, columns);
    for (const wchar_t* text : {L"r0", L"r1", L"r2", L"r3"})
        w.AppendListRow(kListListView, text, nullptr);
    RecordingDrag drag;
    ASSERT_TRUE(w.EnableListDragReorder(&drag, kListListView));

    const RECT row2 = w.GetListItemRect(kListListView, 2);
    const RECT last = w.GetListItemRect(kListListView, 3);
    POINT listOrigin = {0, 0};
    MapWindowPoints(d.list, d.handle, &listOrigin, 1);
    struct Case {
        POINT drop; // in the dialog's client coordinates
        int expected;
    } cases[] = {
            {{listOrigin.x + 20, listOrigin.y + row2.top + 1}, 2},
            {{listOrigin.x + 20, listOrigin.y + last.bottom + 20}, 4},
            {{listOrigin.x + 20, listOrigin.y - 5}, -1},
    };
    for (const Case& c : cases) {
        drag.events.clear();
        w.DeselectAllRows(kListListView);
        w.SelectListItem(kListListView, 0);
        NMLISTVIEW begin = {};
        begin.iItem = 0;
        begin.ptAction = {20, w.GetListItemRect(kListListView, 0).top + 2};
        d.Notify(begin.hdr, LVN_BEGINDRAG);
        ASSERT_NE(GetPropW(d.list, L"DragImageList"), nullptr);
        SendMessageW(d.handle, WM_MOUSEMOVE, 0, MAKELPARAM(c.drop.x, c.drop.y));
        SendMessageW(d.handle, WM_LBUTTONUP, 0, MAKELPARAM(c.drop.x, c.drop.y));
        EXPECT_EQ(GetPropW(d.list, L"DragImageList"), nullptr);
        EXPECT_EQ(drag.target, c.expected) << c.drop.y;
        EXPECT_EQ(drag.events, (std::vector<std::wstring>{L"started 130", L"moved 130", L"dropped 130", L"ended 130"}));
        POINT screen = c.drop;
        ClientToScreen(d.handle, &screen);
        EXPECT_EQ(drag.ended.x, screen.x);
        EXPECT_EQ(drag.ended.y, screen.y);
    }

    // Without a drag running, button releases and moves are the window's own.
    drag.events.clear();
    SendMessageW(d.handle, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(drag.events.empty());
}

namespace {

class RecordingLabels : public LListLabelEditHandler {
public:
    bool allow = false;
    std::vector<std::wstring> edited;
    bool MayEditLabel(int) override { return allow; }
    void LabelEdited(int, const wchar_t* text) override { edited.push_back(text); }
};

class RecordingHover : public LVMouseHoverHandler {
public:
    std::vector<std::wstring> events;
    void NotOverRow() override { events.push_back(L"none"); }
    void MouseLeft() override { events.push_back(L"left"); }
    void Hovering(int row, int column, POINT) override
    {
        events.push_back(std::to_wstring(row) + L"," + std::to_wstring(column));
    }
};

} // namespace

TEST(ListViewLabels, EditsAreRefusedOrReported)
{
    ListDialog d(kListListView, LVS_EDITLABELS);
    LWindow& w = d.object;
    RecordingLabels labels;
    ASSERT_TRUE(w.EnableLabelEditing(&labels, kListListView));

    NMLVDISPINFOW info = {};
    info.item.iItem = 0;
    d.Notify(info.hdr, LVN_BEGINLABELEDITW);
    EXPECT_EQ(GetWindowLongPtrW(d.handle, DWLP_MSGRESULT), 1);
    labels.allow = true;
    d.Notify(info.hdr, LVN_BEGINLABELEDITW);
    EXPECT_EQ(GetWindowLongPtrW(d.handle, DWLP_MSGRESULT), 0);

    wchar_t text[] = L"renamed";
    info.item.mask = LVIF_TEXT;
    info.item.pszText = text;
    d.Notify(info.hdr, LVN_ENDLABELEDITW);
    info.item.pszText = nullptr; // cancelled edit
    d.Notify(info.hdr, LVN_ENDLABELEDITW);
    EXPECT_EQ(labels.edited, std::vector<std::wstring>{L"renamed"});

    // OK from another control still reaches the dialog.
    d.object.Reset();
    SendMessageW(d.handle, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(d.object.ends.size(), 1u);
}

TEST(ListViewHover, HotTrackAndLeaveReachTheHandler)
{
    ListDialog d;
    LWindow& w = d.object;
    RecordingHover hover;
    ASSERT_TRUE(w.TrackListHover(&hover, kListListView));
    ASSERT_TRUE(w.TrackListHover(&hover, kListListView)); // a second call adds nothing
    NMLISTVIEW track = {};
    track.iItem = 2;
    track.iSubItem = 1;
    d.Notify(track.hdr, LVN_HOTTRACK);
    track.iItem = -1;
    d.Notify(track.hdr, LVN_HOTTRACK);
    SendMessageW(d.list, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(hover.events, (std::vector<std::wstring>{L"2,1", L"none", L"left"}));
}

TEST(ListViewRows, ImageRowsShareOneImageListOfTheGivenSize)
{
    ListDialog d(2124, 0);
    LWindow& w = d.object;
    SetWindowLongW(d.list, GWL_STYLE, (GetWindowLongW(d.list, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_ICON);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 48, 32);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(w.AddListImageRow(bitmap, 48, 0, L"first", 7), 0);
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(d.list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    ASSERT_NE(images, nullptr);
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    EXPECT_EQ(cx, 48);
    EXPECT_EQ(cy, 48); // the width when no height is given
    EXPECT_EQ(w.AddListImageRow(bitmap, 16, 16, L"second", 8), 1);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(d.list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0)), images);
    LVITEMW item = {};
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    item.iItem = 1;
    SendMessageW(d.list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.iImage, 1);
    EXPECT_EQ(item.lParam, 8);
    EXPECT_EQ(w.AddListImageRow(nullptr, 16, 16, L"none", 9), -1);
    DeleteObject(bitmap);
}

TEST(ListViewPrompt, CueTextIsKeptCutAndFreedWithTheList)
{
    ListDialog d(101, 0);
    LWindow& w = d.object;
    const std::wstring longText(300, L'c');
    ASSERT_TRUE(w.SetListPrompt(101, longText.c_str()));
    const auto* stored = static_cast<const wchar_t*>(GetPropW(d.list, L"PromptTextBuffer"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::wstring(stored), longText.substr(0, 259));
    ASSERT_TRUE(w.SetListPrompt()); // the default text, same buffer and one subclass
    EXPECT_EQ(GetPropW(d.list, L"PromptTextBuffer"), stored);
    EXPECT_STREQ(stored, L"Select the image you want and press download.");
    EXPECT_NE(GetPropW(d.list, L"OldLVWndProc"), nullptr);
    // Painting with and without rows goes through the subclass.
    UpdateWindow(d.list);
    w.AppendListRow(101, L"row", nullptr);
    RedrawWindow(d.list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(w.GetListItemCount(101), 1);
    DestroyWindow(d.list);
    EXPECT_FALSE(IsWindow(d.list));
}
