#include "ui/skin/SkinnedStatics.h"

#include "ui/skin/SkinnedEdit.h"

#include "ui/skin/SkinColours.h"
#include "ui/skin/SkinDrawing.h"
#include "ui/skin/SkinSubclass.h"
#include "ui/window/DialogTheme.h"
#include "ui/window/LWindow.h"
#include "ui/window/SkinHooks.h"

namespace {

constexpr const wchar_t* kFlags = L"flags";
constexpr const wchar_t* kBackgroundColour = L"BackgroundColor";
constexpr const wchar_t* kBackgroundHatch = L"BackgroundHatch";
constexpr const wchar_t* kBackgroundStyle = L"BackgroundStyle";
constexpr const wchar_t* kDialogParent = L"DialogParent";

void StoreBackground(HWND item, HBRUSH brush)
{
    LOGBRUSH description = {};
    if (!brush || !GetObjectW(brush, sizeof(description), &description))
        description = {}; // unreadable: a black solid brush
    SetPropValue(item, kBackgroundColour, static_cast<INT_PTR>(description.lbColor));
    SetPropValue(item, kBackgroundHatch, static_cast<INT_PTR>(description.lbHatch));
    SetPropValue(item, kBackgroundStyle, static_cast<INT_PTR>(description.lbStyle));
}

HBRUSH CreateStoredBackground(HWND item)
{
    LOGBRUSH description = {};
    description.lbColor = static_cast<COLORREF>(GetPropValue(item, kBackgroundColour));
    description.lbHatch = static_cast<ULONG_PTR>(GetPropValue(item, kBackgroundHatch));
    description.lbStyle = static_cast<UINT>(GetPropValue(item, kBackgroundStyle));
    return CreateBrushIndirect(&description);
}

// Selects the control's font into the DC for the life of the object.
class ControlFont {
public:
    ControlFont(HWND control, HDC dc) : m_dc(dc)
    {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        if (font)
            m_old = SelectObject(dc, font);
    }
    ~ControlFont()
    {
        if (m_old)
            SelectObject(m_dc, m_old);
    }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// WM_DRAWITEM of a skinned static. Key: the item id; context: text colour; extra: shadow colour.
INT_PTR DrawSkinnedStatic(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(params->lparam);
    if (!item || item->CtlID != data->key || item->CtlType != ODT_STATIC)
        return 0;
    wchar_t caption[260];
    GetWindowTextW(item->hwndItem, caption, 260);
    ControlFont font(item->hwndItem, item->hDC);
    const DWORD flags = static_cast<DWORD>(GetPropValue(item->hwndItem, kFlags));
    if (window && !window->IsSkinned()) {
        // The window went back to the light look: system colours, no shadow.
        FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
        DrawTextStyled(item->hDC, caption, item->rcItem,
                       GetSysColor(IsWindowEnabled(item->hwndItem) ? COLOR_BTNTEXT : COLOR_GRAYTEXT), flags);
        return 1;
    }
    HBRUSH background = CreateStoredBackground(item->hwndItem);
    FillRect(item->hDC, &item->rcItem, background);
    DeleteObject(background);

    COLORREF text = static_cast<COLORREF>(data->context);
    COLORREF shadow = static_cast<COLORREF>(data->extra);
    if (!IsWindowEnabled(item->hwndItem)) {
        text = DisabledStaticTextColour(text);
        shadow = DisabledStaticShadowColour(shadow);
    }
    DrawShadowedText(item->hDC, item->rcItem, caption, text, shadow, flags);
    return 1;
}

// WM_DRAWITEM of a skinned etched frame: a dark line on the top row, a light one below it.
INT_PTR DrawSkinnedFrame(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(params->lparam);
    if (!item || item->CtlID != data->key || item->CtlType != ODT_STATIC)
        return 0;
    const RECT& r = item->rcItem;
    if (window && !window->IsSkinned()) {
        RECT line = r;
        DrawEdge(item->hDC, &line, EDGE_ETCHED, BF_TOP);
        return 1;
    }
    FillSolid(GetSkinShadowLineColour(), item->hDC, RECT{r.left, r.top, r.right, r.top + 1});
    FillSolid(GetSkinLightLineColour(), item->hDC, RECT{r.left, r.top + 1, r.right, r.top + 2});
    return 1;
}

LMessageRecord* FindRecord(LWindow* window, UINT message, LMessageHandler handler, uintptr_t key)
{
    for (LMessageRecord* record = window->Messages().First(); record; record = record->next)
        if (!record->removed && record->message == message && record->handler == handler && record->data.key == key)
            return record;
    return nullptr;
}

void PaintGroupBox(HWND box, HDC dc)
{
    RECT client;
    GetClientRect(box, &client);
    ControlFont font(box, dc);
    wchar_t caption[260];
    const int length = GetWindowTextW(box, caption, 260);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SIZE extent = {0, metrics.tmHeight};
    if (length > 0)
        GetTextExtentPoint32W(dc, caption, length, &extent);

    const auto* window = static_cast<const LWindow*>(GetPropW(box, kDialogParent));
    const bool skinned = !window || window->IsSkinned();
    RECT frame = client;
    frame.top += metrics.tmHeight / 2;
    if (skinned) {
        FrameRectangle(GetSkinLightLineColour(), frame, dc);
        InflateRect(&frame, -1, -1);
        FrameRectangle(GetSkinShadowLineColour(), frame, dc);
    } else {
        // The window went back to the light look.
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    }
    if (length <= 0)
        return;
    const int left = DialogUnitsToPixelsX(GetParent(box), 4);
    const RECT captionArea = {client.left + left, client.top, client.left + left + extent.cx, client.top + extent.cy};
    if (skinned) {
        FillSolid(GetSkinBackgroundColour(), dc, captionArea);
        DrawShadowedText(dc, captionArea, caption, kSkinGroupCaptionTextColour, GetSkinDarkColour(),
                         SS_LEFT | SS_NOPREFIX);
    } else {
        FillSolid(GetSysColor(COLOR_BTNFACE), dc, captionArea);
        DrawTextStyled(dc, caption, captionArea, GetSysColor(COLOR_BTNTEXT), SS_LEFT | SS_NOPREFIX);
    }
}

LRESULT CALLBACK SkinnedGroupBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY: {
        RemovePropW(box, kDialogParent);
        WNDPROC previous = RestorePreviousProc(box);
        return previous ? CallWindowProcW(previous, box, message, wparam, lparam)
                        : DefWindowProcW(box, message, wparam, lparam);
    }
    case WM_ERASEBKGND:
        return 0;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_PAINT: {
        HDC dc = GetDC(box);
        PaintGroupBox(box, dc);
        ReleaseDC(box, dc);
        break;
    }
    case WM_PRINTCLIENT:
        PaintGroupBox(box, reinterpret_cast<HDC>(wparam));
        return 0;
    default:
        break;
    }
    return CallPreviousProc(box, message, wparam, lparam);
}

