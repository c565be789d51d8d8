#include "ui/window/NotificationHandlers.h"

#include "foundation/memory/LMemory.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

namespace {

int KeyItem(const LHandlerData* data)
{
    return static_cast<int>((data->key >> 16) & 0xFFFF);
}

WPARAM KeyCommand(const LHandlerData* data)
{
    return static_cast<WPARAM>(data->key & 0xFFFF);
}

const NMHDR* Header(const LMessageParams* params)
{
    return reinterpret_cast<const NMHDR*>(params->lparam);
}

// The notification comes from the record's item with the record's code.
bool IsFromItemWithCode(const LMessageParams* params, const LHandlerData* data)
{
    const NMHDR* header = Header(params);
    return header && static_cast<int>(header->idFrom & 0xFFFF) == KeyItem(data) &&
           static_cast<uintptr_t>(static_cast<UINT>(header->code)) == (data->context & 0xFFFFFFFFu);
}

// True when inner is outer or lies inside it (walking the parents of inner).
bool IsWindowWithin(HWND inner, HWND outer)
{
    for (HWND walk = inner; walk; walk = GetParent(walk)) {
        if (walk == outer)
            return true;
    }
    return false;
}

void CloseWindow(LWindow* window)
{
    PostMessageW(window->Handle(), WM_COMMAND, IDCANCEL, 0);
}

} // namespace

INT_PTR ItemNotifyCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (!IsFromItemWithCode(params, data))
        return 0;
    SendMessageW(window->Handle(), WM_COMMAND, KeyCommand(data), 0);
    return 1;
}

INT_PTR ItemNotificationCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (static_cast<int>(LOWORD(params->wparam)) != KeyItem(data) || HIWORD(params->wparam) != data->context)
        return 0;
    SendMessageW(window->Handle(), WM_COMMAND, KeyCommand(data), 0);
    return 1;
}

INT_PTR SliderScrollHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const int scrollCode = LOWORD(params->wparam);
    if (data->context != 0 && static_cast<int>(data->context) != scrollCode)
        return 0;
    HWND slider = reinterpret_cast<HWND>(params->lparam);
    if (!slider || GetDlgCtrlID(slider) != KeyItem(data))
        return 0;
    int position = static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
    switch (scrollCode) {
    case TB_LINEUP:
        --position;
        break;
    case TB_LINEDOWN:
        ++position;
        break;
    case TB_PAGEUP:
    case TB_PAGEDOWN:
        // The trackbar has already moved by its page size; without one, step by a thumb width.
        if (static_cast<int>(SendMessageW(slider, TBM_GETPAGESIZE, 0, 0)) <= 0) {
            const int thumb = GetSystemMetrics(SM_CXHTHUMB);
            position += scrollCode == TB_PAGEUP ? -thumb : thumb;
        }
        break;
    case TB_THUMBPOSITION:
    case TB_THUMBTRACK:
        position = static_cast<short>(HIWORD(params->wparam));
        break;
    default:
        break;
    }
    const int minimum = static_cast<int>(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0));
    const int maximum = static_cast<int>(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
    if (position < minimum)
        position = minimum;
    if (position > maximum)
        position = maximum;
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
    SendMessageW(window->Handle(), WM_COMMAND, KeyCommand(data), reinterpret_cast<LPARAM>(slider));
    return data->context != 0 ? 1 : 0;
}

INT_PTR ListSelectCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (!IsFromItemWithCode(params, data))
        return 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(params->lparam);
    if (!(change->uChanged & LVIF_STATE) || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0)
        return 0;
    const WPARAM selected = (change->uNewState & LVIS_SELECTED) ? 1 : 0;
    SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(KeyCommand(data), selected), 0);
    return 1;
}

INT_PTR ListCheckCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (!IsFromItemWithCode(params, data))
        return 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(params->lparam);
    if (((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) == 0)
        return 0;
    SendMessageW(window->Handle(), WM_COMMAND, KeyCommand(data), 0);
    return 1;
}

INT_PTR ListNotifyCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (!IsFromItemWithCode(params, data))
        return 0;
    wchar_t className[32] = {};
    GetClassNameW(Header(params)->hwndFrom, className, 32);
    if (lstrcmpW(className, L"SysHeader32") == 0)
        return 0;
    SendMessageW(window->Handle(), WM_COMMAND, KeyCommand(data), 0);
    return 1;
}

INT_PTR NotifyCallbackHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (!IsFromItemWithCode(params, data) || data->extra == 0)
        return 0;
    reinterpret_cast<LMessageHandler>(data->extra)(window, params, data);
    return 1;
}

INT_PTR ComboSelectionCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (static_cast<int>(LOWORD(params->wparam)) != KeyItem(data) || HIWORD(params->wparam) != data->context)
        return 0;
    HWND combo = window->Item(KeyItem(data));
    const LRESULT selection = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (selection != CB_ERR) {
        const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, selection, 0);
        if (length >= 0 && length < 0x10000) {
            auto* text = static_cast<wchar_t*>(LMalloc((static_cast<size_t>(length) + 1) * sizeof(wchar_t)));
            if (text) {
                text[0] = 0;
                SendMessageW(combo, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(text));
                SetWindowTextW(combo, text);
                LFree(text);
            }
        }
    }
    SendMessageW(window->Handle(), WM_COMMAND, KeyCommand(data), 0);
    return 1;
}

INT_PTR StateCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (LOWORD(params->wparam) != LOWORD(data->context))
        return 0;
    SendMessageW(window->Handle(), WM_COMMAND, KeyCommand(data), 0);
    return 1;
}

INT_PTR CloseOnKillFocus(LWindow* window, const LMessageParams* params, LHandlerData*)
{
    if (!IsWindowWithin(reinterpret_cast<HWND>(params->wparam), window->Handle()))
        CloseWindow(window);
    return 0;
}

INT_PTR CloseOnActivate(LWindow* window, const LMessageParams* params, LHandlerData*)
{
    if (LOWORD(params->wparam) != WA_INACTIVE) {
        // Keep the parent's caption active while this popup has the activation.
        if (HWND parent = GetParent(window->Handle()))
            SendMessageW(parent, WM_NCACTIVATE, TRUE, 0);
        return 0;
    }
    if (!IsWindowWithin(reinterpret_cast<HWND>(params->lparam), window->Handle()))
        CloseWindow(window);
    return 0;
}

INT_PTR CloseOnActivateApp(LWindow* window, const LMessageParams* params, LHandlerData*)
{
    if (params->wparam)
        return 1;
    CloseWindow(window);
    return 0;
}
