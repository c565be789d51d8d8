#include "graphics/LPathPoints.h"

#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"

#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.01745329251;

} // namespace

void LPathPoints::Clear()
{
    points.SetCount(0);
    types.SetCount(0);
    failed = false;
    m_newFigure = true;
}

bool LPathPoints::GetLastPoint(LPointF& point) const
{
    if (points.count == 0)
        return false;
    point = points[points.count - 1];
    return true;
}

void LPathPoints::CloseFigure()
{
    if (types.count == 0)
        return;
    types[types.count - 1] |= CloseBit;
    m_newFigure = true;
}

bool LPathPoints::Grow(int count)
{
    const uint32_t n = points.count + static_cast<uint32_t>(count);
    if (n < points.count || !points.SetCount(n)) {
        failed = true;
        return false;
    }
    if (!types.SetCount(n)) {
        points.SetCount(n - static_cast<uint32_t>(count));
        failed = true;
        return false;
    }
    return true;
}

void LPathPoints::Append(const LPointF* source, int count, uint8_t type, uint8_t firstType)
{
    const uint32_t at = points.count;
    if (!Grow(count))
        return;
    for (int i = 0; i < count; ++i) {
        points[at + static_cast<uint32_t>(i)] = source[i];
        types[at + static_cast<uint32_t>(i)] = type;
    }
    types[at] = firstType;
}

void LPathPoints::Extend(const LPointF* source, int count, uint8_t type)
{
    uint8_t firstType = m_newFigure ? TypeStart : TypeLine;
    if (!m_newFigure && points.count > 0) {
        const LPointF last = points[points.count - 1];
        if (last.x == source[0].x && last.y == source[0].y) {
            ++source;
            --count;
            firstType = type;
        }
    }
    if (count <= 0)
        return;
    Append(source, count, type, firstType);
    m_newFigure = false;
}

void LPathPoints::AddLine(LPointF start, LPointF end)
{
    const LPointF pair[2] = {start, end};
    Extend(pair, 2, TypeLine);
}

void LPathPoints::LineTo(LPointF end)
{
    LPointF last;
    if (GetLastPoint(last))
        AddLine(last, end);
}

void LPathPoints::AddBezier(LPointF p0, LPointF p1, LPointF p2, LPointF p3)
{
    const LPointF four[4] = {p0, p1, p2, p3};
    Extend(four, 4, TypeBezier);
}

void LPathPoints::BezierTo(LPointF control1, LPointF control2, LPointF end)
{
    LPointF last;
    if (GetLastPoint(last))
        AddBezier(last, control1, control2, end);
}

void LPathPoints::AddQuadratic(LPointF start, LPointF control, LPointF end)
{
    LPointF c1, c2;
    QuadraticAsCubic(start, control, end, c1, c2);
    AddBezier(start, c1, c2, end);
}

void LPathPoints::QuadTo(LPointF control, LPointF end)
{
    LPointF last;
    if (GetLastPoint(last))
        AddQuadratic(last, control, end);
}

void LPathPoints::AppendConnectedBeziers(const LPointF* source, int count)
{
    const bool joined = !m_newFigure;
    m_newFigure = false;
    if (count > 0)
        Append(source, count, TypeBezier, joined ? TypeLine : TypeStart);
}

void QuadraticAsCubic(LPointF start, LPointF control, LPointF end, LPointF& control1, LPointF& control2)
{
    const float third = 0.33333334f;
    control1 = LPointF{(start.x + 2.0f * control.x) * third, (start.y + 2.0f * control.y) * third};
    control2 = LPointF{(2.0f * control.x + end.x) * third, (2.0f * control.y + end.y) * third};
}

