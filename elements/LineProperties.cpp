#include "elements/LineProperties.h"

#include <cmath>

namespace {

// The degrees of a radian as the line's turn is measured.
constexpr double kLineDegreesPerRadian = 57.29578;

} // namespace

LineProperties::LineProperties(const LineProperties& other) : EraseMaskList()
{
    EraseMaskList::CopyFrom(other);
    CopyFields(other);
}

LineProperties& LineProperties::operator=(const LineProperties& other)
{
    if (&other != this) {
        EraseMaskList::CopyFrom(other);
        CopyFields(other);
    }
    return *this;
}

void LineProperties::CopyFields(const LineProperties& other)
{
    stroke = other.stroke;
    strokeWidth = other.strokeWidth;
    start = other.start;
    end = other.end;
    dashStyle = other.dashStyle;
    endCap = other.endCap;
    startCap = other.startCap;
}

// Directions are taken as atan2 of the x difference over the y difference.
void LineProperties::SetStartPoint(LPointF point)
{
    const double angle = (std::atan2(end.x - start.x, end.y - start.y) - std::atan2(end.x - point.x, end.y - point.y)) *
                         kLineDegreesPerRadian;
    Rotate(static_cast<float>(angle), end.x, end.y);
    start = point;
}

void LineProperties::SetEndPoint(LPointF point)
{
    const double angle =
            (std::atan2(end.x - start.x, end.y - start.y) - std::atan2(point.x - start.x, point.y - start.y)) *
            kLineDegreesPerRadian;
    Rotate(static_cast<float>(angle), start.x, start.y);
    end = point;
}

void LineProperties::SetPoints(LPointF newStart, LPointF newEnd)
{
    FitToBounds(LRectF{start.x, start.y, end.x, end.y}, LRectF{newStart.x, newStart.y, newEnd.x, newEnd.y}, 0.0f);
    start = newStart;
    end = newEnd;
}