void SetButtonType(HWND button, DWORD type)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE));
    SetWindowLongPtrW(button, GWL_STYLE, static_cast<LONG_PTR>((style & ~static_cast<DWORD>(BS_TYPEMASK)) | type));
}

// WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC of a skinned edit. Key: the item id.
} // namespace

void SkinStatic(LWindow* window, int id, DWORD styleFlags, DWORD exStyle, COLORREF textColour, HBRUSH background,
                COLORREF shadowColour)
{
    HWND item = window ? window->Item(id) : nullptr;
    if (!item || !window->IsSkinned())
        return;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(item, GWL_STYLE));
    // A disabled static stays disabled: it paints in the disabled colours.
    SetWindowLongPtrW(item, GWL_STYLE, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | (style & (SS_NOTIFY | WS_DISABLED)));
    SetPropValue(item, kFlags, static_cast<INT_PTR>(styleFlags));
    StoreBackground(item, background);
    if (LMessageRecord* record = FindRecord(window, WM_DRAWITEM, DrawSkinnedStatic, static_cast<uintptr_t>(id))) {
        record->data.context = textColour;
        record->data.extra = shadowColour;
    } else {
        window->Messages().Add(WM_DRAWITEM, DrawSkinnedStatic, static_cast<uintptr_t>(id), textColour, shadowColour);
    }
    // A static with a sunken edge keeps the system's edge; only its inside is skinned.
    (void)exStyle;
    InvalidateRect(item, nullptr, TRUE);
}

