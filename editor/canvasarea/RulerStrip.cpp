// RulerStrip: ticks and numbers.
#include "editor/canvasarea/RulerStrip.h"

#include "editor/canvas/CanvasView.h"
#include "graphics/LGraphics.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr COLORREF kRulerGround = RGB(236, 236, 236);
constexpr COLORREF kRulerEdge = RGB(160, 160, 160);
constexpr COLORREF kTickColour = RGB(90, 90, 90);
constexpr float kMajorSpacing = 50.0f; // screen pixels between numbered ticks, at least
constexpr float kMinorSpacing = 5.0f;

} // namespace

void RulerStrip::ChooseSteps(float zoom, float& major, float& minor)
{
    major = 1.0f;
    minor = 0.0f;
    if (zoom <= 0.0f)
        return;
    const float factors[] = {1.0f, 2.0f, 5.0f};
    for (float power = 0.01f; power < 1.0e7f; power *= 10.0f) {
        bool found = false;
        for (float factor : factors) {
            if (factor * power * zoom >= kMajorSpacing) {
                major = factor * power;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    const float divisions[] = {10.0f, 5.0f, 2.0f};
    for (float division : divisions) {
        if (major / division * zoom >= kMinorSpacing) {
            minor = major / division;
            return;
        }
    }
}

float RulerStrip::OriginPixels() const
{
    if (!m_canvas || !m_canvas->Handle() || !Handle())
        return 0.0f;
    // The canvas's page origin in this strip's coordinates.
    POINT origin = {m_canvas->PageOriginX(), m_canvas->PageOriginY()};
    MapWindowPoints(m_canvas->Handle(), Handle(), &origin, 1);
    return static_cast<float>(m_edge == Horizontal ? origin.x : origin.y);
}

void RulerStrip::Refresh()
{
    if (Handle())
        Invalidate();
}

void RulerStrip::DrawContent(LGraphics& graphics)
{
    graphics.FillRectColourI(kRulerGround, 0, 0, width, height);
    if (m_edge == Corner) {
        graphics.DrawLineColour(kRulerEdge, 0.0f, height - 0.5f, static_cast<float>(width), height - 0.5f, 1.0f);
        graphics.DrawLineColour(kRulerEdge, width - 0.5f, 0.0f, width - 0.5f, static_cast<float>(height), 1.0f);
        return;
    }
    const bool horizontal = m_edge == Horizontal;
    const float length = static_cast<float>(horizontal ? width : height);
    const float depth = static_cast<float>(horizontal ? height : width);
    if (horizontal)
        graphics.DrawLineColour(kRulerEdge, 0.0f, depth - 0.5f, length, depth - 0.5f, 1.0f);
    else
        graphics.DrawLineColour(kRulerEdge, depth - 0.5f, 0.0f, depth - 0.5f, length, 1.0f);
    const float zoom = m_canvas ? m_canvas->Zoom() : 0.0f;
    if (zoom <= 0.0f || !m_canvas->HasProjectImage())
        return;
    float major = 0.0f;
    float minor = 0.0f;
    ChooseSteps(zoom, major, minor);
    const float origin = OriginPixels();
    const float step = minor > 0.0f ? minor : major;
    const long first = static_cast<long>(std::floor(-origin / zoom / step));
    const long last = static_cast<long>(std::ceil((length - origin) / zoom / step));
    graphics.textColour = LColor{kTickColour, 255};
    for (long i = first; i <= last; ++i) {
        const float value = i * step;
        const float at = std::floor(origin + value * zoom) + 0.5f;
        const bool numbered = std::fabs(std::remainder(value, major)) < step * 0.01f;
        const float tick = numbered ? depth * 0.6f : depth * 0.25f;
        if (horizontal)
            graphics.DrawLineColour(kTickColour, at, depth - tick, at, depth, 1.0f);
        else
            graphics.DrawLineColour(kTickColour, depth - tick, at, depth, at, 1.0f);
        if (!numbered)
            continue;
        wchar_t text[32];
        _snwprintf(text, 31, L"%.0f", static_cast<double>(value));
        text[31] = 0;
        if (horizontal)
            graphics.DrawText(text, at + 2.0f, 0.0f);
        else
            graphics.DrawText(text, 1.0f, at + 1.0f);
    }
}
