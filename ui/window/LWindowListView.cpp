// List-view helpers of LWindow.
#include "ui/window/LWindow.h"

#include "foundation/system/WindowsVersion.h"
#include "ui/window/SkinHooks.h"
#include "ui/window/ThemeApiLoader.h"
#include "ui/window/WindowHelpers.h"

#include <commctrl.h>

#include <cstdarg>

namespace {

// Insertion marks of the dark look are drawn in the accent blue.
constexpr COLORREF kSkinnedInsertMarkColour = 0xF3A800;

} // namespace

void LWindow::SetupListView(HWND list)
{
    const DWORD extended = LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT;
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    if (IsWindowsVistaOrLater()) {
        ThemeApiLoader loader;
        if (loader.SetWindowTheme)
            loader.SetWindowTheme(list, L"explorer", nullptr);
    }
}

void LWindow::SetupCheckListView(int id)
{
    HWND list = Item(id);
    SetupListView(list);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
}

void LWindow::InitListColumns(int id, const LListColumn* columns)
{
    HWND list = Item(id);
    for (int i = 0; columns && columns[i].text; ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM | LVCF_WIDTH;
        column.fmt = columns[i].format;
        column.pszText = const_cast<wchar_t*>(columns[i].text);
        column.iSubItem = i;
        column.cx = 0;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    if (IsWindowsVistaOrLater()) {
        ThemeApiLoader loader;
        if (loader.SetWindowTheme)
            loader.SetWindowTheme(list, L"explorer", nullptr);
    }
    SizeListColumns(columns, list);
    if (m_darkSkin)
        SkinListControl(this, list);
}

void LWindow::SizeListColumns(const LListColumn* columns, HWND list) const
{
    if (!columns || !list)
        return;
    RECT client = {};
    GetClientRect(list, &client);
    const int64_t cell = DialogUnitsToPixelsX(4);
    const auto hidden = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetPropW(list, L"HideCols")));
    auto visible = [hidden](int i) { return i >= 32 || (hidden & (1u << i)) == 0; };

    int64_t fixed = 0;
    int64_t stretchUnits = 0;
    for (int i = 0; columns[i].text; ++i) {
        if (!visible(i) || columns[i].width == 0)
            continue;
        fixed += (columns[i].width + 2) * cell;
        if (columns[i].stretch)
            stretchUnits += columns[i].width + 2;
    }
    int64_t spare = client.right - client.left - fixed;
    if (spare < 0)
        spare = 0;
    for (int i = 0; columns[i].text; ++i) {
        if (!visible(i))
            continue;
        const int64_t units = columns[i].width ? columns[i].width + 2 : 0;
        int64_t width = units * cell;
        if (columns[i].stretch && stretchUnits > 0) {
            const int64_t share = units * spare / stretchUnits;
            stretchUnits -= units;
            spare -= share;
            width += share - 1;
        }
        LVCOLUMNW column = {};
        column.mask = LVCF_WIDTH;
        column.cx = static_cast<int>(width);
        SendMessageW(list, LVM_SETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
}

void LWindow::MoveListItem(int id, const LListColumn* columns, int x, int y, int width, int height)
{
    HWND list = Item(id);
    SetWindowPos(list, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SizeListColumns(columns, list);
}

void LWindow::SetListColumnWidth(int id, int column, int width)
{
    LVCOLUMNW entry = {};
    entry.mask = LVCF_WIDTH;
    entry.cx = width;
    SendDlgItemMessageW(m_window, id, LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&entry));
}

namespace {

// Inserts the row at the index with the index as its item data, then the further texts of the
// null-ended list into the following sub-items.
int InsertRowTexts(HWND list, int index, const wchar_t* text, va_list more)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(text ? text : L"");
    item.lParam = index;
    const int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0)
        return -1;
    for (int column = 1;; ++column) {
        const wchar_t* cell = va_arg(more, const wchar_t*);
        if (!cell)
            break;
        LVITEMW sub = {};
        sub.mask = LVIF_TEXT;
        sub.iItem = row;
        sub.iSubItem = column;
        sub.pszText = const_cast<wchar_t*>(cell);
        SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&sub));
    }
    return row;
}

} // namespace

int LWindow::AppendListRow(int id, const wchar_t* text, ...)
{
    HWND list = Item(id);
    va_list more;
    va_start(more, text);
    const int row = InsertRowTexts(list, static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)), text, more);
    va_end(more);
    return row;
}

