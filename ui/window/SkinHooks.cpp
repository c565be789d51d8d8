#include "ui/window/SkinHooks.h"

#include "ui/skin/SkinnedCheck.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedScrollOverlay.h"
#include "ui/skin/SkinnedSpinOverlay.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

// The skinned buttons' checked state and the companions of skinned lists; the dispatch by window class
// lives with the skin (ui/skin/SkinDispatch.cpp).

bool GetSkinnedCheck(HWND button, bool includePushLike, bool& checked)
{
    if (LCheckRecord* record = CheckRecordOf(button)) {
        checked = record->checked;
        return true;
    }
    // A skinned push-like button keeps its toggled state in bit 0 of its user data.
    if (includePushLike && button && GetPropW(button, L"OldWndProc") &&
        (GetWindowLongPtrW(button, GWL_STYLE) & BS_PUSHLIKE)) {
        checked = (GetWindowLongPtrW(button, GWLP_USERDATA) & 1) != 0;
        return true;
    }
    return false;
}

bool SetSkinnedCheck(HWND button, bool checked)
{
    if (LCheckRecord* record = CheckRecordOf(button)) {
        CheckRadioInGroup(record, checked);
        return true;
    }
    if (button && GetPropW(button, L"OldWndProc") && (GetWindowLongPtrW(button, GWL_STYLE) & BS_PUSHLIKE)) {
        const LONG_PTR data = GetWindowLongPtrW(button, GWLP_USERDATA);
        SetWindowLongPtrW(button, GWLP_USERDATA, checked ? (data | 1) : (data & ~static_cast<LONG_PTR>(1)));
        SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        InvalidateRect(button, nullptr, FALSE);
        return true;
    }
    return false;
}

void SkinListControl(LWindow* window, HWND list)
{
    SkinListView(window, list);
}

namespace {

// Shows a companion scroll bar, or hides it; a bar its owner does not need stays hidden.
void ShowCompanionBar(LWindow* window, int id, bool show)
{
    HWND bar = window->Item(id);
    if (!bar || !ScrollBarOverlayOf(bar))
        return;
    const bool needed = GetPropW(bar, L"ShowScroll") != nullptr;
    ShowSkinnedScrollBar(bar, show && needed);
}

} // namespace

void ShowSkinnedCompanions(LWindow* window, HWND item, bool show)
{
    if (!window || !item)
        return;
    if (LUpDownOverlay* spin = UpDownOverlayOf(item)) {
        // The native up-down stays hidden under its overlay.
        ShowWindow(item, SW_HIDE);
        ShowWindow(spin->overlay, show ? SW_SHOWNA : SW_HIDE);
        return;
    }
    if (LScrollBarOverlay* bar = ScrollBarOverlayOf(item)) {
        ShowWindow(item, SW_HIDE);
        bar->Show(show);
        return;
    }
    wchar_t className[32] = {};
    GetClassNameW(item, className, 32);
    const int id = GetDlgCtrlID(item);
    if (lstrcmpiW(className, L"Edit") == 0) {
        ShowCompanionBar(window, id + 10000, show);
    } else if (lstrcmpiW(className, WC_LISTVIEWW) == 0 || lstrcmpiW(className, WC_TREEVIEWW) == 0) {
        ShowCompanionBar(window, id + 10000, show);
        ShowCompanionBar(window, id + 20000, show);
    }
}
