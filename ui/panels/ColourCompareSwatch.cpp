#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "graphics/LTextFormat.h"
#include "ui/panels/ColourPicker.h"

#include <algorithm>

namespace {

void FillSwatchTriangle(LGraphics& graphics, const LPointF* corners, const ColourCompareSwatch::Colour& colour)
{
    LGdipPath path;
    path.AddLines(corners, 3);
    path.CloseFigure();
    LSolidBrush brush;
    brush.FromColor(colour.colour, colour.alpha);
    graphics.FillPath(path, brush);
}

} // namespace

ColourCompareSwatch::ColourCompareSwatch() = default;

ColourCompareSwatch::ColourCompareSwatch(COLORREF colour, uint8_t alpha)
        : m_options{0, 1, 0}, m_new{colour, alpha}, m_current{colour, alpha}
{}

void ColourCompareSwatch::OnClick()
{
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), BN_CLICKED),
                     reinterpret_cast<LPARAM>(m_window));
}

void ColourCompareSwatch::OnLButtonUp(int x, int y)
{
    if (x >= 0 && y >= 0 && x < width && y < height)
        OnClick();
}

void ColourCompareSwatch::Paint(LGraphics& graphics)
{
    Draw(graphics, width, height);
}

void ColourCompareSwatch::Draw(LGraphics& graphics, int drawWidth, int drawHeight)
{
    if (drawWidth <= 0 || drawHeight <= 0)
        return;
    const float w = static_cast<float>(drawWidth);
    const float h = static_cast<float>(drawHeight);
    if (!ShowsComparison()) {
        if (m_new.alpha != 255)
            graphics.FillCheckerboard(0, 0, drawWidth, drawHeight, std::max(1, drawWidth / 5));
        LSolidBrush brush;
        brush.FromColor(m_new.colour, m_new.alpha);
        graphics.FillRect(0.0f, 0.0f, w, h, brush);
    } else {
        graphics.FillCheckerboard(0, 0, drawWidth, drawHeight, std::max(1, drawWidth / 5));
        const LPointF upper[3] = {{0, 0}, {w, 0}, {0, h}};
        const LPointF lower[3] = {{w, 0}, {w, h}, {0, h}};
        FillSwatchTriangle(graphics, upper, m_new);
        FillSwatchTriangle(graphics, lower, m_current);
        DrawLabel(graphics, L"New", m_new.colour, LTextFormat::Near, LTextFormat::Near, drawWidth, drawHeight);
        DrawLabel(graphics, L"Current", m_current.colour, LTextFormat::Far, LTextFormat::Far, drawWidth, drawHeight);
    }
    graphics.DrawRectColour(0x000000, 0.5f, 0.5f, w - 1.0f, h - 1.0f, 1.0f);
    const float frame = IsSelected() ? std::max(1.0f, static_cast<float>(CharWidthsToPixels(0.5f))) : 2.0f;
    const COLORREF frameColour = IsSelected() ? GetSysColor(COLOR_HIGHLIGHT) : 0x000000;
    graphics.DrawRectColour(frameColour, frame / 2.0f, frame / 2.0f, w - frame, h - frame, frame);
}

void ColourCompareSwatch::DrawLabel(LGraphics& graphics, const wchar_t* text, COLORREF behind, int horizontal,
                                    int vertical, int drawWidth, int drawHeight)
{
    if (!m_labelFont.Handle() && m_owner)
        CreateScaledFont(m_labelFont, 1.3f);
    if (m_labelFont.Handle())
        graphics.SetFontFromHandle(m_labelFont);
    graphics.textColour = LColor{ContrastingTextColour(behind), 255};
    const float inset = 3.0f;
    graphics.DrawTextAligned(horizontal, vertical, text, inset, inset, static_cast<float>(drawWidth) - 2 * inset,
                             static_cast<float>(drawHeight) - 2 * inset);
}