bool SetStaticColours(LWindow* window, int id, COLORREF textColour, COLORREF shadowColour)
{
    LMessageRecord* record =
            window ? FindRecord(window, WM_DRAWITEM, DrawSkinnedStatic, static_cast<uintptr_t>(id)) : nullptr;
    if (!record)
        return false;
    record->data.context = textColour;
    record->data.extra = shadowColour;
    InvalidateRect(window->Item(id), nullptr, FALSE);
    return true;
}

bool SetStaticBackground(LWindow* window, int id, COLORREF textColour, HBRUSH brush, COLORREF shadowColour)
{
    if (!SetStaticColours(window, id, textColour, shadowColour))
        return false;
    StoreBackground(window->Item(id), brush);
    return true;
}

void SetPanelBackground(LWindow* window, HBRUSH brush)
{
    if (!window || !window->IsSkinned())
        return;
    HWND panel = window->Item(kPanelBackgroundItemId);
    if (!panel)
        return;
    if (!SetStaticBackground(window, kPanelBackgroundItemId, kSkinStaticTextColour, brush, GetSkinDarkColour()))
        SkinStatic(window, kPanelBackgroundItemId, WS_CHILD | WS_VISIBLE, 0, kSkinStaticTextColour, brush,
                   GetSkinDarkColour());
}

bool SetSkinnedStaticColours(HWND item, COLORREF textColour, HBRUSH brush)
{
    HWND parent = item ? GetParent(item) : nullptr;
    LWindow* window = parent ? LWindow::FromHandle(parent) : nullptr;
    if (!window || !window->IsSkinned() || !HasWindowClass(item, L"Static"))
        return false;
    const int id = GetDlgCtrlID(item);
    const bool done = brush ? SetStaticBackground(window, id, textColour, brush, GetSkinDarkColour())
                            : SetStaticColours(window, id, textColour, GetSkinDarkColour());
    if (done)
        return true;
    // Not skinned yet: skinned now with these colours, keeping its alignment.
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(item, GWL_STYLE));
    SkinStatic(window, id, WS_CHILD | WS_VISIBLE | (style & (SS_RIGHT | SS_CENTER)), 0, textColour,
               brush ? brush : GetDialogBackgroundBrush(), GetSkinDarkColour());
    return true;
}

void SkinFrame(LWindow* window, int id)
{
    HWND item = window ? window->Item(id) : nullptr;
    if (!item || !window->IsSkinned())
        return;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(item, GWL_STYLE));
    SetWindowLongPtrW(item, GWL_STYLE, (style & ~static_cast<DWORD>(SS_TYPEMASK)) | SS_OWNERDRAW);
    if (!FindRecord(window, WM_DRAWITEM, DrawSkinnedFrame, static_cast<uintptr_t>(id)))
        window->Messages().AddKeyed(WM_DRAWITEM, DrawSkinnedFrame, static_cast<uintptr_t>(id), 0);
    InvalidateRect(item, nullptr, TRUE);
}

void SkinGroupBox(LWindow* window, int id)
{
    HWND box = window ? window->Item(id) : nullptr;
    if (!box || !window->IsSkinned())
        return;
    SetButtonType(box, BS_OWNERDRAW);
    if (SubclassControl(box, SkinnedGroupBoxProc))
        SetPropW(box, kDialogParent, reinterpret_cast<HANDLE>(window));
    InvalidateRect(box, nullptr, TRUE);
}

void SkinEdit(LWindow* window, int id)
{
    HWND edit = window ? window->Item(id) : nullptr;
    if (!edit || !window->IsSkinned())
        return;
    RegisterDarkControlColours(window, id);
    InvalidateRect(edit, nullptr, TRUE);
}

void SetComboItemHeight(LWindow* window, int id)
{
    HWND combo = window ? window->Item(id) : nullptr;
    if (!combo)
        return;
    HDC dc = GetDC(combo);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(combo, dc);
    const int wanted = metrics.tmHeight + metrics.tmExternalLeading;
    const LRESULT height = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
    if (height != CB_ERR && height < wanted)
        SendMessageW(combo, CB_SETITEMHEIGHT, 0, wanted);
}
