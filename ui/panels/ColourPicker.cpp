#include "ui/panels/ColourPicker.h"

#include "foundation/geometry/LNumeric.h"
#include "graphics/LGraphics.h"

#include <cmath>

COLORREF HsvToColour(double hue, double saturation, double value)
{
    double h = hue - std::floor(hue);
    h *= 6.0;
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * f);
    const double t = value * (1.0 - saturation * (1.0 - f));
    double r, g, b;
    switch (sector) {
    case 0:
        r = value, g = t, b = p;
        break;
    case 1:
        r = q, g = value, b = p;
        break;
    case 2:
        r = p, g = value, b = t;
        break;
    case 3:
        r = p, g = q, b = value;
        break;
    case 4:
        r = t, g = p, b = value;
        break;
    default:
        r = value, g = p, b = q;
        break;
    }
    auto channel = [](double c) { return static_cast<BYTE>(RoundDouble(c * 255.0)); };
    return RGB(channel(r), channel(g), channel(b));
}

void ColourFieldControl::SetValues(int32_t mode, int32_t hue, int32_t saturation, int32_t value)
{
    m_mode = mode;
    m_hue = hue;
    m_saturation = saturation;
    m_value = value;
    Invalidate();
}

double ColourFieldControl::HueFraction() const
{
    const auto h = static_cast<uint16_t>(static_cast<int32_t>(RoundFloat(static_cast<float>(m_hue) * 0.7083333f)));
    return h * (1.0 / 255.0);
}

COLORREF ColourFieldControl::GetHueColour() const
{
    return HsvToColour(HueFraction(), 1.0, 1.0);
}

void ColourFieldControl::Paint(LGraphics& graphics)
{
    int width = 0, height = 0;
    graphics.GetSize(width, height);
    graphics.LPaintDC::FillRect(GetHueColour(), 0, 0, width, height);
}

ColourCompareSwatch::ColourCompareSwatch() = default;

ColourCompareSwatch::ColourCompareSwatch(COLORREF colour, uint8_t alpha)
        : m_options{0, 1, 0}, m_new{colour, alpha}, m_current{colour, alpha}
{}

void ColourCompareSwatch::Paint(LGraphics& graphics)
{
    int width = 0, height = 0;
    graphics.GetSize(width, height);
    if (!ShowsComparison()) {
        graphics.LPaintDC::FillRect(m_new.colour, 0, 0, width, height);
        return;
    }
    // Split along the diagonal: the new colour upper left, the current colour lower right.
    HDC dc = graphics.dc;
    const POINT upper[3] = {{0, 0}, {width, 0}, {0, height}};
    const POINT lower[3] = {{width, 0}, {width, height}, {0, height}};
    for (int half = 0; half < 2; ++half) {
        HBRUSH brush = CreateSolidBrush(half == 0 ? m_new.colour : m_current.colour);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        Polygon(dc, half == 0 ? upper : lower, 3);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
    SetBkMode(dc, TRANSPARENT);
    RECT upperText = {2, 2, width / 2, height / 2};
    DrawTextW(dc, L"New", -1, &upperText, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    RECT lowerText = {width / 2, height / 2, width - 2, height - 2};
    DrawTextW(dc, L"Current", -1, &lowerText, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
}

COLORREF GetColourPickerBackgroundColour()
{
    static const COLORREF colour = 0x4B4B4B;
    return colour;
}
