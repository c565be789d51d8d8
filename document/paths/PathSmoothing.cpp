#include "document/paths/PathSmoothing.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "foundation/memory/LMemory.h"

#include <cmath>
#include <vector>

namespace {

// The angle of the slope from a to b; a vertical step counts as a slope of 10000 times its height.
double SlopeAngle(LPointF a, LPointF b)
{
    const double dy = static_cast<double>(a.y) - b.y;
    if (a.x == b.x)
        return std::atan(dy * 10000.0);
    return std::atan(dy / (static_cast<double>(a.x) - b.x));
}

} // namespace

void SimplifyPathPoints(EditablePath& path, float amount)
{
    if (path.GetPointCount() < 4)
        return;
    const double minimum = 3.0 * amount;
    const double maximum = 50.0 * amount;
    const double maxTurn = amount * 1.0471976;
    LPointF kept = path.First()->position;
    uint32_t index = 1;
    PathPoint* cursor = path.First()->Next();
    while (cursor) {
        PathPoint* successor = cursor->Next();
        if (path.GetPointCount() <= 3 || !successor || !successor->Next())
            break;
        const LPointF c = cursor->position;
        const double d = std::hypot(static_cast<double>(kept.x) - c.x, static_cast<double>(kept.y) - c.y);
        const double turn = std::fabs(SlopeAngle(kept, c) - SlopeAngle(c, successor->position));
        if (d < minimum || (d < maximum && turn < maxTurn)) {
            path.RemovePointAt(index); // its pressure sample goes with it
        } else {
            kept = c;
            ++index;
        }
        cursor = successor;
    }
}

bool BuildSmoothSegments(const EditablePath& path, LList& out)
{
    std::vector<LPointF> p;
    for (PathPoint* anchor = path.First(); anchor; anchor = anchor->Next())
        p.push_back(anchor->position);
    if (p.size() < 3)
        return true;
    for (size_t i = 0; i + 2 < p.size(); ++i) {
        double pairs[4][2];
        for (int axis = 0; axis < 2; ++axis) {
            auto at = [&](size_t k) { return axis == 0 ? static_cast<double>(p[k].x) : static_cast<double>(p[k].y); };
            const double p0 = at(i), p1 = at(i + 1);
            const double m0 = i == 0 ? 0.0 : (at(i + 1) - at(i - 1)) / 2.0;
            const double m1 = (at(i + 2) - at(i)) / 2.0;
            pairs[0][axis] = p0;
            pairs[1][axis] = m0;
            pairs[2][axis] = -3.0 * p0 + 3.0 * p1 - 2.0 * m0 - m1;
            pairs[3][axis] = 2.0 * p0 - 2.0 * p1 + m0 + m1;
        }
        auto* segment = static_cast<PowerSegment*>(LMalloc(sizeof(PowerSegment)));
        if (!segment)
            return false;
        segment->InitFromPairs(pairs);
        out.Append(segment);
    }
    return true;
}
