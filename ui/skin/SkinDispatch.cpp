// The dark skin's dispatch: every child control of a dialog, and every control a window creates
// itself, is recognised by its window class and style and handed to the skinning of its kind.
#include "ui/window/SkinHooks.h"

#include "ui/skin/SkinColours.h"
#include "ui/skin/SkinSubclass.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedPushButton.h"
#include "ui/skin/SkinnedStatics.h"
#include "ui/window/DialogTheme.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

namespace {

DWORD StyleOf(HWND control)
{
    return static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
}

void SkinButton(LWindow* window, HWND button)
{
    const DWORD style = StyleOf(button);
    const int id = GetDlgCtrlID(button);
    switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX:
        SkinGroupBox(window, id);
        return;
    case BS_AUTOCHECKBOX:
    case BS_AUTORADIOBUTTON:
        // A push-like check box or radio button looks and toggles like a push button.
        if (!(style & BS_PUSHLIKE)) {
            SkinCheckOrRadio(window, button);
            return;
        }
        break;
    default:
        break;
    }
    window->SkinPushButton(id);
}

void SkinStaticControl(LWindow* window, HWND control)
{
    const DWORD style = StyleOf(control);
    const DWORD type = style & SS_TYPEMASK;
    const int id = GetDlgCtrlID(control);
    if (type == SS_ETCHEDFRAME) {
        SkinFrame(window, id);
        return;
    }
    // Pictures keep the system's drawing; owner-drawn statics are painted by their window.
    if (type == SS_ICON || (type & SS_BITMAP) == SS_BITMAP || type == SS_OWNERDRAW)
        return;
    HBRUSH background = GetDialogBackgroundBrush();
    if (style & SS_NOTIFY) {
        SkinStatic(window, id, WS_CHILD | WS_VISIBLE, 0, kSkinLinkTextColour, background, GetSkinDarkColour());
        return;
    }
    DWORD alignment = 0;
    if (type == SS_RIGHT)
        alignment = SS_RIGHT;
    else if (type == SS_CENTER)
        alignment = SS_CENTER;
    SkinStatic(window, id, alignment, 0, kSkinStaticTextColour, background, GetSkinDarkColour());
}

void SkinEditControl(LWindow* window, HWND edit)
{
    if (StyleOf(edit) & ES_MULTILINE) {
        SkinMultiLineEdit(window, edit);
        return;
    }
    // An edit that is the buddy of the up-down before it is skinned with that pair.
    const int id = GetDlgCtrlID(edit);
    HWND before = window->Item(id - 1);
    if (before && HasWindowClass(before, UPDOWN_CLASSW))
        return;
    SkinEdit(window, id);
}

void SkinComboControl(LWindow* window, HWND combo)
{
    switch (StyleOf(combo) & 3) {
    case CBS_DROPDOWN:
        SkinComboBox(window, combo);
        break;
    case CBS_DROPDOWNLIST:
        SkinDropListCombo(window, combo);
        break;
    default:
        break;
    }
}

BOOL CALLBACK SkinChildControlCallback(HWND child, LPARAM context)
{
    auto* window = reinterpret_cast<LWindow*>(context);
    // Only the window's own children: grandchildren belong to their own parents.
    if (GetParent(child) == window->Handle())
        SkinChildControl(window, child);
    return TRUE;
}

} // namespace

void SkinChildControl(LWindow* window, HWND child)
{
    if (!window || !child || !window->IsSkinned())
        return;
    if (HasWindowClass(child, L"Button"))
        SkinButton(window, child);
    else if (HasWindowClass(child, L"Static"))
        SkinStaticControl(window, child);
    else if (HasWindowClass(child, L"ComboBox"))
        SkinComboControl(window, child);
    else if (HasWindowClass(child, TRACKBAR_CLASSW))
        SkinTrackbar(window, child);
    else if (HasWindowClass(child, L"Edit"))
        SkinEditControl(window, child);
    else if (HasWindowClass(child, WC_TABCONTROLW))
        SkinTabControl(window, child);
    else if (HasWindowClass(child, UPDOWN_CLASSW))
        SkinSpinPair(window, child); // skins its buddy edit with it
    else if (HasWindowClass(child, WC_LISTVIEWW))
        SkinListView(window, child);
    else if (HasWindowClass(child, WC_TREEVIEWW))
        SkinTreeView(window, child);
    else if (HasWindowClass(child, L"ScrollBar"))
        SkinScrollBarControl(window, child); // size grips too
}

void SkinChildControls(LWindow* window)
{
    if (!window || !window->Handle() || !window->IsSkinned())
        return;
    EnumChildWindows(window->Handle(), SkinChildControlCallback, reinterpret_cast<LPARAM>(window));
}

void SkinCreatedControl(LWindow* window, HWND control, LSkinKind kind)
{
    if (!window || !control || !window->IsSkinned())
        return;
    const int id = GetDlgCtrlID(control);
    switch (kind) {
    case LSkinKind::PushButton:
        window->SkinPushButton(id);
        break;
    case LSkinKind::CheckBox:
    case LSkinKind::RadioButton:
        SkinButton(window, control);
        break;
    case LSkinKind::GroupBox:
        SkinGroupBox(window, id);
        break;
    case LSkinKind::Static:
        SkinStaticControl(window, control);
        break;
    case LSkinKind::Frame:
        SkinFrame(window, id);
        break;
    case LSkinKind::Edit:
        SkinEdit(window, id);
        break;
    case LSkinKind::ScrollBar:
        SkinScrollBarControl(window, control);
        break;
    case LSkinKind::MultiLineEdit:
        SkinMultiLineEdit(window, control);
        break;
    case LSkinKind::DropListCombo:
        SkinDropListCombo(window, control);
        break;
    case LSkinKind::Trackbar:
        SkinTrackbar(window, control);
        break;
    case LSkinKind::SpinPair:
        SkinSpinPair(window, control);
        break;
    }
}
