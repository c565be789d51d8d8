#include "ui/skin/SkinnedCheck.h"

#include "graphics/LGraphics.h"
#include "ui/skin/SkinPaint.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/window/LWindow.h"

#include <new>

namespace {

constexpr LONG_PTR kRadioStyleMark = 9;
// Set while the button's user data holds its check record.
constexpr const wchar_t* kCheckRecordProperty = L"SkinCheckRecord";

LRESULT CALLBACK DarkCheckBoxProc(HWND button, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK DarkRadioProc(HWND button, UINT message, WPARAM wparam, LPARAM lparam);

bool IsRadio(HWND button)
{
    return reinterpret_cast<LONG_PTR>(GetPropW(button, L"Style")) == kRadioStyleMark;
}

void DrawShadowedText(HDC dc, HWND button, const wchar_t* text, RECT area, bool wrap, COLORREF colour)
{
    UINT flags = DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
    RECT shadow = area;
    OffsetRect(&shadow, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0x303030);
    DrawTextW(dc, text, -1, &shadow, flags);
    SetTextColor(dc, colour);
    DrawTextW(dc, text, -1, &area, flags);
    (void)button;
}

// Whether the one-line text fits before the right edge.
bool FitsOnOneLine(HDC dc, const wchar_t* text, int room)
{
    RECT measure = {0, 0, 0, 0};
    DrawTextW(dc, text, -1, &measure, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return measure.right - measure.left < room;
}

void PaintButton(HWND button, HDC dc, LCheckRecord* record, bool radio)
{
    RECT client = {};
    GetClientRect(button, &client);
    HWND dialog = GetParent(button);
    const int s = CharWidthsToPixels(dialog, 1.4f);
    const bool enabled = IsWindowEnabled(button) != 0;
    FillSolid(0x4B4B4B, dc, client);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
    wchar_t text[259] = {};
    GetWindowTextW(button, text, 259);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    const int top = (client.bottom - client.top - s) / 2;
    int textLeft;
    if (!radio) {
        const RECT box = {client.left, top, client.left + s, top + s};
        FillSolid(record->pressed ? 0x202020 : record->hover ? 0x404040 : 0x303030, dc, box);
        DrawLine(0x646464, dc, box.right, box.top, box.right, box.bottom + 1);
        DrawLine(0x646464, dc, box.left, box.bottom, box.right + 1, box.bottom);
        DrawLine(0x404040, dc, box.left + 1, box.top + 1, box.right - 1, box.top + 1);
        DrawLine(0x404040, dc, box.left + 1, box.top + 1, box.left + 1, box.bottom - 1);
        if (record->hover)
            FrameRectangle(0x5C5C5C, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, dc);
        FrameRectangle(0x000000, box, dc);
        if (record->checked) {
            const int mark = CharWidthsToPixels(dialog, 1.87f);
            DrawSkinIcon(dc, kIconCheckMark, box.left + (s - mark) / 2, box.top + (s - mark) / 2, mark);
        }
        textLeft = client.left + s + CharWidthsToPixels(dialog, 1.33f);
        const int height = client.bottom - client.top;
        const bool oneLine = height < 2 * metrics.tmHeight || FitsOnOneLine(dc, text, client.right - textLeft);
        DrawShadowedText(dc, button, text, {textLeft, client.top, client.right, client.bottom}, !oneLine,
                         enabled ? 0xFFFFFF : 0xA0A0A0);
    } else {
        // Ring: s + 4 square with its top-left corner at (left, (height - s) / 2).
        const RECT ring = {client.left, top, client.left + s + 4, top + s + 4};
        // Anti-aliased: a lighter outline one pixel lower, the disc, and a dark outline.
        LGraphics painter;
        painter.AttachDC(dc, client);
        painter.AttachGdip();
        const float x0 = static_cast<float>(ring.left) + 0.5f;
        const float y0 = static_cast<float>(ring.top) + 0.5f;
        const float size = static_cast<float>(s) - 1.0f;
        painter.DrawEllipseEdgesColour(0x646464, x0, y0 + 1, x0 + size, y0 + 1 + size, 1.0f);
        painter.FillEllipseEdgesColour(record->hover ? 0x404040 : 0x303030, x0, y0, x0 + size, y0 + size);
        painter.DrawEllipseEdgesColour(0x202020, x0, y0, x0 + size, y0 + size, 1.0f);
        painter.ReleaseGdip();
        if (record->checked)
            DrawSkinIcon(dc, kIconRadioDot, ring.left - 3, ring.top - 3, s + 7);
        textLeft = client.left + s + CharWidthsToPixels(dialog, 1.0f);
        RECT area = {textLeft, client.top, client.right, client.bottom};
        const bool oneLine = FitsOnOneLine(dc, text, client.right - textLeft);
        if (!oneLine)
            area.top += (metrics.tmHeight - s) / 2;
        DrawShadowedText(dc, button, text, area, !oneLine, 0xFFFFFF);
    }
    SelectObject(dc, oldFont);
    if (!enabled)
        SkinDisabledOverlay(dc, {client.left - 1, client.top, client.right, client.bottom});
}

LRESULT HandleButton(HWND button, UINT message, WPARAM wparam, LPARAM lparam, bool radio)
{
    WNDPROC old = PreviousProc(button);
    auto passOn = [&]() {
        return old ? CallWindowProcW(old, button, message, wparam, lparam)
                   : DefWindowProcW(button, message, wparam, lparam);
    };
    LCheckRecord* record = CheckRecordOf(button);
    if (!record)
        return passOn();
    switch (message) {
    case WM_ENABLE:
        RepaintControl(button);
        return passOn();
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(button, &paint);
        PaintButton(button, dc, record, radio);
        EndPaint(button, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintButton(button, reinterpret_cast<HDC>(wparam), record, radio);
        return 0;
    case WM_ERASEBKGND:
        return 0;
    case WM_MOUSEMOVE: {
        if (!record->hover) {
            record->hover = true;
            RepaintControl(button);
            TrackSkinnedLeave(button);
        }
        RECT client = {};
        GetClientRect(button, &client);
        const POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        if (!PtInRect(&client, point) && record->pressed) {
            record->pressed = false;
            if (GetCapture() == button)
                ReleaseCapture();
            RepaintControl(button);
        }
        return passOn();
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        record->pressed = true;
        RepaintControl(button);
        return CallWindowProcW(old, button, WM_LBUTTONDOWN, wparam, lparam);
    case WM_LBUTTONUP: {
        if (record->pressed) {
            if (radio)
                CheckRadioInGroup(record, true);
            else
                record->checked = !record->checked;
        }
        record->pressed = false;
        RepaintControl(button);
        return passOn();
    }
    case WM_KEYUP:
        // The space bar clicks a focused button: the skin's state changes as with the mouse.
        if (wparam == VK_SPACE) {
            if (radio)
                CheckRadioInGroup(record, true);
            else
                record->checked = !record->checked;
            RepaintControl(button);
        }
        return passOn();
    case WM_MOUSELEAVE:
        record->hover = false;
        record->pressed = false;
        RepaintControl(button);
        return passOn();
    case BM_GETCHECK:
        return record->checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        if (radio && wparam == BST_CHECKED)
            CheckRadioInGroup(record, true);
        else {
            record->checked = wparam == BST_CHECKED;
            RepaintControl(button);
        }
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(button, GWLP_USERDATA, 0);
        RestorePreviousProc(button);
        RemovePropW(button, L"Style");
        RemovePropW(button, kCheckRecordProperty);
        delete record;
        return old ? CallWindowProcW(old, button, message, wparam, lparam) : 0;
    default:
        return passOn();
    }
}

LRESULT CALLBACK DarkCheckBoxProc(HWND button, UINT message, WPARAM wparam, LPARAM lparam)
{
    return HandleButton(button, message, wparam, lparam, false);
}

LRESULT CALLBACK DarkRadioProc(HWND button, UINT message, WPARAM wparam, LPARAM lparam)
{
    return HandleButton(button, message, wparam, lparam, true);
}

} // namespace

LCheckRecord* CheckRecordOf(HWND button)
{
    // Found through a property, not the window procedure: a tooltip that subclasses the button later
    // (TTF_SUBCLASS) puts its own procedure in front of the skin's.
    if (!button || !GetPropW(button, kCheckRecordProperty))
        return nullptr;
    return reinterpret_cast<LCheckRecord*>(GetWindowLongPtrW(button, GWLP_USERDATA));
}

void CheckRadioInGroup(LCheckRecord* record, bool checked)
{
    if (!record)
        return;
    record->checked = checked;
    InvalidateRect(record->control, nullptr, FALSE);
    if (!checked)
        return;
    HWND dialog = GetParent(record->control);
    HWND first = nullptr;
    HWND current = record->control;
    for (;;) {
        HWND next = GetNextDlgGroupItem(dialog, current, TRUE);
        if (!next || next == record->control || next == first)
            break;
        if (!first)
            first = next;
        wchar_t className[16] = {};
        GetClassNameW(next, className, 16);
        if (lstrcmpiW(className, L"Button") == 0 && IsRadio(next)) {
            LCheckRecord* other = CheckRecordOf(next);
            if (!other)
                break;
            CheckRadioInGroup(other, false);
        }
        current = next;
    }
}

void SkinCheckOrRadio(LWindow* window, HWND control)
{
    if (!window || !window->IsSkinned() || !control || CheckRecordOf(control))
        return;
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    if (style & BS_PUSHLIKE)
        return; // push-like buttons are skinned as push buttons
    const LONG_PTR type = style & BS_TYPEMASK;
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    auto* record = new (std::nothrow) LCheckRecord{control, false, false, false};
    if (!record)
        return;
    record->checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SetWindowLongPtrW(control, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
    if (radio)
        SetPropW(control, L"Style", reinterpret_cast<HANDLE>(kRadioStyleMark));
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    SetPropW(control, kCheckRecordProperty, reinterpret_cast<HANDLE>(1));
    SubclassControl(control, radio ? DarkRadioProc : DarkCheckBoxProc);
    InvalidateRect(control, nullptr, TRUE);
}
