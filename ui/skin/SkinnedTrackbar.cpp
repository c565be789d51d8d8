// The dark trackbar: a rounded channel with the accent up to the thumb, and a round thumb.
#include "foundation/settings/FeatureFlags.h"
#include "graphics/GdipFlat.h"
#include "graphics/LGraphics.h"
#include "ui/skin/SkinPaint.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedTrackbar.h"
#include "ui/window/DialogTheme.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

#ifndef TBM_SETPOSNOTIFY
#define TBM_SETPOSNOTIFY (WM_USER + 34)
#endif

namespace {

constexpr COLORREF kAccent = 0xEE8A56;

bool IsVertical(HWND bar)
{
    return (GetWindowLongPtrW(bar, GWL_STYLE) & TBS_VERT) != 0;
}

RECT ChannelRect(HWND bar)
{
    RECT r = {};
    SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&r));
    if (IsVertical(bar))
        r = {r.top, r.left, r.bottom, r.right};
    return r;
}

RECT ThumbRect(HWND bar)
{
    RECT r = {};
    SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

void InvalidateChannel(HWND bar)
{
    const RECT channel = ChannelRect(bar);
    InvalidateRect(bar, &channel, TRUE);
    // The thumb is painted with the channel.
    InvalidateRect(bar, nullptr, FALSE);
}

void PaintChannel(HWND bar, HDC dc)
{
    const RECT channel = ChannelRect(bar);
    const RECT thumb = ThumbRect(bar);
    const bool vertical = IsVertical(bar);
    LGraphics graphics;
    graphics.AttachDC(dc, channel);
    graphics.AttachGdip();
    if (graphics.HasGdip())
        GdipSetPixelOffsetMode(graphics.graphics, PixelOffsetModeHalf);
    const float width = static_cast<float>(channel.right - channel.left);
    const float height = static_cast<float>(channel.bottom - channel.top);
    const float r = width < height ? width : height;
    graphics.FillRoundedRect(0x303030, static_cast<float>(channel.left), static_cast<float>(channel.top), width, height,
                             r / 2);
    RECT part = channel;
    if (vertical)
        part.top = (thumb.top + thumb.bottom) / 2;
    else
        part.right = (thumb.left + thumb.right) / 2;
    const float pw = static_cast<float>(part.right - part.left);
    const float ph = static_cast<float>(part.bottom - part.top);
    if (pw > 0 && ph > 0)
        graphics.FillRoundedRect(kAccent, static_cast<float>(part.left), static_cast<float>(part.top), pw, ph,
                                 (pw < ph ? pw : ph) / 2);
    graphics.ReleaseGdip();
    if (!IsWindowEnabled(bar))
        SkinDisabledOverlay(dc, {channel.left - 1, channel.top, channel.right, channel.bottom});
}

void PaintThumb(HWND bar, HDC dc)
{
    const RECT channel = ChannelRect(bar);
    const RECT thumb = ThumbRect(bar);
    const bool vertical = IsVertical(bar);
    const bool enabled = IsWindowEnabled(bar) != 0;
    const float d = static_cast<float>(vertical ? thumb.bottom - thumb.top : thumb.right - thumb.left);
    const float cx = vertical ? (channel.left + channel.right) / 2.0f : (thumb.left + thumb.right) / 2.0f;
    const float cy = vertical ? (thumb.top + thumb.bottom) / 2.0f : (channel.top + channel.bottom) / 2.0f;
    RECT client = {};
    GetClientRect(bar, &client);
    LGraphics graphics;
    graphics.AttachDC(dc, client);
    graphics.AttachGdip();
    const float outer = (d - 1) / 2;
    const float inner = (d - 1) * 0.33333334f;
    graphics.FillEllipseEdgesColour(enabled ? 0xFFFFFF : 0xA0A0A0, cx - outer, cy - outer, cx + outer, cy + outer);
    graphics.FillEllipseEdgesColour(enabled ? kAccent : 0x4B4B4B, cx - inner, cy - inner, cx + inner, cy + inner);
    graphics.ReleaseGdip();
}

INT_PTR TrackBarCustomDraw(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(params->lparam);
    if (!draw || draw->hdr.code != static_cast<UINT>(NM_CUSTOMDRAW) ||
        reinterpret_cast<uintptr_t>(draw->hdr.hwndFrom) != data->key)
        return 0;
    draw->uItemState &= ~CDIS_FOCUS;
    if (draw->dwDrawStage == CDDS_PREPAINT)
        return AnswerNotify(window, CDRF_NOTIFYITEMDRAW);
    if (draw->dwDrawStage == CDDS_ITEMPREPAINT) {
        if (draw->dwItemSpec == TBCD_CHANNEL) {
            PaintChannel(draw->hdr.hwndFrom, draw->hdc);
            return AnswerNotify(window, CDRF_SKIPDEFAULT);
        }
        if (draw->dwItemSpec == TBCD_THUMB) {
            PaintThumb(draw->hdr.hwndFrom, draw->hdc);
            return AnswerNotify(window, CDRF_SKIPDEFAULT);
        }
    }
    return 0;
}

bool JumpToMouseEnabled()
{
    static const bool on = GetFeatureFlag(L"VZPh");
    return on;
}

INT_PTR TrackBarScrollHandler(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    HWND bar = reinterpret_cast<HWND>(params->lparam);
    if (!bar || reinterpret_cast<uintptr_t>(bar) != data->key)
        return 0;
    const int code = LOWORD(params->wparam);
    if (code == TB_ENDTRACK)
        return 0;
    InvalidateChannel(bar);
    if ((code == TB_PAGEUP || code == TB_PAGEDOWN) && (GetKeyState(VK_LBUTTON) & 0x8000) && JumpToMouseEnabled()) {
        POINT cursor = {};
        GetCursorPos(&cursor);
        const int position = SliderPositionAt(bar, cursor.x);
        SendMessageW(bar, TBM_SETPOSNOTIFY, 0, position);
        return 1;
    }
    return 0;
}

LRESULT CALLBACK DarkTrackBarProc(HWND bar, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC old = PreviousProc(bar);
    if (message == WM_DESTROY)
        RestorePreviousProc(bar);
    const LRESULT result =
            old ? CallWindowProcW(old, bar, message, wparam, lparam) : DefWindowProcW(bar, message, wparam, lparam);
    if (message == TBM_SETPOS)
        InvalidateChannel(bar);
    return result;
}

} // namespace

