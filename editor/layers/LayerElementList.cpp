#include "editor/layers/LayerElementList.h"

#include "document/bases/Element.h"
#include "document/bases/ElementGroup.h"
#include "document/project/Layer.h"
#include "editor/layers/LayersPanel.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/text/TextHelpers.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kRowItemOffset = 0;
constexpr UINT_PTR kDragScrollTimer = 1;
constexpr int kChecksChangedCommand = 2008;
constexpr COLORREF kListGround = RGB(0x4B, 0x4B, 0x4B);
constexpr COLORREF kListText = RGB(255, 255, 255);

// The name a row shows: a merged group's name in place of its element's.
const wchar_t* RowName(const Element* element)
{
    if (element->group && element->group->merged)
        return element->group->name;
    return element->GetDisplayName();
}

// The rename box keeps Enter and Esc for itself (a dialog would take them as OK and Cancel) and ends
// the rename with them.
LRESULT CALLBACK RenameBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data)
{
    if (message == WM_GETDLGCODE)
        return DefSubclassProc(box, message, wparam, lparam) | DLGC_WANTALLKEYS;
    if (message == WM_KEYDOWN && (wparam == VK_RETURN || wparam == VK_ESCAPE)) {
        reinterpret_cast<LayersPanel*>(data)->EndRename();
        return 0;
    }
    if (message == WM_CHAR && (wparam == L'\r' || wparam == 27))
        return 0;
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(box, RenameBoxProc, 1);
    return DefSubclassProc(box, message, wparam, lparam);
}

} // namespace

LayerElementList::LayerElementList(LayersPanel& panel, Layer* layer, int baseId)
        : LChildDialog(false, false), m_panel(panel), m_layer(layer), m_baseId(baseId), m_row(*this, m_state)
{
    TakeLayerValues();
}

LayerElementList::~LayerElementList()
{
    if (m_window)
        DestroyWindow(m_window);
}

void LayerElementList::OnInitDialog()
{
    LCustomControl::RegisterWindowClass();
    CreateChildControl(L"", m_baseId + kRowItemOffset, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_row.AttachToDialogItem(this, m_baseId + kRowItemOffset);
    AddTooltip(m_tooltips, m_baseId + kRowItemOffset, kLayerItemTip);
    m_row.SetTooltip(m_tooltips);

    m_labelEdits = GetFeatureFlag(L"Wh4k");
    const DWORD style = WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS |
                        (m_labelEdits ? LVS_EDITLABELS : 0);
    if (HWND list = CreateChildControl(L"", ListId(), WC_LISTVIEWW, style, 0)) {
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                     LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        SendMessageW(list, LVM_SETBKCOLOR, 0, kListGround);
        SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, kListGround);
        SendMessageW(list, LVM_SETTEXTCOLOR, 0, kListText);
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(L"Element Type");
        column.cx = 100;
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        EnableListDragReorder(this, ListId());
        if (m_labelEdits)
            EnableLabelEditing(this, ListId());
    }
    // The rename box: Enter and Esc end the rename like a lost focus.
    if (HWND box = CreateEdit(WS_CHILD | ES_AUTOHSCROLL, kLayerRenameBoxId))
        SetWindowSubclass(box, RenameBoxProc, 1, reinterpret_cast<DWORD_PTR>(&m_panel));
}

void LayerElementList::OnDestroy()
{
    if (m_window)
        KillTimer(m_window, kDragScrollTimer);
    LChildDialog::OnDestroy();
}

int LayerElementList::RowHeight() const
{
    return m_window ? CharHeightsToPixels(kLayerRowLines) : static_cast<int>(13 * kLayerRowLines + 0.5f);
}

int LayerElementList::ListHeight() const
{
    int rowHeight = 0;
    if (HWND list = m_window ? Item(ListId()) : nullptr) {
        RECT rect = {};
        if (!m_rows.empty() && SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect)))
            rowHeight = rect.bottom - rect.top;
    }
    if (rowHeight <= 0)
        rowHeight = m_window ? CharHeightsToPixels(1.25f) : 16;
    const float line = m_window ? static_cast<float>(CharHeightsToPixels(100.0f)) / 100.0f : 13.0f;
    return ElementListHeight(static_cast<uint32_t>(m_rows.size()), rowHeight, line);
}

int LayerElementList::ItemHeight() const
{
    return RowHeight() + (m_state.expanded ? ListHeight() : 0) + (m_renaming ? 1 : 0);
}

