#include "ui/panels/ColourPicker.h"

#include "foundation/geometry/LNumeric.h"

#include <algorithm>
#include <cmath>

HsvColour RgbToHsv(uint8_t red, uint8_t green, uint8_t blue)
{
    const int maximum = std::max({red, green, blue});
    const int minimum = std::min({red, green, blue});
    HsvColour hsv = {0.0, 0.0, static_cast<uint8_t>(maximum)};
    if (maximum == minimum)
        return hsv;
    const double d = maximum - minimum;
    hsv.saturation = d / maximum;
    auto delta = [&](int c) { return ((maximum - c) / 6.0 + d / 2.0) / d; };
    const double dR = delta(red), dG = delta(green), dB = delta(blue);
    if (red == maximum)
        hsv.hue = dB - dG;
    else if (green == maximum)
        hsv.hue = 1.0 / 3.0 + dR - dB;
    else
        hsv.hue = 2.0 / 3.0 + dG - dR;
    if (hsv.hue < 0)
        hsv.hue += 1.0;
    if (hsv.hue > 1)
        hsv.hue -= 1.0;
    return hsv;
}

COLORREF HsvToRgb(double hue, double saturation, double value)
{
    auto channel = [](double c) { return static_cast<BYTE>(std::clamp(RoundDouble(c * 255.0), 0.0, 255.0)); };
    if (saturation == 0.0)
        return RGB(channel(value), channel(value), channel(value));
    // The hue wraps so that a full turn gives the colour of none.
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
    return RGB(channel(r), channel(g), channel(b));
}

HsvSteps ColourToHsvSteps(COLORREF colour)
{
    const HsvColour hsv = RgbToHsv(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return {static_cast<int32_t>(RoundDouble(hsv.hue * 360.0)),
            static_cast<int32_t>(RoundDouble(hsv.saturation * 100.0)),
            static_cast<int32_t>(RoundDouble(hsv.value * 0.3921568627450981))};
}

COLORREF HsvStepsToColour(int32_t hue, int32_t saturation, int32_t value)
{
    return HsvToRgb(hue * (1.0 / 360.0), saturation * 0.01, value * 0.01);
}

COLORREF ContrastingTextColour(COLORREF behind)
{
    auto channel = [](int c) { return c > 128 ? 0 : 255; };
    return RGB(channel(GetRValue(behind)), channel(GetGValue(behind)), channel(GetBValue(behind)));
}

COLORREF GetColourPickerBackgroundColour()
{
    static const COLORREF colour = 0x4B4B4B;
    return colour;
}
