#include "graphics/LSolidBrush.h"

#include "graphics/GdipFlat.h"
#include "graphics/GdipMatrix.h"
#include "graphics/PresetBlend.h"

#include "foundation/memory/LMemory.h"

LSolidBrush::~LSolidBrush()
{
    FreeGdipBrush();
}

void LSolidBrush::FreeGdipBrush()
{
    if (m_gdipBrush)
        GdipDeleteBrush(m_gdipBrush);
    m_gdipBrush = nullptr;
}

void LSolidBrush::FromRgb(uint32_t colorref)
{
    FromColor(LColor{colorref, 255});
}

void LSolidBrush::FromColor(const LColor& colour)
{
    Reset(CreateSolidBrush(colour.colour));
    FreeGdipBrush();
    GpSolidFill* fill = nullptr;
    const GpStatus status = GdipCreateSolidFill(colour.ToArgb(), &fill);
    if (status != Ok)
        m_lastStatus = status;
    m_gdipBrush = fill;
}

void LSolidBrush::SetColor(const LColor& colour)
{
    GpBrushType type = BrushTypeSolidColor;
    if (!m_gdipBrush || GdipGetBrushType(m_gdipBrush, &type) != Ok || type != BrushTypeSolidColor) {
        // No solid fill yet (or a gradient held): make one of the colour.
        FromColor(colour);
        return;
    }
    Reset(CreateSolidBrush(colour.colour));
    const GpStatus status = GdipSetSolidFillColor(static_cast<GpSolidFill*>(m_gdipBrush), colour.ToArgb());
    if (status != Ok)
        m_lastStatus = status;
}

void LSolidBrush::FromLinearGradient(LPointF p1, LPointF p2, const LColor& c1, const LColor& c2, int wrap)
{
    Reset(nullptr);
    FreeGdipBrush();
    const PointF from(p1.x, p1.y);
    const PointF to(p2.x, p2.y);
    GpLineGradient* gradient = nullptr;
    GpStatus status = GdipCreateLineBrush(&from, &to, c1.ToArgb(), c2.ToArgb(), WrapModeTile, &gradient);
    if (status != Ok) {
        m_lastStatus = status;
        return;
    }
    m_gdipBrush = gradient;
    status = GdipSetLineWrapMode(gradient, wrap == 1 ? WrapModeTileFlipXY : WrapModeTile);
    if (status != Ok)
        m_lastStatus = status;
}

void LSolidBrush::SetGradientColours(int count, const LColor* colours, const float* positions)
{
    GpBrushType type = BrushTypeSolidColor;
    const bool gradient = m_gdipBrush && GdipGetBrushType(m_gdipBrush, &type) == Ok && type == BrushTypeLinearGradient;
    const GpStatus status = SetPresetBlend(count, colours, positions, [&](ARGB* argb, const float* at, int n) {
        return gradient ? GdipSetLinePresetBlend(static_cast<GpLineGradient*>(m_gdipBrush), argb, at, n)
                        : InvalidParameter;
    });
    if (status != Ok)
        m_lastStatus = status;
}

void LSolidBrush::SetTransform(const LMatrix4& matrix)
{
    GpBrushType type = BrushTypeSolidColor;
    if (!m_gdipBrush || GdipGetBrushType(m_gdipBrush, &type) != Ok || type != BrushTypeLinearGradient)
        return;
    WithGdipMatrix(matrix, [&](GpMatrix* native) {
        const GpStatus status = GdipSetLineTransform(static_cast<GpLineGradient*>(m_gdipBrush), native);
        if (status != Ok)
            m_lastStatus = status;
    });
}
