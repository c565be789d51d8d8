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
    const int clientHeight = GetClientHeight();
    // Leave room for the bar when the content at the narrower width needs scrolling.
    const int narrow = std::max(1, width - GetSystemMetrics(SM_CXVSCROLL));
    int contentHeight = m_control.Layout(narrow);
    if (contentHeight <= clientHeight)
        contentHeight = m_control.Layout(std::max(1, width));
    const int placedHeight = std::max(contentHeight, clientHeight);
    MoveItem(kControlId, x, y, width, placedHeight);
    (void)height;
    if (width != m_laidOutWidth) {
        m_laidOutWidth = width;
        SetContentSize(width, placedHeight);
    }
}

bool LThumbnailList::AddItem(LImage& picture, int value, const wchar_t* caption)
{
    if (!m_control.AddItem(picture, value, caption))
        return false;
    if (!m_window)
        return true;
    const int width = GetClientWidth();
    const int contentHeight = std::max(m_control.Layout(std::max(1, width)), GetClientHeight());
    m_laidOutWidth = -1;
    SetContentSize(width, contentHeight);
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
