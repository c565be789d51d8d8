// List-view helpers of LWindow.
#include "ui/window/LWindow.h"

#include "foundation/system/WindowsVersion.h"
#include "ui/window/SkinHooks.h"
#include "ui/window/ThemeApiLoader.h"

#include <commctrl.h>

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
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(columns[i].text);
        column.cx = columns[i].width;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    SkinListControl(this, list);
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
