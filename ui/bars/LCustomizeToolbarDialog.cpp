// The Customize Toolbar dialog.
#include "ui/bars/LCustomizeToolbarDialog.h"

#include "foundation/text/TextHelpers.h"
#include "ui/bars/ToolBarText.h"
#include "ui/layout/LayoutBuilders.h"
#include "ui/window/HelpTopics.h"

#include <commctrl.h>

#include <cwchar>

void CopyToolBarItem(const ToolBarItem& source, ToolBarItem& target)
{
    target.command = source.command;
    target.alternateCommand = source.alternateCommand;
    target.icon = source.icon;
    target.overlayIcon = source.overlayIcon;
    CopyToBufferW(target.label, source.label, 260);
    CopyToBufferW(target.tooltip, source.tooltip, 260);
    target.x = source.x;
    target.width = source.width;
    target.y = source.y;
    target.height = source.height;
    target.image.reset();
    target.overlayImage.reset();
    target.kind = source.kind;
    target.hot = target.pressed = target.arrowPressed = target.tooltipShown = false;
    target.enabled = source.enabled;
    target.drawn = false;
    target.hidden = source.hidden;
    target.chevron = source.chevron;
    target.clicked = false;
    target.checked = source.checked;
    target.disabled = source.disabled;
    target.shortcutKey = source.shortcutKey;
    CopyToBufferW(target.shortcutText, source.shortcutText, 260);
}

LCustomizeToolbarDialog::LCustomizeToolbarDialog(const std::vector<ToolBarItem>* candidates,
                                                 const std::vector<ToolBarItem>& current)
        : m_candidates(candidates)
{
    if (!candidates)
        return;
    m_selection.assign(candidates->size(), 0);
    for (size_t i = 0; i < candidates->size(); ++i)
        for (const ToolBarItem& item : current)
            if (item.command == (*candidates)[i].command)
                m_selection[i] = 1;
}

void LCustomizeToolbarDialog::OnInitDialog()
{
    SetText(L"Customize Toolbar");
    // The dialog can be resized.
    SetWindowLongPtrW(m_window, GWL_STYLE, GetWindowLongPtrW(m_window, GWL_STYLE) | WS_THICKFRAME);
    SetWindowPos(m_window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);

    HWND list = CreateChildControl(L"", kCustomizeListId, WC_LISTVIEWW,
                                   WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_TABSTOP | LVS_REPORT |
                                           LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                                   WS_EX_CLIENTEDGE);
    static const LListColumn kColumns[] = {{L"Name", 15}, {L"Description", 86, LVCFMT_LEFT, 1}, {nullptr, 0}};
    InitListColumns(kCustomizeListId, kColumns);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES,
                 LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    if (m_candidates) {
        for (size_t i = 0; i < m_candidates->size(); ++i) {
            const ToolBarItem& item = (*m_candidates)[i];
            wchar_t description[260];
            if (item.shortcutText[0])
                JoinText(description, {item.tooltip, L" (", item.shortcutText, L")"});
            else
                CopyToBufferW(description, item.tooltip, 260);
            const int row =
                    AppendListRow(kCustomizeListId, item.label, description, static_cast<const wchar_t*>(nullptr));
            if (row >= 0)
                SetListItemChecked(kCustomizeListId, row, m_selection[i] != 0);
        }
    }
    // Mapped only now, so filling the rows reports nothing.
    SetItemNotifyCommand(kCustomizeListId, kCustomizeListCommand, LVN_ITEMCHANGED);
    CreateOkCancelButtons();
    SetClientSizeInDialogUnits(450, 250);
    AddStretchingControlInNewRow(RootGrid(), kCustomizeListId, 0, 0, 100);
    PlaceControls();
    CentreOnParent();
}

void LCustomizeToolbarDialog::PlaceControls()
{
    const SIZE client = GetClientSize();
    PlaceStandardButtons(0, 0, client.cx, client.cy);
    const int margin = DialogUnitsToPixelsX(7);
    const int top = DialogUnitsToPixelsY(7);
    // The list fills the client area above the buttons.
    Layout(margin, top, client.cx - DialogUnitsToPixelsX(14), client.cy - DialogUnitsToPixelsY(3 * 7 + 14));
}

INT_PTR LCustomizeToolbarDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    const INT_PTR result = LDialog::HandleMessage(message, wparam, lparam);
    if (message == WM_SIZE && m_window && wparam != SIZE_MINIMIZED && Item(kCustomizeListId))
        PlaceControls();
    return result;
}

void LCustomizeToolbarDialog::ShowHelp()
{
    OpenKnowledgeBaseArticle(kCustomizeHelpArticle);
}

void LCustomizeToolbarDialog::OnCommand(WPARAM wparam, int code)
{
    if (LOWORD(wparam) != kCustomizeListCommand) {
        LDialog::OnCommand(wparam, code);
        return;
    }
    HWND list = Item(kCustomizeListId);
    const int rows = GetListItemCount(kCustomizeListId);
    for (int row = 0; row < rows && row < static_cast<int>(m_selection.size()); ++row) {
        const UINT state = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
        m_selection[static_cast<size_t>(row)] = (state >> 12) > 1 ? 1 : 0;
    }
}

void LCustomizeToolbarDialog::GetSelectedItems(std::vector<ToolBarItem>& out) const
{
    out.clear();
    if (!m_candidates)
        return;
    for (size_t i = 0; i < m_candidates->size() && i < m_selection.size(); ++i) {
        if (!m_selection[i])
            continue;
        out.emplace_back();
        CopyToolBarItem((*m_candidates)[i], out.back());
    }
}
