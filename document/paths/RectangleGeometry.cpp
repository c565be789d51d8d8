#include "document/paths/RectangleGeometry.h"

#include "document/paths/EditablePath.h"
#include "foundation/geometry/LNumeric.h"
#include "graphics/LGdipPath.h"

#include <cmath>
#include <new>

float EffectiveCornerRadius(const LRectF& box, float cornerRadius)
{
    float radius = cornerRadius;
    radius = MinFloat(std::fabs(box.Width()) / 2.0f, radius);
    radius = MinFloat(std::fabs(box.Height()) / 2.0f, radius);
    return radius > 0.0f ? radius : 0.0f;
}

void AddRectangleOutline(LGdipPath& path, const LRectF& box, float cornerRadius)
{
    const float radius = EffectiveCornerRadius(box, cornerRadius);
    if (radius > 0.0f) {
        path.AddRoundedRect(box.left, box.top, box.Width(), box.Height(), radius);
        return;
    }
    path.AddLine(box.left, box.top, box.right, box.top);
    path.AddLine(box.right, box.top, box.right, box.bottom);
    path.AddLine(box.right, box.bottom, box.left, box.bottom);
    path.AddLine(box.left, box.bottom, box.left, box.top);
}

void RotatePathAbout(LGdipPath& path, float degrees, float cx, float cy)
{
    path.Translate(-cx, -cy);
    path.Rotate(degrees);
    path.Translate(cx, cy);
}

namespace {

bool RoundsOnto(LPointF point, const PathPoint* anchor)
{
    return anchor && RoundFloat(point.x) == RoundFloat(anchor->position.x) &&
           RoundFloat(point.y) == RoundFloat(anchor->position.y);
}

} // namespace

EditablePath* EditablePathFromGdipPath(const LGdipPath& path, uint32_t referenceWidth, uint32_t referenceHeight)
{
    auto* result = new (std::nothrow) EditablePath(referenceWidth, referenceHeight);
    if (!result)
        return nullptr;
    for (LGdipPathIterator walk(&path); !walk.AtEnd(); walk.Next()) {
        const LPointF* points = walk.CurrentPoints();
        PathPoint* last = result->Last();
        PathPoint* anchor = nullptr;
        switch (walk.GetSegmentType()) {
        case LGdipPathIterator::TypeStart:
            anchor = PathPoint::NewAt(points[0]);
            break;
        case LGdipPathIterator::TypeLine:
            if (!RoundsOnto(points[0], last))
                anchor = PathPoint::NewAt(points[0]);
            break;
        case LGdipPathIterator::TypeBezier:
            if (last)
                last->outgoing = points[0];
            if (!RoundsOnto(points[2], last))
                anchor = PathPoint::NewWithHandles(points[2], points[1], points[2]);
            break;
        default: // the close step of a figure adds nothing
            break;
        }
        if (anchor)
            result->AddPoint(anchor, false, false);
    }
    return result;
}
