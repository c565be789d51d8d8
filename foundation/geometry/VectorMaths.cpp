#include "foundation/geometry/VectorMaths.h"

#include <cmath>

double VertexAngle(LPointF a, LPointF b, LPointF c)
{
    const double l = PointDistance(c, b);
    const double g = PointDistance(c, a);
    const double h = PointDistance(b, a);
    if (l == 0.0 || h == 0.0)
        return 0.0;
    double cosine = (l * l - g * g + h * h) / (2.0 * l * h);
    cosine = cosine > 1.0 ? 1.0 : cosine < -1.0 ? -1.0 : cosine;
    return std::acos(cosine);
}

bool NormaliseVector3(float& x, float& y, float& z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0f)
        return false;
    x /= length;
    y /= length;
    z /= length;
    return true;
}
