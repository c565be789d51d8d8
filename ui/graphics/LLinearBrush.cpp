#include "ui/graphics/LLinearBrush.h"

#include "ui/graphics/GdipFlat.h"
#include "ui/graphics/GdipMatrix.h"
#include "ui/graphics/PresetBlend.h"

LLinearBrush::LLinearBrush(LPointF start, LPointF end, const LColor& a, const LColor& b, bool tile)
{
    const PointF from(start.x, start.y);
    const PointF to(end.x, end.y);
    GpLineGradient* gradient = nullptr;
    const GpStatus status = GdipCreateLineBrush(&from, &to, a.ToArgb(), b.ToArgb(),
                                                tile ? WrapModeTile : WrapModeTileFlipXY, &gradient);
    if (status != Ok) {
        m_lastStatus = status;
        return;
    }
    m_gdipBrush = gradient;
}

LLinearBrush::~LLinearBrush()
{
    if (m_gdipBrush)
        GdipDeleteBrush(m_gdipBrush);
    m_gdipBrush = nullptr;
}

void LLinearBrush::SetGradientColours(int count, const LColor* colours, const float* positions)
{
    const GpStatus status = SetPresetBlend(count, colours, positions, [&](ARGB* argb, const float* at, int n) {
        return m_gdipBrush ? GdipSetLinePresetBlend(static_cast<GpLineGradient*>(m_gdipBrush), argb, at, n)
                           : InvalidParameter;
    });
    if (status != Ok)
        m_lastStatus = status;
}

void LLinearBrush::SetTransform(const LMatrix4& matrix)
{
    if (!m_gdipBrush)
        return;
    WithGdipMatrix(matrix, [&](GpMatrix* native) {
        const GpStatus status = GdipSetLineTransform(static_cast<GpLineGradient*>(m_gdipBrush), native);
        if (status != Ok)
            m_lastStatus = status;
    });
}
