#include "elements/EllipseProperties.h"

#include "document/paths/RectangleGeometry.h"
#include "foundation/geometry/LNumeric.h"
#include "graphics/LGdipPath.h"

LRectF EllipseOutlineBounds(float angle, float left, float top, float right, float bottom)
{
    LGdipPath path;
    const float cx = (left + right) / 2.0f, cy = (top + bottom) / 2.0f;
    path.AddEllipse(cx, cy, (right - left) / 2.0f, (bottom - top) / 2.0f);
    if (!FloatsEqual(angle, 0.0f))
        RotatePathAbout(path, angle, cx, cy);
    LRectF out{};
    path.GetBoundsRect(out);
    return out;
}
