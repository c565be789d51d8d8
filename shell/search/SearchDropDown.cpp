#include "shell/search/SearchDropDown.h"

#include "foundation/system/FaultHooks.h"

#include <commctrl.h>

namespace {

constexpr const wchar_t* kDropDownClass = L"QuorvelSearchDropDown";
// Posted to the popup with the chosen row.
constexpr UINT kMsgRowChosen = WM_APP + 1;

bool RegisterDropDownClass()
{
    static const bool registered = [] {
        WNDCLASSW cls = {};
        cls.lpfnWndProc = DefWindowProcW;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        cls.lpszClassName = kDropDownClass;
        return RegisterClassW(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

} // namespace

SearchDropDown::~SearchDropDown()
{
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

bool SearchDropDown::Create(HWND owner)
{
    if (m_window)
        return true;
    if (!RegisterDropDownClass())
        return false;
    m_window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kDropDownClass, L"",
                               WS_POPUP | WS_BORDER, 0, 0, 10, 10, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_window)
        return false;
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
    m_list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 10, 10,
                             m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSearchDropDownListId)),
                             GetModuleHandleW(nullptr), nullptr);
    if (m_list) {
        SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(L"Search Results");
        column.cx = 200;
        SendMessageW(m_list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(owner, WM_GETFONT, 0, 0)))
            SendMessageW(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    IncrementUsageCounter(L"AppSearch");
    return true;
}

bool SearchDropDown::Show(HWND owner, const RECT& screen)
{
    if (!Create(owner))
        return false;
    const int width = screen.right - screen.left;
    const int height = screen.bottom - screen.top;
    SetWindowPos(m_window, HWND_TOPMOST, screen.left, screen.top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RECT client = {};
    GetClientRect(m_window, &client);
    if (m_list) {
        MoveWindow(m_list, 0, 0, client.right, client.bottom, TRUE);
        SendMessageW(m_list, LVM_SETCOLUMNWIDTH, 0, client.right - GetSystemMetrics(SM_CXVSCROLL) - 4);
    }
    return true;
}

void SearchDropDown::Hide()
{
    if (m_window)
        ShowWindow(m_window, SW_HIDE);
}

void SearchDropDown::SetRows(const std::vector<std::wstring>& rows)
{
    m_rows = rows;
    if (!m_list)
        return;
    SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(m_list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<wchar_t*>(m_rows[i].c_str());
        SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_list, nullptr, TRUE);
}

bool SearchDropDown::Contains(POINT screen) const
{
    if (!IsVisible())
        return false;
    RECT rect = {};
    GetWindowRect(m_window, &rect);
    return PtInRect(&rect, screen) != FALSE;
}

LRESULT CALLBACK SearchDropDown::Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* self = reinterpret_cast<SearchDropDown*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
    case WM_MOUSEACTIVATE:
        // Clicks choose rows without taking the activation from the main window.
        return MA_NOACTIVATE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        if (header->idFrom == kSearchDropDownListId && header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lparam);
            if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
                !(change->uOldState & LVIS_SELECTED) && change->iItem >= 0)
                PostMessageW(window, kMsgRowChosen, static_cast<WPARAM>(change->iItem), 0);
        }
        return 0;
    }
    case kMsgRowChosen:
        // A selection made for the chosen row is cleared, so the same row can be chosen again.
        if (self->m_list)
            ListView_SetItemState(self->m_list, -1, 0, LVIS_SELECTED);
        if (self->m_chooser)
            self->m_chooser(static_cast<int>(wparam));
        return 0;
    case WM_DESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
        self->m_list = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}