void LayerElementList::Layout(int, int, int width, int)
{
    if (!m_window)
        return;
    const int rowHeight = RowHeight();
    if (m_renaming) {
        // The row keeps its expand box; the rename box covers the rest.
        const int boxWidth = CharHeightsToPixels(1.172f) + 2 * DialogUnitsToPixelsX(4);
        MoveItem(m_baseId, 0, 0, boxWidth, rowHeight);
        MoveItem(kLayerRenameBoxId, boxWidth, 0, std::max(width - boxWidth, 0), rowHeight + 1);
    } else {
        MoveItem(m_baseId, 0, 0, width, rowHeight);
    }
    if (m_state.expanded) {
        MoveItem(ListId(), 0, rowHeight, width, ListHeight());
        SendMessageW(Item(ListId()), LVM_SETCOLUMNWIDTH, 0, std::max(width - GetSystemMetrics(SM_CXVSCROLL), 10));
    }
}

void LayerElementList::TakeLayerValues()
{
    if (!m_layer)
        return;
    m_state.locked = m_layer->locked;
    m_state.visible = m_layer->visible;
    m_state.percent = OpacityPercent(m_layer->opacity);
    wcsncpy(m_state.name, m_layer->name, 259);
    m_state.name[259] = 0;
    m_row.Invalidate();
}

void LayerElementList::SetCurrent(bool current)
{
    m_state.current = current;
    m_row.Invalidate();
}

void LayerElementList::SetDropMarker(bool shown)
{
    if (m_state.dropMarker == shown)
        return;
    m_state.dropMarker = shown;
    m_row.Invalidate();
}

void LayerElementList::SetExpanded(bool expanded)
{
    m_state.expanded = expanded;
    if (m_window)
        ShowWindow(Item(ListId()), expanded ? SW_SHOWNA : SW_HIDE);
    EnableList();
    m_row.Invalidate();
}

void LayerElementList::EnableList()
{
    if (m_window)
        EnableWindow(Item(ListId()), m_state.visible && !m_state.locked);
}

// --- rows ---

void LayerElementList::ClearRows()
{
    m_rows.clear();
    m_flat.clear();
    if (m_window) {
        m_busy = true;
        DeleteAllListItems(ListId());
        m_busy = false;
    }
}

void LayerElementList::AddElementRow(Element* element)
{
    if (!element)
        return;
    m_flat.push_back(element);
    // A merged group shows once, under its name.
    if (element->group && element->group->merged)
        for (Element* shown : m_rows)
            if (shown->group == element->group)
                return;
    m_rows.push_back(element);
    if (!m_window)
        return;
    m_busy = true;
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(m_rows.size()) - 1;
    item.pszText = const_cast<wchar_t*>(RowName(element));
    item.lParam = reinterpret_cast<LPARAM>(element);
    const int row = static_cast<int>(SendMessageW(Item(ListId()), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row >= 0)
        SetListItemChecked(ListId(), row, element->visible);
    m_busy = false;
}

int LayerElementList::RowOf(const Element* element) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i] == element)
            return static_cast<int>(i);
        if (element && element->group && element->group->merged && m_rows[i]->group == element->group)
            return static_cast<int>(i);
    }
    return -1;
}

int LayerElementList::FlatIndexOfRow(int row) const
{
    if (row < 0)
        return -1;
    if (row >= static_cast<int>(m_rows.size()))
        return static_cast<int>(m_flat.size());
    const Element* element = m_rows[static_cast<size_t>(row)];
    for (size_t i = 0; i < m_flat.size(); ++i)
        if (m_flat[i] == element)
            return static_cast<int>(i);
    return row;
}

