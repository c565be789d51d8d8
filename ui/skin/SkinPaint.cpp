#include "ui/skin/SkinPaint.h"

#include "ui/window/LWindow.h"

#include <map>
#include <utility>

void SkinDisabledOverlay(HDC dc, const RECT& area)
{
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP pixel = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (pixel && bits) {
        *static_cast<DWORD*>(bits) = 0x4B4B4B;
        HGDIOBJ old = SelectObject(memory, pixel);
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 150, 0};
        AlphaBlend(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, 0, 0, 1, 1, blend);
        SelectObject(memory, old);
    }
    if (pixel)
        DeleteObject(pixel);
    DeleteDC(memory);
}

namespace {

// Icons of the program's resources by id and size; a null entry means the resource is missing.
HICON SharedIcon(int id, int size)
{
    static std::map<std::pair<int, int>, HICON> icons;
    const auto key = std::make_pair(id, size);
    auto found = icons.find(key);
    if (found != icons.end())
        return found->second;
    HICON icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    icons[key] = icon;
    return icon;
}

// The mark an icon stands for, drawn with GDI.
void DrawSubstituteMark(HDC dc, int id, int x, int y, int size)
{
    constexpr COLORREF kMark = 0xCDCDCD;
    const int cx = x + size / 2;
    const int cy = y + size / 2;
    const int h = size >= 12 ? size / 4 : size / 3;
    switch (id) {
    case kIconArrowUp:
    case kIconSpinUp:
        FillTriangle(kMark, dc, POINT{cx - h, cy + h / 2}, POINT{cx + h, cy + h / 2}, POINT{cx, cy - h / 2 - 1});
        break;
    case kIconArrowDown:
    case kIconSpinDown:
    case kIconComboArrow:
    case kIconTreeExpandedOld:
        FillTriangle(kMark, dc, POINT{cx - h, cy - h / 2}, POINT{cx + h, cy - h / 2}, POINT{cx, cy + h / 2 + 1});
        break;
    case kIconArrowLeft:
        FillTriangle(kMark, dc, POINT{cx + h / 2, cy - h}, POINT{cx + h / 2, cy + h}, POINT{cx - h / 2 - 1, cy});
        break;
    case kIconArrowRight:
    case kIconTreeCollapsedOld:
        FillTriangle(kMark, dc, POINT{cx - h / 2, cy - h}, POINT{cx - h / 2, cy + h}, POINT{cx + h / 2 + 1, cy});
        break;
    case kIconCheckMark: {
        HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, size >= 12 ? 2 : 1, 0xFFFFFF));
        POINT points[3] = {
                {x + size / 4, cy}, {x + size * 2 / 5, y + size * 3 / 4 - 1}, {x + size * 3 / 4, y + size / 4}};
        Polyline(dc, points, 3);
        DeleteObject(SelectObject(dc, oldPen));
        break;
    }
    case kIconRadioDot: {
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        SetDCBrushColor(dc, 0xFFFFFF);
        const int r = size / 6 > 1 ? size / 6 : 2;
        Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        break;
    }
    default:
        break;
    }
}

} // namespace

void DrawSkinIcon(HDC dc, int id, int x, int y, int size)
{
    if (HICON icon = SharedIcon(id, size))
        DrawIconEx(dc, x, y, icon, size, size, 0, nullptr, DI_NORMAL);
    else
        DrawSubstituteMark(dc, id, x, y, size);
}

RECT RectInParent(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void TrackSkinnedLeave(HWND window)
{
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
    TrackMouseEvent(&track);
}

INT_PTR AnswerNotify(LWindow* window, LRESULT result)
{
    if (result == 0 || !window)
        return 0;
    SetWindowLongPtrW(window->Handle(), DWLP_MSGRESULT, result);
    return 1;
}

UINT SkinUpdateBarsMessage()
{
    static const UINT message = RegisterWindowMessageW(L"QuorvelSkinUpdateBars");
    return message;
}
