#include "foundation/geometry/LNumeric.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "imaging/ImageFileTypes.h"
#include "ui/panels/ColourPicker.h"

#include <algorithm>

namespace {

constexpr int kMarkerResource = 395;

// The hue circle from red through yellow, green, cyan, blue and magenta back to red.
const LColor kRainbow[7] = {{0x0000FF, 255}, {0x00FFFF, 255}, {0x00FF00, 255}, {0xFFFF00, 255},
                            {0xFF0000, 255}, {0xFF00FF, 255}, {0x0000FF, 255}};
const float kRainbowPositions[7] = {0.0f, 1.0f / 6, 1.0f / 3, 0.5f, 2.0f / 3, 5.0f / 6, 1.0f};

void FillFieldGradient(LGraphics& graphics, float x, float y, float w, float h, bool vertical, LColor from, LColor to)
{
    LSolidBrush brush;
    // The brush runs one pixel beyond both ends so that its first and last rows are the end colours.
    const LPointF start = vertical ? LPointF{x, y - 1} : LPointF{x - 1, y};
    const LPointF end = vertical ? LPointF{x, y + h + 1} : LPointF{x + w + 1, y};
    brush.FromLinearGradient(start, end, from, to, 1);
    graphics.FillRect(x, y, w, h, brush);
}

void FillFieldRainbow(LGraphics& graphics, float x, float y, float w, float h, bool vertical)
{
    LSolidBrush brush;
    const LPointF start = vertical ? LPointF{x, y - 1} : LPointF{x - 1, y};
    const LPointF end = vertical ? LPointF{x, y + h + 1} : LPointF{x + w + 1, y};
    brush.FromLinearGradient(start, end, kRainbow[0], kRainbow[6], 1);
    brush.SetGradientColours(7, kRainbow, kRainbowPositions);
    graphics.FillRect(x, y, w, h, brush);
}

int Scale255(int quantity, int range)
{
    return static_cast<int>(RoundDouble(quantity * 255.0 / range));
}

} // namespace

ColourFieldControl::ColourFieldControl() = default;

