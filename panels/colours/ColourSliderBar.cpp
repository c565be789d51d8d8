#include "panels/colours/ColourSliderBar.h"

#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "ui/panels/ColourPicker.h"

#include <algorithm>

ColourSliderBar::ColourSliderBar(int command) : m_command(command)
{}

void ColourSliderBar::SetRange(float maximum)
{
    if (m_minimum == 0.0f && m_maximum == maximum)
        return;
    m_minimum = 0.0f;
    m_maximum = maximum;
    m_value = 0.0f;
    Invalidate();
}

void ColourSliderBar::SetValue(float value)
{
    if (value == m_value)
        return;
    m_value = value;
    Invalidate();
}

void ColourSliderBar::AddStop(COLORREF colour, float position)
{
    const uint32_t index = m_colours.count;
    if (!m_colours.Resize(index + 1))
        return;
    if (!m_positions.SetCount(index + 1)) {
        m_colours.Resize(index);
        return;
    }
    m_colours.items[index] = LColor{colour, 255};
    m_positions[index] = position;
}

void ColourSliderBar::ClearStops()
{
    m_colours.Free();
    m_positions.SetCount(0);
}

float ColourSliderBar::ValueAt(int x) const
{
    if (width <= 0)
        return m_value;
    const float clamped = static_cast<float>(std::clamp(x, 0, width));
    return clamped / static_cast<float>(width) * (m_maximum - m_minimum) + m_minimum;
}

int ColourSliderBar::ThumbWidth() const
{
    return std::max(CharWidthsToPixels(0.5f), 3);
}

int ColourSliderBar::ThumbX() const
{
    if (m_maximum <= m_minimum)
        return 2;
    const float travel = static_cast<float>(width - 4 - ThumbWidth());
    return 2 + static_cast<int>((m_value - m_minimum) / (m_maximum - m_minimum) * travel);
}

void ColourSliderBar::Paint(LGraphics& graphics)
{
    graphics.FillRectColourI(GetColourPickerBackgroundColour(), 0, 0, width, height);
    if (width < 3 || height <= 0)
        return;
    const float barY = 0.2f * static_cast<float>(height);
    const float barHeight = 0.6f * static_cast<float>(height);
    const float barWidth = static_cast<float>(width - 2);
    if (m_colours.count >= 2) {
        LSolidBrush brush;
        brush.FromLinearGradient(LPointF{0.0f, 0.0f}, LPointF{barWidth, 0.0f}, m_colours.items[0],
                                 m_colours.items[m_colours.count - 1], 1);
        brush.SetGradientColours(static_cast<int>(m_colours.count), m_colours.items, m_positions.items);
        graphics.FillRect(1.0f, barY, barWidth, barHeight, brush);
    } else if (m_colours.count == 1) {
        graphics.FillRectColour(m_colours.items[0].colour, 1.0f, barY, barWidth, barHeight);
    }
    graphics.DrawRectColour(0x000000, 1.0f, barY, barWidth, barHeight, 1.0f);
    if (m_maximum > m_minimum) {
        const float pen = std::max(static_cast<float>(CharWidthsToPixels(0.25f)), 1.0f);
        graphics.DrawRectColour(0xFFFFFF, static_cast<float>(ThumbX()), 1.0f, static_cast<float>(ThumbWidth()),
                                static_cast<float>(height - 2), pen);
    }
}

void ColourSliderBar::Track(int x)
{
    if (width <= 0 || m_maximum <= m_minimum)
        return;
    const float value = ValueAt(x);
    if (value == m_value)
        return;
    m_value = value;
    Invalidate();
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (parent && m_command)
        SendMessageW(parent, WM_COMMAND, static_cast<WPARAM>(m_command), reinterpret_cast<LPARAM>(m_window));
}

void ColourSliderBar::Release()
{
    if (!m_tracking)
        return;
    m_tracking = 0;
    if (GetCapture() == m_window)
        ReleaseCapture();
}

void ColourSliderBar::OnLButtonDown(int x, int)
{
    if (GetSystemMetrics(SM_SWAPBUTTON) || width <= 0 || m_maximum <= m_minimum)
        return;
    m_tracking = 1;
    SetCapture(m_window);
    Track(x);
}

void ColourSliderBar::OnRButtonDown(int x, int)
{
    if (!GetSystemMetrics(SM_SWAPBUTTON) || width <= 0 || m_maximum <= m_minimum)
        return;
    m_tracking = 1;
    SetCapture(m_window);
    Track(x);
}

void ColourSliderBar::OnLButtonUp(int, int)
{
    Release();
}

void ColourSliderBar::OnRButtonUp(int, int)
{
    Release();
}

void ColourSliderBar::OnMouseMove(int x, int)
{
    if (m_tracking)
        Track(x);
}