void LayerElementList::SelectRows(const std::vector<Element*>& selected)
{
    if (!m_window)
        return;
    m_busy = true;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        bool chosen = false;
        for (const Element* element : selected)
            chosen = chosen || RowOf(element) == static_cast<int>(i);
        ListView_SetItemState(Item(ListId()), static_cast<int>(i), chosen ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    m_busy = false;
}

int LayerElementList::FocusedRow() const
{
    if (!m_window || m_rows.empty())
        return -1;
    const int focused = GetListFocusedSelection(ListId());
    if (focused >= 0 && focused < static_cast<int>(m_rows.size()))
        return focused;
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> LayerElementList::SelectedRows() const
{
    std::vector<int> rows;
    for (size_t i = 0; m_window && i < m_rows.size(); ++i)
        if (IsListItemSelected(ListId(), static_cast<int>(i)))
            rows.push_back(static_cast<int>(i));
    return rows;
}

bool LayerElementList::IsRowChecked(int row) const
{
    return m_window && IsListItemChecked(ListId(), row);
}

void LayerElementList::SetRowChecked(int row, bool checked)
{
    if (!m_window)
        return;
    m_busy = true;
    SetListItemChecked(ListId(), row, checked);
    m_busy = false;
}

void LayerElementList::UpdateElementName(Element* element)
{
    const int row = RowOf(element);
    if (row < 0 || !m_window)
        return;
    LVITEMW item = {};
    item.iSubItem = 0;
    item.pszText = const_cast<wchar_t*>(RowName(m_rows[static_cast<size_t>(row)]));
    SendMessageW(Item(ListId()), LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// --- the rename box ---

void LayerElementList::StartRename()
{
    if (!m_window || m_renaming)
        return;
    m_renaming = true;
    SetItemText(kLayerRenameBoxId, m_state.name);
    ShowWindow(Item(kLayerRenameBoxId), SW_SHOW);
    Layout(0, 0, GetClientWidth(), 0);
    SetFocus(Item(kLayerRenameBoxId));
    SendMessageW(Item(kLayerRenameBoxId), EM_SETSEL, 0, -1);
}

void LayerElementList::EndRename(wchar_t* text)
{
    text[0] = 0;
    if (!m_renaming)
        return;
    m_renaming = false;
    if (m_window) {
        GetItemTextN(kLayerRenameBoxId, text, 260);
        ShowWindow(Item(kLayerRenameBoxId), SW_HIDE);
        Layout(0, 0, GetClientWidth(), 0);
    }
    TrimLeadingWhitespaceW(text);
    TrimTrailingWhitespaceW(text);
}

// --- commands and list notifications ---

void LayerElementList::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    if (id == kLayerRenameBoxId && notificationCode == EN_KILLFOCUS) {
        m_panel.EndRename();
        return;
    }
    if (id == kChecksChangedCommand) {
        m_panel.ElementChecksChanged(this);
        return;
    }
    if (id == kRespaceCommand) {
        m_panel.OnCommand(wparam, notificationCode);
        return;
    }
    if (id == kEditFocusedLabelCommand) {
        const int row = FocusedRow();
        if (m_labelEdits && row >= 0)
            EditRowLabel(ListId(), row);
        return;
    }
    if (id == kToggleFocusedCheckCommand) {
        const int row = FocusedRow();
        if (row >= 0) {
            SetRowChecked(row, !IsRowChecked(row));
            m_panel.ElementChecksChanged(this);
        }
        return;
    }
    LChildDialog::OnCommand(wparam, notificationCode);
}

INT_PTR LayerElementList::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NOTIFY && lparam) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
        if (static_cast<int>(header.idFrom) == ListId())
            OnListNotify(header);
    } else if (message == WM_TIMER && wparam == kDragScrollTimer) {
        OnDragTimer();
        return TRUE;
    }
    return LChildDialog::HandleMessage(message, wparam, lparam);
}

void LayerElementList::OnListNotify(const NMHDR& header)
{
    if (m_busy)
        return;
    switch (header.code) {
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (!(change.uChanged & LVIF_STATE))
            return;
        if ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) {
            // Acted on after the list's own notification: the editor fills the list again.
            PostMessageW(m_window, WM_COMMAND, kChecksChangedCommand, 0);
        } else if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED)) {
            // Only a row that became selected: while the list clears a selection row by row, the last row
            // of a group left selected must not bring its group back.
            m_panel.ListSelectionChanged(this);
        }
        return;
    }
    case NM_CLICK: {
        const std::vector<int> before = SelectedRows();
        m_panel.ListClicked(this);
        const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
        if (m_labelEdits && activate.iItem >= 0 && SelectedRows() == before && before.size() == 1 &&
            before[0] == activate.iItem)
            EditRowLabel(ListId(), activate.iItem);
        return;
    }
    case NM_DBLCLK: {
        const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
        if (m_labelEdits && activate.iItem >= 0)
            EditRowLabel(ListId(), activate.iItem);
        return;
    }
    case NM_RCLICK: {
        const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
        m_panel.ElementMenu(this, activate.iItem);
        return;
    }
    case LVN_KEYDOWN: {
        const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
        const int focused = GetListFocusedSelection(ListId());
        if (key.wVKey == VK_F2 && m_labelEdits && focused >= 0)
            EditRowLabel(ListId(), focused);
        return;
    }
    default:
        return;
    }
}