ColourFieldControl::ColourFieldControl(COLORREF colour) : m_colour(colour)
{
    const HsvColour hsv = RgbToHsv(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    m_hue = static_cast<int32_t>(RoundDouble(hsv.hue * 360.0));
    m_saturation = static_cast<int32_t>(RoundDouble(hsv.saturation * 100.0));
    m_value = static_cast<int32_t>(RoundDouble(hsv.value * 0.39215687));
}

void ColourFieldControl::SetValues(int32_t mode, int32_t hue, int32_t saturation, int32_t value)
{
    m_mode = mode;
    m_hue = hue;
    m_saturation = saturation;
    m_value = value;
    Invalidate();
}

void ColourFieldControl::SetColour(COLORREF colour, int32_t hue, int32_t saturation, int32_t value)
{
    m_colour = colour;
    SetValues(m_mode, hue, saturation, value);
}

void ColourFieldControl::SetMode(int32_t mode)
{
    SetValues(mode, m_hue, m_saturation, m_value);
}

double ColourFieldControl::HueFraction() const
{
    const auto h = static_cast<uint16_t>(static_cast<int32_t>(RoundFloat(static_cast<float>(m_hue) * 0.7083333f)));
    return h * (1.0 / 255.0);
}

COLORREF ColourFieldControl::GetHueColour() const
{
    return HsvToRgb(HueFraction(), 1.0, 1.0);
}

void ColourFieldControl::LoadMarker()
{
    if (m_markerTried)
        return;
    m_markerTried = 1;
    if (!LImage::LoadFromResource(m_marker, MAKEINTRESOURCEW(kMarkerResource), kMemoryImagePng))
        m_marker.Free();
}

void ColourFieldControl::LayOut(int clientWidth, int clientHeight)
{
    LoadMarker();
    const int markerWidth = m_marker.IsValid() ? m_marker.format.width : 0;
    const int side =
            std::min(clientHeight - LinesToPixels(2.0f), clientWidth - CharWidthsToPixels(13.5f) - markerWidth);
    m_side = std::max(0, side);
    m_originX = (clientWidth - (CharWidthsToPixels(9.5f) + markerWidth + m_side)) / 2;
    m_originY = (clientHeight - m_side) / 2;
    m_fieldRect = {m_originX, m_originY, m_originX + m_side, m_originY + m_side};
}

void ColourFieldControl::OnSize()
{
    LayOut(width, height);
    Invalidate();
}

void ColourFieldControl::ScaledQuantities(int& horizontal, int& vertical, int& strip) const
{
    const int hue = Scale255(m_hue, 360);
    const int saturation = static_cast<int>(RoundDouble(m_saturation * 2.55));
    const int value = static_cast<int>(RoundDouble(m_value * 2.55));
    const int red = GetRValue(m_colour), green = GetGValue(m_colour), blue = GetBValue(m_colour);
    switch (m_mode) {
    case kColourModeSaturation:
        horizontal = hue, vertical = value, strip = saturation;
        break;
    case kColourModeValue:
        horizontal = hue, vertical = saturation, strip = value;
        break;
    case kColourModeRed:
        horizontal = green, vertical = blue, strip = red;
        break;
    case kColourModeGreen:
        horizontal = red, vertical = blue, strip = green;
        break;
    case kColourModeBlue:
        horizontal = green, vertical = red, strip = blue;
        break;
    default:
        horizontal = saturation, vertical = value, strip = hue;
        break;
    }
}

void ColourFieldControl::Paint(LGraphics& graphics)
{
    graphics.FillRectColourI(GetColourPickerBackgroundColour(), 0, 0, width, height);
    if (m_side <= 0)
        return;
    PaintField(graphics);
    PaintStrip(graphics);
    PaintMarkers(graphics);
}

void ColourFieldControl::PaintField(LGraphics& graphics)
{
    const float x = static_cast<float>(m_originX), y = static_cast<float>(m_originY);
    const float s = static_cast<float>(m_side);
    const LColor clear = {0x000000, 0};
    const LColor black = {0x000000, 255};
    switch (m_mode) {
    case kColourModeHue:
        FillFieldGradient(graphics, x, y, s, s, false, {0xFFFFFF, 255}, {HsvToRgb(HueFraction(), 1.0, 1.0), 255});
        FillFieldGradient(graphics, x, y, s, s, true, clear, black);
        return;
    case kColourModeSaturation: {
        FillFieldRainbow(graphics, x, y, s, s, false);
        LSolidBrush white;
        white.FromColor(0xFFFFFF, static_cast<uint8_t>((100 - std::clamp(m_saturation, 0, 100)) * 255 / 100));
        graphics.FillRect(x, y, s, s, white);
        FillFieldGradient(graphics, x, y, s, s, true, clear, black);
        return;
    }
    case kColourModeValue: {
        FillFieldRainbow(graphics, x, y, s, s, false);
        FillFieldGradient(graphics, x, y, s, s, true, {0xFFFFFF, 255}, {0xFFFFFF, 0});
        LSolidBrush shade;
        shade.FromColor(0x000000, static_cast<uint8_t>((100 - std::clamp(m_value, 0, 100)) * 255 / 100));
        graphics.FillRect(x, y, s, s, shade);
        return;
    }
    default:
        break;
    }
    // Channel modes: one horizontal gradient per row, the vertical channel growing upwards.
    const int fixedRed = GetRValue(m_colour), fixedGreen = GetGValue(m_colour), fixedBlue = GetBValue(m_colour);
    for (int row = 0; row < m_side; ++row) {
        const int vertical = m_side > 1 ? 255 - row * 255 / (m_side - 1) : 255;
        COLORREF left = 0, right = 0;
        switch (m_mode) {
        case kColourModeRed:
            left = RGB(fixedRed, 0, vertical), right = RGB(fixedRed, 255, vertical);
            break;
        case kColourModeGreen:
            left = RGB(0, fixedGreen, vertical), right = RGB(255, fixedGreen, vertical);
            break;
        default:
            left = RGB(vertical, 0, fixedBlue), right = RGB(vertical, 255, fixedBlue);
            break;
        }
        FillFieldGradient(graphics, x, y + row, s, 1.0f, false, {left, 255}, {right, 255});
    }
}

void ColourFieldControl::PaintStrip(LGraphics& graphics)
{
    const float x = static_cast<float>(m_originX + m_side + CharWidthsToPixels(1.0f));
    const float y = static_cast<float>(m_originY);
    const float w = static_cast<float>(CharWidthsToPixels(7.5f));
    const float h = static_cast<float>(m_side);
    const LColor black = {0x000000, 255};
    switch (m_mode) {
    case kColourModeHue:
        FillFieldRainbow(graphics, x, y, w, h, true);
        break;
    case kColourModeSaturation:
        FillFieldGradient(graphics, x, y, w, h, true, {HsvToRgb(HueFraction(), 1.0, 1.0), 255},
                          {HsvToRgb(0.0, 0.0, m_value * 0.01), 255});
        break;
    case kColourModeValue:
        FillFieldGradient(graphics, x, y, w, h, true, {0xFFFFFF, 255}, black);
        break;
    case kColourModeRed:
        FillFieldGradient(graphics, x, y, w, h, true, {0x0000FF, 255}, black);
        break;
    case kColourModeGreen:
        FillFieldGradient(graphics, x, y, w, h, true, {0x00FF00, 255}, black);
        break;
    default:
        FillFieldGradient(graphics, x, y, w, h, true, {0xFF0000, 255}, black);
        break;
    }
}

void ColourFieldControl::PaintMarkers(LGraphics& graphics)
{
    int horizontal = 0, vertical = 0, stripQuantity = 0;
    ScaledQuantities(horizontal, vertical, stripQuantity);
    const double scale = m_side / 255.0;
    // The field's point, ringed black and then white.
    const float cx = static_cast<float>(m_originX + horizontal * scale);
    const float cy = static_cast<float>(m_originY + (255 - vertical) * scale);
    const float radius = static_cast<float>(CharWidthsToPixels(1.0f));
    LSolidBrush blackBrush, whiteBrush;
    blackBrush.FromRgb(0x000000);
    whiteBrush.FromRgb(0xFFFFFF);
    graphics.DrawCircle(blackBrush, cx, cy, radius, 3.0f);
    graphics.DrawCircle(whiteBrush, cx, cy, radius, 2.0f);

    // The strip's row: white inside black across the strip, and the marker picture beside it.
    const int stripX = m_originX + m_side + CharWidthsToPixels(1.0f);
    const int stripWidth = CharWidthsToPixels(7.5f);
    const int row = m_mode == kColourModeHue ? static_cast<int>(stripQuantity * scale)
                                             : m_side - static_cast<int>(stripQuantity * scale) - 1;
    const float top = static_cast<float>(m_originY + row);
    graphics.DrawRectColour(0x000000, static_cast<float>(stripX) - 1, top - 2, static_cast<float>(stripWidth) + 2, 4.0f,
                            1.0f);
    graphics.DrawRectColour(0xFFFFFF, static_cast<float>(stripX), top - 1, static_cast<float>(stripWidth), 2.0f, 1.0f);
    const int markerX = stripX + stripWidth + CharWidthsToPixels(0.5f);
    if (m_marker.IsValid()) {
        graphics.DrawImageAtPoint(m_marker, markerX, static_cast<int>(top) - m_marker.format.height / 2, 0);
    } else {
        const float tipX = static_cast<float>(stripX + stripWidth);
        const LPointF triangle[3] = {{tipX, top}, {tipX + 20, top - 10}, {tipX + 20, top + 10}};
        graphics.StrokePolygonColour(0x000000, triangle, 3, 1.0f);
    }
}

void ColourFieldControl::StartDrag(int x, int y)
{
    SetCapture(m_window);
    m_dragging = 1;
    m_dragTarget = -1;
    DragTo(x, y);
}

void ColourFieldControl::EndDrag()
{
    if (!m_dragging)
        return;
    m_dragging = 0;
    m_dragTarget = -1;
    if (GetCapture() == m_window)
        ReleaseCapture();
}

void ColourFieldControl::DragTo(int x, int y)
{
    if (m_side <= 0)
        return;
    if (m_dragTarget < 0)
        m_dragTarget = x - m_originX > m_side + CharWidthsToPixels(0.5f) ? 1 : 0;
    const int fieldX = std::clamp(x - m_originX, 0, m_side - 1);
    const int fieldY = std::clamp(y - m_originY, 0, m_side - 1);
    if (!m_listener)
        return;
    if (m_dragTarget == 0)
        m_listener->OnFieldDrag(kFieldDragField, fieldX, fieldY);
    else
        m_listener->OnFieldDrag(kFieldDragStrip, 0, fieldY);
}

void ColourFieldControl::OnLButtonDown(int x, int y)
{
    if (!GetSystemMetrics(SM_SWAPBUTTON))
        StartDrag(x, y);
}

void ColourFieldControl::OnRButtonDown(int x, int y)
{
    if (GetSystemMetrics(SM_SWAPBUTTON))
        StartDrag(x, y);
}

void ColourFieldControl::OnLButtonUp(int, int)
{
    EndDrag();
}

void ColourFieldControl::OnRButtonUp(int, int)
{
    EndDrag();
}

void ColourFieldControl::OnMouseMove(int x, int y)
{
    if (m_dragging) {
        DragTo(x, y);
        return;
    }
    const bool overField =
            x >= m_fieldRect.left && x < m_fieldRect.right && y >= m_fieldRect.top && y < m_fieldRect.bottom;
    m_cursor = LoadCursorW(nullptr, overField ? IDC_CROSS : IDC_ARROW);
}
