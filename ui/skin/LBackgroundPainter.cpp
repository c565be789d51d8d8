#include "ui/skin/LBackgroundPainter.h"

#include "graphics/LGraphics.h"
#include "ui/skin/ControlDecorations.h"
#include "ui/skin/SkinDrawing.h"
#include "ui/window/ScreenGeometry.h"

namespace {

void GradientHorizontal(const RECT& rect, COLORREF left, HDC dc, COLORREF right)
{
    if (!GradientFillRect(rect, dc, false, left, right))
        FillSolid(left, dc, rect);
}

} // namespace

void LBackgroundPainter::FillBackground(HWND window, HDC dc, const RECT& rect)
{
    switch (mode) {
    case kBackgroundSolid:
        FillSolid(firstColour, dc, rect);
        break;
    case kBackgroundBrush:
        if (brush.Brush())
            FillRect(dc, &rect, brush.Brush());
        break;
    case kBackgroundBitmap:
        StretchBitmap(dc, bitmap, rect);
        break;
    case kBackgroundGradientV:
        GradientVertical(rect, secondColour, dc, firstColour);
        break;
    case kBackgroundGradientH:
        GradientHorizontal(rect, firstColour, dc, secondColour);
        break;
    case kBackgroundParentStatic: {
        HWND parent = window ? GetParent(window) : nullptr;
        auto answer =
                parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                               reinterpret_cast<LPARAM>(window)))
                       : nullptr;
        if (answer)
            FillRect(dc, &rect, answer);
        break;
    }
    default:
        break;
    }
}

void LBackgroundPainter::Paint(HWND window, HDC dc, const RECT& rect)
{
    FillBackground(window, dc, rect);
    SetBkMode(dc, TRANSPARENT);
    LGraphics graphics;
    graphics.AttachDC(dc, rect);
    DrawContent(window, graphics, rect);
}
