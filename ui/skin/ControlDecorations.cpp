#include "ui/skin/ControlDecorations.h"

#include "foundation/memory/LMemory.h"
#include "foundation/system/DesktopActions.h"
#include "foundation/system/SystemInfo.h"
#include "ui/skin/SkinSubclass.h"
#include "ui/skin/SkinnedStatics.h"
#include "ui/window/LWindow.h"
#include "ui/window/ScreenGeometry.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <uxtheme.h>

#include <cwchar>

namespace {

// --- cue texts --------------------------------------------------------------------------------

constexpr const wchar_t* kPromptProc = L"OldWndProcEditPrompt";
constexpr const wchar_t* kPromptText = L"PromptTextBuffer";
constexpr const wchar_t* kPromptWhenFocused = L"PromptWhenFocused";
constexpr const wchar_t* kPromptActive = L"PromptActive";
constexpr int kPromptChars = 260;

LRESULT CallPromptPrevious(HWND edit, UINT message, WPARAM wparam, LPARAM lparam)
{
    return CallPreviousProc(edit, message, wparam, lparam, kPromptProc);
}

bool PromptActive(HWND edit)
{
    return GetPropValue(edit, kPromptActive) != 0;
}

// Writes the cue into the edit (through the previous procedure, so that the subclass does not see it
// as user text).
void ShowPrompt(HWND edit)
{
    const auto* text = static_cast<const wchar_t*>(GetPropW(edit, kPromptText));
    if (!text)
        return;
    SetPropValue(edit, kPromptActive, 1);
    CallPromptPrevious(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void HidePrompt(HWND edit)
{
    if (!PromptActive(edit))
        return;
    SetPropValue(edit, kPromptActive, 0);
    CallPromptPrevious(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
}

bool EditIsEmpty(HWND edit)
{
    return CallPromptPrevious(edit, WM_GETTEXTLENGTH, 0, 0) == 0;
}

void ShowPromptWhenEmpty(HWND edit)
{
    if (!PromptActive(edit) && EditIsEmpty(edit))
        ShowPrompt(edit);
}

LRESULT CALLBACK EditPromptProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam)
{
    const bool active = PromptActive(edit);
    const bool keepWhileFocused = GetPropValue(edit, kPromptWhenFocused) != 0;
    switch (message) {
    case WM_DESTROY: {
        if (void* buffer = RemovePropW(edit, kPromptText))
            LFree(buffer);
        RemovePropW(edit, kPromptWhenFocused);
        RemovePropW(edit, kPromptActive);
        WNDPROC previous = RestorePreviousProc(edit, kPromptProc);
        return previous ? CallWindowProcW(previous, edit, message, wparam, lparam)
                        : DefWindowProcW(edit, message, wparam, lparam);
    }
    case WM_GETTEXT:
        if (active) {
            if (wparam > 0 && lparam)
                reinterpret_cast<wchar_t*>(lparam)[0] = 0;
            return 0;
        }
        break;
    case WM_GETTEXTLENGTH:
        if (active)
            return 0;
        break;
    case WM_KEYDOWN:
        if (active && wparam >= VK_END && wparam <= VK_DOWN)
            return 0;
        break;
    case WM_LBUTTONDOWN:
        if (active && GetFocus() == edit)
            return 0;
        break;
    case WM_LBUTTONDBLCLK:
        if (active)
            return 0;
        break;
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const wchar_t*>(lparam);
        if ((!text || !text[0]) && GetFocus() != edit) {
            ShowPrompt(edit);
            return TRUE;
        }
        SetPropValue(edit, kPromptActive, 0);
        break;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CallPromptPrevious(edit, message, wparam, lparam);
        ShowPromptWhenEmpty(edit);
        return result;
    }
    case WM_SETFOCUS:
        if (!keepWhileFocused) {
            HidePrompt(edit);
            break;
        }
        if (active) {
            const LRESULT result = CallPromptPrevious(edit, message, wparam, lparam);
            PostMessageW(edit, EM_SETSEL, 0, 0);
            return result;
        }
        break;
    case WM_CHAR:
        if (keepWhileFocused) {
            HidePrompt(edit);
            const LRESULT result = CallPromptPrevious(edit, message, wparam, lparam);
            ShowPromptWhenEmpty(edit);
            return result;
        }
        break;
    case WM_PASTE:
        if (keepWhileFocused)
            HidePrompt(edit);
        break;
    case WM_KEYUP:
        if (keepWhileFocused && wparam == VK_DELETE) {
            HidePrompt(edit);
            const LRESULT result = CallPromptPrevious(edit, message, wparam, lparam);
            ShowPromptWhenEmpty(edit);
            return result;
        }
        break;
    case WM_CUT:
    case WM_CLEAR:
        if (keepWhileFocused && !active) {
            const LRESULT result = CallPromptPrevious(edit, message, wparam, lparam);
            ShowPromptWhenEmpty(edit);
            return result;
        }
        if (active)
            return 0;
        break;
    default:
        break;
    }
    return CallPromptPrevious(edit, message, wparam, lparam);
}

// WM_CTLCOLOREDIT of the window: grey cue text. Key: the edit window.
INT_PTR PromptColour(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    HWND edit = reinterpret_cast<HWND>(params->lparam);
    if (reinterpret_cast<uintptr_t>(edit) != data->key || !PromptActive(edit))
        return 0;
    HDC dc = reinterpret_cast<HDC>(params->wparam);
    if (window->IsSkinned()) {
        SetTextColor(dc, kPromptTextColour);
        SetBkColor(dc, kSkinEditBackgroundColour);
        SetDCBrushColor(dc, kSkinEditBackgroundColour);
        return reinterpret_cast<INT_PTR>(GetStockObject(DC_BRUSH));
    }
    SetTextColor(dc, kPromptLightTextColour);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
}

} // namespace

void SetEditPrompt(HWND edit, const wchar_t* text, bool keepWhileFocused)
{
    if (!edit || !text)
        return;
    auto* buffer = static_cast<wchar_t*>(GetPropW(edit, kPromptText));
    if (!buffer) {
        buffer = static_cast<wchar_t*>(LMalloc(kPromptChars * sizeof(wchar_t)));
        if (!buffer)
            return;
        if (!SubclassControl(edit, EditPromptProc, kPromptProc)) {
            LFree(buffer);
            return;
        }
        SetPropW(edit, kPromptText, buffer);
        if (LWindow* window = LWindow::FromHandle(GetParent(edit)))
            window->Messages().AddKeyed(WM_CTLCOLOREDIT, PromptColour, reinterpret_cast<uintptr_t>(edit), 0);
    }
    lstrcpynW(buffer, text, kPromptChars);
    SetPropValue(edit, kPromptWhenFocused, keepWhileFocused ? 1 : 0);
    if (PromptActive(edit))
        ShowPrompt(edit); // the new cue in place of the old one
    else if (EditIsEmpty(edit))
        ShowPrompt(edit);
}

void SetPromptEditText(HWND edit, const wchar_t* text)
{
    auto* buffer = edit ? static_cast<wchar_t*>(GetPropW(edit, kPromptText)) : nullptr;
    if (!buffer || !text)
        return;
    lstrcpynW(buffer, text, kPromptChars);
    if (PromptActive(edit))
        ShowPrompt(edit);
}

bool IsEditPromptActive(HWND edit)
{
    return edit && PromptActive(edit);
}

bool CommonControls6OrLater()
{
    static int answer = -1;
    if (answer < 0) {
        HMODULE library = GetModuleHandleW(L"comctl32.dll");
        if (!library)
            library = LoadLibraryW(L"comctl32.dll");
        using GetVersionFunction = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
        auto getVersion = library ? reinterpret_cast<GetVersionFunction>(
                                            reinterpret_cast<void*>(GetProcAddress(library, "DllGetVersion")))
                                  : nullptr;
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof(info);
        answer = getVersion && SUCCEEDED(getVersion(&info)) && info.dwMajorVersion >= 6 ? 1 : 0;
    }
    return answer == 1;
}

void AddExtendedComboText(LWindow* window, const wchar_t* text)
{
    HWND combo = window ? window->Item(kExtendedComboId) : nullptr;
    if (!combo || !text)
        return;
    if (GetPropValue(combo, L"Extended") == 1) {
        COMBOBOXEXITEMW item = {};
        item.mask = CBEIF_TEXT;
        item.iItem = -1;
        item.pszText = const_cast<wchar_t*>(text);
        SendMessageW(combo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return;
    }
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void AddExtendedComboRule(LWindow* window)
{
    static const wchar_t kRule[] = L"_____________________";
    HWND combo = window ? window->Item(kExtendedComboId) : nullptr;
    if (!combo)
        return;
    if (GetPropValue(combo, L"Extended") == 1) {
        COMBOBOXEXITEMW item = {};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
        item.iItem = -1;
        item.pszText = const_cast<wchar_t*>(kRule);
        item.iImage = -1;
        item.iSelectedImage = -1;
        SendMessageW(combo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return;
    }
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kRule));
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

namespace {

void FillClientGradient(HDC dc, HWND window, COLORREF from, COLORREF to, ULONG mode)
{
    RECT client = {};
    if (!GetClientRect(window, &client) || IsRectEmpty(&client))
        return;
    if (!GradientFillRect(client, dc, mode == GRADIENT_FILL_RECT_V, from, to))
        FillSolid(dc, client, from);
}

} // namespace

void FillGradientHorizontal(HDC dc, HWND window, COLORREF from, COLORREF to)
{
    FillClientGradient(dc, window, from, to, GRADIENT_FILL_RECT_H);
}

void FillGradientVertical(HDC dc, HWND window, COLORREF from, COLORREF to)
{
    FillClientGradient(dc, window, from, to, GRADIENT_FILL_RECT_V);
}

void StretchBitmap(HDC dc, HBITMAP bitmap, const RECT& rect)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info))
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}
