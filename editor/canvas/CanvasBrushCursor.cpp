// CanvasView: the round brush-outline cursor of the brush modes, and the eyedropper of the colour picker.
#include "editor/canvas/CanvasView.h"

#include "editor/canvas/CanvasCursors.h"
#include "graphics/LImageGraphics.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/interop/VirtualScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// The second line of the outline, so that it shows on dark and light ground alike.
uint32_t ContrastingColour(uint32_t colorref)
{
    const int luma = (GetRValue(colorref) * 30 + GetGValue(colorref) * 59 + GetBValue(colorref) * 11) / 100;
    return luma < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

} // namespace

void CanvasView::SetBrushDiameter(float diameter)
{
    m_brushDiameter = diameter;
    BuildBrushCursorImage();
    PrepareGpuStroke();
    if (IsBrushMode(m_mode) && IsCanvasImageCursorShown()) {
        ReleaseCanvasImageCursor();
        if (IsMouseInside())
            ShowBrushCursor();
    }
}

void CanvasView::SetStrokeColour(uint32_t colorref)
{
    if (m_strokeColour == colorref)
        return;
    m_strokeColour = colorref;
    BuildBrushCursorImage();
}

void CanvasView::BuildBrushCursorImage()
{
    const long diameter = std::lround(m_brushDiameter * m_zoom);
    const long side = diameter + 3;
    if (diameter < 1 || side > width || side > height) {
        m_brushCursorImage.Free();
        return;
    }
    m_brushCursorImage.Create(0, static_cast<int>(side), static_cast<int>(side));
    if (!m_brushCursorImage.IsValid() || m_brushCursorImage.Fill(0) != kTaskDone) {
        m_brushCursorImage.Free();
        return;
    }
    // The round tip's outline about the hot spot (radius, radius): the stroke colour outside, the
    // contrasting line just inside it.
    // GDI+ without anti-aliasing puts a pixel's centre at its coordinate plus one half.
    const int hot = BrushCursorRadius(m_brushDiameter, m_zoom);
    const float radius = static_cast<float>(hot) - 0.5f;
    LImageGraphics graphics(m_brushCursorImage);
    if (!graphics.HasGdip()) {
        m_brushCursorImage.Free();
        return;
    }
    graphics.SetAntiAlias(false);
    const float outer = std::max(static_cast<float>(hot) - 0.5f, 0.5f);
    graphics.DrawEllipseEdgesColour(m_strokeColour, radius - outer, radius - outer, radius + outer, radius + outer,
                                    1.0f);
    const float inner = outer - 1.0f;
    if (inner >= 0.5f)
        graphics.DrawEllipseEdgesColour(ContrastingColour(m_strokeColour), radius - inner, radius - inner,
                                        radius + inner, radius + inner, 1.0f);
}

void CanvasView::ShowBrushCursor()
{
    const int radius = BrushCursorRadius(m_brushDiameter, m_zoom);
    if (IsBrushMode(m_mode) && radius < 2) {
        SetCanvasCrossCursor();
        return;
    }
    // A shown image cursor stays: a caller that needs a new size releases it first.
    if (IsCanvasImageCursorShown())
        return;
    if (m_brushCursorImage.IsValid() && radius >= 0 &&
        radius <= std::min(m_brushCursorImage.format.width, m_brushCursorImage.format.height) &&
        radius <= std::min(width, height) / 2 && SetCanvasImageCursor(m_brushCursorImage, radius, radius))
        return;
    m_brushCursorImage.Free();
    SetCanvasCrossCursor();
}

void CanvasView::ShowPickerCursor()
{
    if (!m_pickerCursorImage.IsValid())
        LImage::LoadFromResource(m_pickerCursorImage, MAKEINTRESOURCEW(kEyedropperImageResource), kMemoryImagePng);
    if (m_pickerCursorImage.IsValid())
        SetCanvasImageCursor(m_pickerCursorImage, 1, 22);
    // Colours are picked anywhere on the screen: the whole virtual desktop is kept as it is now.
    CaptureVirtualScreen(m_pickerImage);
}