int LWindow::InsertListRow(int id, int index, const wchar_t* text, ...)
{
    va_list more;
    va_start(more, text);
    const int row = InsertRowTexts(Item(id), index, text, more);
    va_end(more);
    return row < 0 ? -1 : index;
}

void LWindow::DeselectAllRows(int id)
{
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = 0;
    SendDlgItemMessageW(m_window, id, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

void LWindow::SelectOnlyRow(int row)
{
    constexpr int kList = 101;
    HWND list = Item(kList);
    const int selected = static_cast<int>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));
    const int first = GetListSelection(kList);
    if (selected == 1 && first == row)
        return;
    LVITEMW item = {};
    if (selected == 1) {
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(first), reinterpret_cast<LPARAM>(&item));
    } else if (selected > 1) {
        DeselectAllRows(kList);
    }
    SelectListItem(kList, row);
}

void LWindow::EditRowLabel(int id, int row)
{
    HWND list = Item(id);
    SetFocus(list);
    SendMessageW(list, LVM_EDITLABELW, static_cast<WPARAM>(row), 0);
}

int LWindow::AddListImageRow(HBITMAP bitmap, int width, int height, const wchar_t* text, LPARAM value)
{
    constexpr int kImageList = 2124;
    HWND list = Item(kImageList);
    if (!list || !bitmap)
        return -1;
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    if (!images) {
        const int cx = width > 0 ? width : GetSystemMetrics(SM_CXICON);
        const int cy = height > 0 ? height : cx;
        images = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 4, 4);
        if (!images)
            return -1;
        auto replaced = reinterpret_cast<HIMAGELIST>(
                SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images)));
        if (replaced)
            ImageList_Destroy(replaced);
    }
    const int image = ImageList_Add(images, bitmap, nullptr);
    if (image < 0)
        return -1;
    return AddListItem(this, kImageList, text, image, value, 0);
}

void LWindow::DeleteAllListItems(int id)
{
    SendDlgItemMessageW(m_window, id, LVM_DELETEALLITEMS, 0, 0);
}

LPARAM LWindow::GetListItemData(int id, int row) const
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendDlgItemMessageW(m_window, id, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return 0;
    return item.lParam;
}

void LWindow::SetFirstListItemData(int id, LPARAM value)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = 0;
    item.lParam = value;
    SendDlgItemMessageW(m_window, id, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

int LWindow::GetListItemCount(int id) const
{
    return static_cast<int>(SendDlgItemMessageW(m_window, id, LVM_GETITEMCOUNT, 0, 0));
}

RECT LWindow::GetListItemRect(int id, int row) const
{
    RECT rect = {};
    rect.left = LVIR_BOUNDS;
    if (!SendDlgItemMessageW(m_window, id, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)))
        return {};
    return rect;
}

int LWindow::GetListSelection(int id) const
{
    return static_cast<int>(
            SendDlgItemMessageW(m_window, id, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}

int LWindow::GetListFocusedSelection(int id) const
{
    return static_cast<int>(SendDlgItemMessageW(m_window, id, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                MAKELPARAM(LVNI_SELECTED | LVNI_FOCUSED, 0)));
}

void LWindow::SelectListItem(int id, int row)
{
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendDlgItemMessageW(m_window, id, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

bool LWindow::IsListItemSelected(int id, int row) const
{
    return (SendDlgItemMessageW(m_window, id, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
            LVIS_SELECTED) != 0;
}

int LWindow::GetListSelectedCount(int id) const
{
    return static_cast<int>(SendDlgItemMessageW(m_window, id, LVM_GETSELECTEDCOUNT, 0, 0));
}

void LWindow::SetListItemChecked(int id, int row, bool checked)
{
    LVITEMW item = {};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    SendDlgItemMessageW(m_window, id, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

bool LWindow::IsListItemChecked(int id, int row) const
{
    const LRESULT state =
            SendDlgItemMessageW(m_window, id, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK);
    return ((state & LVIS_STATEIMAGEMASK) >> 12) > 1;
}

void LWindow::ShowListInsertMark(int id, POINT point)
{
    HWND list = Item(id);
    if (m_darkSkin)
        SendMessageW(list, LVM_SETINSERTMARKCOLOR, 0, kSkinnedInsertMarkColour);
    LVINSERTMARK mark = {};
    mark.cbSize = sizeof(mark);
    if (SendMessageW(list, LVM_INSERTMARKHITTEST, reinterpret_cast<WPARAM>(&point), reinterpret_cast<LPARAM>(&mark)) ==
        1)
        SendMessageW(list, LVM_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
}