int SliderPositionAt(HWND bar, int screenX)
{
    RECT channel = ChannelRect(bar);
    MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&channel), 2);
    const RECT thumb = ThumbRect(bar);
    const int half = (thumb.right - thumb.left) / 2;
    channel.left += half;
    channel.right -= half;
    const int span = channel.right - channel.left;
    const float f = span > 0 ? static_cast<float>(screenX - channel.left) / span : 0.0f;
    const int minimum = static_cast<int>(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0));
    const int maximum = static_cast<int>(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0));
    const int position = static_cast<int>(minimum + (maximum - minimum) * f);
    return position < minimum ? minimum : position > maximum ? maximum : position;
}

void SkinTrackbar(LWindow* window, HWND trackbar)
{
    if (!window || !window->IsSkinned() || !trackbar || PreviousProc(trackbar))
        return;
    SetWindowLongPtrW(trackbar, GWL_STYLE, GetWindowLongPtrW(trackbar, GWL_STYLE) & ~static_cast<LONG_PTR>(0x40));
    LMessageMap& map = window->Messages();
    map.AddForObject(WM_NOTIFY, TrackBarCustomDraw, trackbar);
    if (!map.Contains(WM_CTLCOLORSTATIC, DialogControlColour, 0))
        map.AddSimple(WM_CTLCOLORSTATIC, DialogControlColour);
    map.AddForObject(WM_HSCROLL, TrackBarScrollHandler, trackbar);
    SubclassControl(trackbar, DarkTrackBarProc);
    InvalidateRect(trackbar, nullptr, TRUE);
}
