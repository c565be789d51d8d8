// The thumbnail panel: the control item, its layout inside the scrolled content and the owner's
// selection command.
#include "ui/mainwindow/LThumbnailList.h"

#include <algorithm>

LThumbnailList::LThumbnailList(LWindow* owner) : LChildDialog(false, true), m_listOwner(owner)
{}

LThumbnailList::~LThumbnailList()
{
    // The control's window goes with the panel's; the items go with the control.
}

void LThumbnailList::OnInitDialog()
{
    LCustomControl::RegisterWindowClass();
    CreateChildControl(L"", kControlId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_control.AttachToDialogItem(this, kControlId);
    m_control.SetSelectionCommand(kSelectionCommand);
}

void LThumbnailList::Layout(int x, int y, int width, int height)
{
    (void)height;
    const int clientHeight = GetClientHeight();
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    // The width the panel has without its bar: the bar's coming and going leaves it unchanged, so the
    // decision below gives the same answer before and after the bar changes.
    const int fullWidth = width + (IsBarShown(SB_VERT) ? barWidth : 0);
    const int narrow = std::max(1, fullWidth - barWidth);
    // Without a bar the items take the full width when they fit there; otherwise they take the width
    // beside the bar, and the bar shows when they are still taller than the panel.
    int layoutWidth = std::max(1, fullWidth);
    int contentHeight = 0;
    bool besideBar = KeepsVerticalBar();
    if (!besideBar) {
        contentHeight = m_control.Layout(layoutWidth);
        besideBar = contentHeight > clientHeight;
    }
    if (besideBar) {
        layoutWidth = narrow;
        contentHeight = m_control.Layout(narrow);
    }
    const int placedHeight = std::max(contentHeight, clientHeight);
    MoveItem(kControlId, x, y, layoutWidth, placedHeight);
    if (layoutWidth != m_laidOutWidth || placedHeight != m_laidOutHeight) {
        m_laidOutWidth = layoutWidth;
        m_laidOutHeight = placedHeight;
        SetContentSize(layoutWidth, placedHeight);
    }
}

bool LThumbnailList::AddItem(LImage& picture, int value, const wchar_t* caption)
{
    if (!m_control.AddItem(picture, value, caption))
        return false;
    if (!m_window)
        return true;
    // Forces new content sizes from the layout.
    m_laidOutWidth = -1;
    ApplyScroll();
    return true;
}

int LThumbnailList::GetSelectedIndex() const
{
    return m_control.IndexOf(m_control.Selected());
}

void LThumbnailList::SelectIndex(int n)
{
    m_control.Select(m_control.ItemAt(n));
}

int LThumbnailList::GetItemValue(int n) const
{
    const ThumbnailItem* item = m_control.ItemAt(n);
    return item ? item->value : -1;
}

void LThumbnailList::ShowMessage(const wchar_t* text)
{
    HWND control = m_control.Handle();
    if (!control)
        return;
    RECT rect;
    GetClientRect(control, &rect);
    POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(control, &centre);
    ShowBalloonAt(control, text, centre.x, centre.y, nullptr);
}

void LThumbnailList::OnCommand(WPARAM wparam, int code)
{
    if (LOWORD(wparam) == kSelectionCommand) {
        if (m_commandValue > 0 && m_listOwner && m_listOwner->Handle())
            SendMessageW(m_listOwner->Handle(), WM_COMMAND, static_cast<WPARAM>(m_commandValue), 0);
        return;
    }
    LChildDialog::OnCommand(wparam, code);
}