// --- the row ---

void LayerElementList::RowSelect()
{
    m_panel.SelectRow(this);
}

void LayerElementList::RowToggleVisible()
{
    m_panel.ToggleVisible(this);
}

void LayerElementList::RowToggleLock()
{
    m_panel.ToggleLock(this);
}

void LayerElementList::RowNameClicked()
{
    m_panel.NameClicked(this);
}

void LayerElementList::RowToggleExpand()
{
    m_panel.ToggleExpand(this);
}

void LayerElementList::RowOpenOpacity(POINT screen)
{
    m_panel.ToggleOpacityPopup(this, screen);
}

void LayerElementList::RowDragStarted()
{
    m_panel.BeginRowDrag(this);
}

void LayerElementList::RowDragged(POINT screen)
{
    m_panel.DragRow(this, screen);
}

void LayerElementList::RowDropped()
{
    m_panel.DropRow(this);
}

void LayerElementList::RowMenu()
{
    if (GetFeatureFlag(L"HOid"))
        m_panel.ShowLayerMenu(this);
}

bool LayerElementList::IsOpacityPopupOpen() const
{
    return m_panel.IsPopupOpen();
}

// --- element drags ---

int LayerElementList::DropIndexAt(int y) const
{
    const int rowHeight = RowHeight();
    if (y < rowHeight)
        return -1;
    int listRow = 16;
    if (m_window && !m_rows.empty()) {
        RECT rect = {};
        if (SendMessageW(Item(ListId()), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect)))
            listRow = std::max<int>(rect.bottom - rect.top, 1);
    }
    return ElementDropIndex(y - rowHeight, listRow, static_cast<int>(m_rows.size()));
}

void LayerElementList::DragStarted(int)
{
    insertMark = 1;
    m_dropIndex = -1;
    m_scrollDelta = 0;
}

void LayerElementList::DragMoved(int, int x, int y)
{
    // The point comes in the layers panel's coordinates: above or below it the panel scrolls on a timer
    // that runs faster the farther the pointer is; inside, the item under it shows its drop marker.
    const int panelHeight = m_panel.GetClientHeight();
    int distance = 0;
    if (y < 0)
        distance = y;
    else if (y >= panelHeight)
        distance = y - panelHeight + 1;
    if (distance != 0) {
        m_scrollDelta = distance;
        timerWindow = m_window;
        timerId = kDragScrollTimer;
        SetTimer(m_window, kDragScrollTimer, DragScrollInterval(distance < 0 ? -distance : distance), nullptr);
        return;
    }
    if (m_scrollDelta != 0) {
        KillTimer(m_window, kDragScrollTimer);
        m_scrollDelta = 0;
        timerId = 0;
    }
    m_panel.ElementDragAt(this, POINT{x, y});
}

void LayerElementList::OnDragTimer()
{
    if (m_scrollDelta == 0) {
        KillTimer(m_window, kDragScrollTimer);
        return;
    }
    m_panel.ScrollTo(m_panel.ScrollX(), m_panel.ScrollY() + (m_scrollDelta < 0 ? -10 : 10));
    m_panel.ApplyScroll();
    POINT cursor = lastCursor;
    ScreenToClient(m_panel.Handle(), &cursor);
    m_panel.ElementDragAt(this, cursor);
}

void LayerElementList::Dropped(int, int targetIndex)
{
    m_dropTargetRow = targetIndex;
}

void LayerElementList::DragEnded(int, int x, int y)
{
    if (m_window)
        KillTimer(m_window, kDragScrollTimer);
    m_scrollDelta = 0;
    timerId = 0;
    m_panel.ElementDropped(this, m_dropTargetRow, POINT{x, y});
    m_dropTargetRow = -1;
}

bool LayerElementList::MayEditLabel(int)
{
    m_editedRow = GetListFocusedSelection(ListId());
    return m_labelEdits && !m_busy;
}

void LayerElementList::LabelEdited(int, const wchar_t* text)
{
    const int row = m_editedRow >= 0 ? m_editedRow : GetListFocusedSelection(ListId());
    m_editedRow = -1;
    if (!text || !text[0] || row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    m_panel.ElementLabelEdited(m_rows[static_cast<size_t>(row)], text);
}
