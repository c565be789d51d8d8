#include "ui/dialogs/LNumberEdit.h"

#include "ui/skin/SkinColours.h"
#include "ui/skin/SkinDrawing.h"
#include "ui/skin/SkinSubclass.h"
#include "ui/window/LWindow.h"
#include "ui/window/SkinHooks.h"

#include <commctrl.h>

#include <cmath>
#include <cwchar>

namespace {

constexpr double kEpsilon = 2.220446e-16;
constexpr const wchar_t* kControlPointer = L"ControlPointer";
constexpr const wchar_t* kOldProc = L"OldWndProc";
// Used when the edit is already subclassed under the usual name (by the skin).
constexpr const wchar_t* kFallbackOldProc = L"NumberEditOldProc";
constexpr int kTextCapacity = 128;

bool StartsWith(const wchar_t* text, const wchar_t* prefix)
{
    const size_t length = wcslen(prefix);
    return length && wcsncmp(text, prefix, length) == 0;
}

} // namespace

void LNumberEditSettings::SetDefaults()
{
    listener = nullptr;
    decimals = 3;
    minimum = 0.002;
    maximum = 3600.0;
    step = 0.1;
    reserved = 0.0;
    owner = nullptr;
    upDownId = 0;
    edit = nullptr;
    wcscpy(decimalPoint, L".");
    wcscpy(minusSign, L"-");
}

LNumberEdit::~LNumberEdit()
{
    Detach();
}

void LNumberEdit::Format(double value, wchar_t* buffer, size_t capacity) const
{
    if (!buffer || !capacity)
        return;
    buffer[0] = 0;
    wchar_t digits[kTextCapacity * 4];
    int written;
    if (std::fabs(value) <= kEpsilon) {
        digits[0] = L'0';
        written = 1;
        if (decimals) {
            digits[1] = L'.';
            for (int i = 0; i < decimals; ++i)
                digits[2 + i] = L'0';
            written = 2 + decimals;
        }
        digits[written] = 0;
    } else {
        written = swprintf(digits, sizeof(digits) / sizeof(digits[0]), L"%.*f", static_cast<int>(decimals), value);
        if (written < 0)
            return;
    }
    size_t out = 0;
    for (const wchar_t* c = digits; *c; ++c) {
        const wchar_t* replacement = *c == L'.' ? decimalPoint : (*c == L'-' ? minusSign : nullptr);
        const wchar_t single[2] = {*c, 0};
        if (!replacement)
            replacement = single;
        const size_t length = wcslen(replacement);
        if (out + length >= capacity) {
            buffer[0] = 0;
            return;
        }
        wmemcpy(buffer + out, replacement, length);
        out += length;
    }
    buffer[out] = 0;
}