int EllipticArcPoints(float x, float y, float width, float height, float startAngle, float sweepAngle, float rotation,
                      LPointF (&out)[kEllipticArcMaxPoints])
{
    double start = startAngle < 0.0f ? startAngle + 360.0 : startAngle;
    start = start < 0.0 ? 0.0 : start > 360.0 ? 360.0 : start;
    const double sweep = sweepAngle < -360.0f ? -360.0 : sweepAngle > 360.0f ? 360.0 : sweepAngle;
    const double turn = rotation < -360.0f ? -360.0 : rotation > 360.0f ? 360.0 : rotation;

    const double rx = std::fabs(width / 2.0);
    const double ry = std::fabs(height / 2.0);
    const double cx = x + rx;
    const double cy = y + ry;
    const double s = std::sin(turn * kDegreesToRadians);
    const double c = std::cos(turn * kDegreesToRadians);

    const double step = sweep > 0.0 ? 45.0 : -45.0;
    // A NaN sweep makes no pieces.
    const double pieces = std::ceil(sweep / step);
    const int segments = pieces > 0.0 && pieces <= 8.0 ? static_cast<int>(pieces) : 0;
    // The ellipse parameter of a polar angle; a flat ellipse keeps the angle itself.
    auto parameter = [rx, ry](double degrees) {
        const double theta = degrees * kDegreesToRadians;
        if (rx == 0.0 || ry == 0.0)
            return theta;
        return std::atan2(std::sin(theta) / ry, std::cos(theta) / rx);
    };
    auto pointAt = [=](double e) {
        return LPointF{static_cast<float>(cx + rx * std::cos(e) * c - ry * std::sin(e) * s),
                       static_cast<float>(cy + rx * std::cos(e) * s + ry * std::sin(e) * c)};
    };
    auto derivativeX = [=](double e) { return -rx * std::sin(e) * c - ry * std::cos(e) * s; };
    auto derivativeY = [=](double e) { return -rx * std::sin(e) * s + ry * std::cos(e) * c; };

    int n = 0;
    for (int i = 0; i < segments; ++i) {
        const double a0 = i * step;
        double a1 = (i + 1) * step;
        if (std::fabs(a1) > std::fabs(sweep))
            a1 = sweep;
        const double e1 = parameter(start + a0);
        const double e2 = parameter(start + a1);
        const double d = e2 - e1;
        const double t = std::tan(d / 2.0);
        const double k = std::sin(d) * (std::sqrt(4.0 + 3.0 * t * t) - 1.0) / 3.0;
        const LPointF p1 = pointAt(e1);
        const LPointF p2 = pointAt(e2);
        if (i == 0)
            out[n++] = p1;
        out[n++] =
                LPointF{static_cast<float>(p1.x + k * derivativeX(e1)), static_cast<float>(p1.y + k * derivativeY(e1))};
        out[n++] =
                LPointF{static_cast<float>(p2.x - k * derivativeX(e2)), static_cast<float>(p2.y - k * derivativeY(e2))};
        out[n++] = p2;
    }
    return n;
}

bool SetGdipPathPoints(LGdipPath& target, const LPathPoints& source)
{
    if (!target.path || source.failed)
        return false;
    GpFillMode mode = FillModeAlternate;
    GdipGetPathFillMode(target.path, &mode);
    if (source.Count() == 0) {
        GdipResetPath(target.path);
        GdipSetPathFillMode(target.path, mode);
        return true;
    }
    GpPath* made = nullptr;
    const GpStatus status = GdipCreatePath2(reinterpret_cast<const GpPointF*>(source.points.items), source.types.items,
                                            source.Count(), mode, &made);
    INT madeCount = 0;
    if (status != Ok || !made || GdipGetPointCount(made, &madeCount) != Ok || madeCount != source.Count()) {
        // Wine's GDI+ makes an empty path of points it does not accept (Bezier points not in threes).
        if (made)
            GdipDeletePath(made);
        target.lastStatus = status != Ok ? status : InvalidParameter;
        return false;
    }
    GdipDeletePath(target.path);
    target.path = made;
    return true;
}
