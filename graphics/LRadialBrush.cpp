#include "graphics/LRadialBrush.h"

#include "graphics/GdipFlat.h"
#include "graphics/GdipMatrix.h"
#include "graphics/PresetBlend.h"

#include "foundation/memory/LMemory.h"

LRadialBrush::LRadialBrush(LPointF centre, LPointF focusOffset, float rx, float ry, const LColor& centreColour,
                           const LColor& surroundColour)
{
    GpPath* ellipse = nullptr;
    GpStatus status = GdipCreatePath(FillModeAlternate, &ellipse);
    if (status == Ok)
        status = GdipAddPathEllipse(ellipse, centre.x - rx, centre.y - ry, 2.0f * rx, 2.0f * ry);
    GpPathGradient* gradient = nullptr;
    if (status == Ok)
        status = GdipCreatePathGradientFromPath(ellipse, &gradient);
    if (ellipse)
        GdipDeletePath(ellipse);
    if (status != Ok) {
        m_lastStatus = status;
        return;
    }
    m_gdipBrush = gradient;
    auto note = [this](GpStatus result) {
        if (result != Ok)
            m_lastStatus = result;
    };
    const PointF point(centre.x - focusOffset.x, centre.y - focusOffset.y);
    note(GdipSetPathGradientCenterPoint(gradient, &point));
    note(GdipSetPathGradientCenterColor(gradient, centreColour.ToArgb()));
    ARGB surround = surroundColour.ToArgb();
    INT count = 1;
    note(GdipSetPathGradientSurroundColorsWithCount(gradient, &surround, &count));
    note(GdipSetPathGradientWrapMode(gradient, WrapModeClamp));
}

LRadialBrush::~LRadialBrush()
{
    if (m_gdipBrush)
        GdipDeleteBrush(m_gdipBrush);
    m_gdipBrush = nullptr;
}

void LRadialBrush::SetGradientColours(int count, const LColor* colours, const float* positions)
{
    const GpStatus status = SetPresetBlend(count, colours, positions, [&](ARGB* argb, const float* at, int n) {
        return m_gdipBrush ? GdipSetPathGradientPresetBlend(static_cast<GpPathGradient*>(m_gdipBrush), argb, at, n)
                           : InvalidParameter;
    });
    if (status != Ok)
        m_lastStatus = status;
}

void LRadialBrush::SetTransform(const LMatrix4& matrix)
{
    if (!m_gdipBrush)
        return;
    WithGdipMatrix(matrix, [&](GpMatrix* native) {
        const GpStatus status = GdipSetPathGradientTransform(static_cast<GpPathGradient*>(m_gdipBrush), native);
        if (status != Ok)
            m_lastStatus = status;
    });
}