bool LNumberEdit::Parse(const wchar_t* text, double& value) const
{
    value = 0.0;
    if (!text)
        return false;
    bool negative = false;
    if (StartsWith(text, minusSign)) {
        negative = true;
        text += wcslen(minusSign);
    } else if (*text == L'-') {
        negative = true;
        ++text;
    }
    double number = 0.0;
    double scale = 0.0; // 0 before the point, then the place value of the next digit
    int digits = 0;
    while (*text) {
        if (*text >= L'0' && *text <= L'9') {
            const int digit = *text - L'0';
            if (scale == 0.0) {
                number = number * 10.0 + digit;
            } else {
                number += digit * scale;
                scale /= 10.0;
            }
            ++digits;
            ++text;
        } else if (scale == 0.0 && (StartsWith(text, decimalPoint) || *text == L'.')) {
            text += StartsWith(text, decimalPoint) ? wcslen(decimalPoint) : 1;
            scale = 0.1;
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    value = negative ? -number : number;
    return true;
}

bool LNumberEdit::ReadText(wchar_t* buffer, int capacity) const
{
    buffer[0] = 0;
    if (!edit)
        return false;
    GetWindowTextW(edit, buffer, capacity);
    return true;
}

bool LNumberEdit::HasValidNumber() const
{
    wchar_t text[kTextCapacity];
    double value;
    return ReadText(text, kTextCapacity) && Parse(text, value);
}

double LNumberEdit::GetRawValue() const
{
    if (!IsAttached())
        return minimum;
    wchar_t text[kTextCapacity];
    double value = 0.0;
    ReadText(text, kTextCapacity);
    Parse(text, value);
    return value;
}

double LNumberEdit::GetValue(LWindow*) const
{
    if (!IsAttached())
        return minimum;
    const double value = GetRawValue();
    if (value <= minimum)
        return minimum;
    return value > maximum ? maximum : value;
}

void LNumberEdit::SetValue(double value)
{
    if (!edit)
        return;
    wchar_t text[kTextCapacity * 4];
    Format(value, text, sizeof(text) / sizeof(text[0]));
    SetWindowTextW(edit, text);
}

void LNumberEdit::SetDecimals(int n)
{
    decimals = static_cast<uint8_t>(n < 0 ? 0 : (n > 255 ? 255 : n));
    Step(0);
}

void LNumberEdit::SetNoDecimals()
{
    decimals = 0;
    Step(0);
}

void LNumberEdit::Step(int delta)
{
    if (!IsAttached())
        return;
    wchar_t text[kTextCapacity];
    ReadText(text, kTextCapacity);
    double read = 0.0;
    double value;
    if (!text[0]) {
        if (delta == 0)
            return;
        value = -delta * step;
    } else {
        Parse(text, read);
        value = read - delta * step;
    }
    if (value <= minimum)
        value = minimum;
    else if (value > maximum)
        value = maximum;
    if (text[0] && std::fabs(value - read) <= kEpsilon)
        return;
    SetValue(value);
    if (listener)
        listener->Changed(this);
}

void LNumberEdit::Enable(bool enable)
{
    if (!IsAttached())
        return;
    owner->EnableItem(upDownId, enable);
    owner->EnableItem(upDownId + 1, enable);
}

void LNumberEdit::Show(bool show)
{
    if (!IsAttached())
        return;
    owner->HideItem(upDownId, !show);
    owner->HideItem(upDownId + 1, !show);
}

void LNumberEdit::SetItemState(bool enable)
{
    if (IsAttached())
        owner->EnableItem(upDownId + 1, enable);
}

void LNumberEdit::Commit()
{
    if (listener)
        listener->Commit(this);
}

bool LNumberEdit::Attach(int upDownItemId, LWindow* ownerWindow)
{
    if (!ownerWindow || !upDownItemId)
        return false;
    HWND upDown = ownerWindow->Item(upDownItemId);
    HWND editWindow = ownerWindow->Item(upDownItemId + 1);
    if (!editWindow)
        return false;
    Detach();
    upDownId = upDownItemId;
    owner = ownerWindow;
    edit = editWindow;
    if (upDown && !(GetWindowLongW(upDown, GWL_STYLE) & UDS_AUTOBUDDY))
        SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    SetWindowLongW(edit, GWL_STYLE, GetWindowLongW(edit, GWL_STYLE) & ~ES_NUMBER);
    SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const uintptr_t self = reinterpret_cast<uintptr_t>(this);
    owner->Messages().Add(WM_NOTIFY, OnDeltaPos, static_cast<uintptr_t>(upDownId), self, 0);
    if (SubclassControl(edit, EditProc, kOldProc))
        m_subclassProperty = kOldProc;
    else if (SubclassControl(edit, EditProc, kFallbackOldProc))
        m_subclassProperty = kFallbackOldProc;
    SetPropW(edit, kControlPointer, this);
    owner->Messages().Add(WM_COMMAND, OnEditCommand, static_cast<uintptr_t>(upDownId + 1), self, 0);
    if (upDown)
        SkinCreatedControl(owner, upDown, LSkinKind::SpinPair);
    return true;
}

void LNumberEdit::Detach()
{
    if (owner) {
        owner->Messages().Remove(WM_NOTIFY, OnDeltaPos, static_cast<uintptr_t>(upDownId));
        owner->Messages().Remove(WM_COMMAND, OnEditCommand, static_cast<uintptr_t>(upDownId + 1));
    }
    if (edit && IsWindow(edit) && GetPropW(edit, kControlPointer) == this) {
        if (m_subclassProperty)
            RestorePreviousProc(edit, m_subclassProperty);
        RemovePropW(edit, kControlPointer);
    }
    m_subclassProperty = nullptr;
    owner = nullptr;
    edit = nullptr;
    upDownId = 0;
}

INT_PTR LNumberEdit::OnDeltaPos(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const auto* header = reinterpret_cast<const NMHDR*>(params->lparam);
    if (!header || header->code != static_cast<UINT>(UDN_DELTAPOS) || header->idFrom != data->key)
        return 0;
    auto* self = reinterpret_cast<LNumberEdit*>(data->context);
    self->Step(reinterpret_cast<const NMUPDOWN*>(header)->iDelta);
    if (window && window->Handle())
        SetWindowLongPtrW(window->Handle(), DWLP_MSGRESULT, 1);
    return 1;
}

INT_PTR LNumberEdit::OnEditCommand(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    if (LOWORD(params->wparam) != data->key || HIWORD(params->wparam) != EN_KILLFOCUS)
        return 0;
    reinterpret_cast<LNumberEdit*>(data->context)->Commit();
    return 0;
}

void LNumberEdit::PaintSkinnedBorder()
{
    HDC dc = GetWindowDC(edit);
    if (!dc)
        return;
    RECT rect = {};
    GetWindowRect(edit, &rect);
    OffsetRect(&rect, -rect.left, -rect.top);
    const bool enabled = IsWindowEnabled(edit) != FALSE;
    const COLORREF outlines[3] = {enabled ? GetSkinLightLineColour() : GetSkinHotColour(),
                                  enabled ? RGB(0, 0, 0) : GetSkinDarkColour(),
                                  enabled ? GetSkinDarkColour() : GetSkinBackgroundColour()};
    for (COLORREF colour : outlines) {
        FrameRectangle(colour, rect, dc);
        InflateRect(&rect, -1, -1);
    }
    ReleaseDC(edit, dc);
}

LRESULT CALLBACK LNumberEdit::EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* self = static_cast<LNumberEdit*>(GetPropW(window, kControlPointer));
    const wchar_t* property = self && self->m_subclassProperty ? self->m_subclassProperty : kOldProc;
    switch (message) {
    case WM_GETDLGCODE: {
        const auto* key = reinterpret_cast<const MSG*>(lparam);
        if (self && key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
            self->Commit();
        break;
    }
    case WM_KEYUP:
        if (self && wparam == VK_RETURN)
            self->Commit();
        break;
    case WM_NCPAINT:
        if (self && self->owner && self->owner->IsSkinned()) {
            self->PaintSkinnedBorder();
            return 0;
        }
        break;
    case WM_DESTROY: {
        WNDPROC previous = RestorePreviousProc(window, property);
        RemovePropW(window, kControlPointer);
        if (self)
            self->m_subclassProperty = nullptr;
        return previous ? CallWindowProcW(previous, window, message, wparam, lparam)
                        : DefWindowProcW(window, message, wparam, lparam);
    }
    default:
        break;
    }
    return CallPreviousProc(window, message, wparam, lparam, property);
}
