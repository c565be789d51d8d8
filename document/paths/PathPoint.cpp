#include "document/paths/PathPoint.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/memory/LMemory.h"
#include "graphics/LGdipPath.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

void PathPoint::Init()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

void PathPoint::InitAtPoint(LPointF point)
{
    InitWithHandles(point, point, point);
}

void PathPoint::InitWithHandles(LPointF at, LPointF in, LPointF out)
{
    next = nullptr;
    kind = 0;
    position = at;
    incoming = in;
    outgoing = out;
    spare[0] = 0.0f;
    spare[1] = 0.0f;
}

void PathPoint::CopyFrom(const PathPoint& other)
{
    kind = other.kind;
    position = other.position;
    incoming = other.incoming;
    outgoing = other.outgoing;
    spare[0] = other.spare[0];
    spare[1] = other.spare[1];
}

bool PathPoint::Equals(const PathPoint& other) const
{
    return position.Equals(other.position) && incoming.Equals(other.incoming) && outgoing.Equals(other.outgoing) &&
           FloatsEqual(spare[0], other.spare[0]) && FloatsEqual(spare[1], other.spare[1]) && kind == other.kind;
}

void PathPoint::Offset(float dx, float dy)
{
    for (LPointF* p : {&position, &incoming, &outgoing}) {
        p->x += dx;
        p->y += dy;
    }
}

void PathPoint::Scale(float sx, float sy)
{
    for (LPointF* p : {&position, &incoming, &outgoing}) {
        p->x *= sx;
        p->y *= sy;
    }
}

PathPoint* PathPoint::NewAt(LPointF point)
{
    return NewWithHandles(point, point, point);
}

PathPoint* PathPoint::NewWithHandles(LPointF at, LPointF in, LPointF out)
{
    auto* anchor = static_cast<PathPoint*>(LMalloc(sizeof(PathPoint)));
    if (anchor)
        anchor->InitWithHandles(at, in, out);
    return anchor;
}

PathPoint* PathPoint::NewCopy(const PathPoint& other)
{
    auto* anchor = static_cast<PathPoint*>(LMalloc(sizeof(PathPoint)));
    if (anchor) {
        anchor->next = nullptr;
        anchor->CopyFrom(other);
    }
    return anchor;
}

void BezierSegment::Init()
{
    const LPointF zero[4] = {};
    InitFromPoints(zero);
}

void BezierSegment::InitFromPoints(const LPointF points[4])
{
    next = nullptr;
    kind = 1;
    start = points[0];
    control1 = points[1];
    control2 = points[2];
    end = points[3];
}

void BezierSegment::CopyFrom(const BezierSegment& other)
{
    kind = other.kind;
    start = other.start;
    control1 = other.control1;
    control2 = other.control2;
    end = other.end;
}

bool BezierSegment::Equals(const BezierSegment& other) const
{
    return start.Equals(other.start) && control1.Equals(other.control1) && control2.Equals(other.control2) &&
           end.Equals(other.end) && kind == other.kind;
}

bool BezierSegment::EqualsTolerant(const BezierSegment& other) const
{
    const LPointF* a[4] = {&start, &control1, &control2, &end};
    const LPointF* b[4] = {&other.start, &other.control1, &other.control2, &other.end};
    for (int i = 0; i < 4; ++i) {
        if (!FloatsEqual(a[i]->x, b[i]->x) || !FloatsEqual(a[i]->y, b[i]->y))
            return false;
    }
    return kind == other.kind;
}

namespace {

float CubicAt(float p0, float p1, float p2, float p3, float t)
{
    const float s = 1.0f - t;
    return s * s * s * p0 + 3.0f * t * s * s * p1 + 3.0f * t * t * s * p2 + t * t * t * p3;
}

LPointF Lerp(LPointF a, LPointF b, float t)
{
    return LPointF{t * b.x + (1.0f - t) * a.x, t * b.y + (1.0f - t) * a.y};
}

// Adds to box the curve's points at the extrema of one axis that lie in [t0, t1].
void AddAxisExtrema(const BezierSegment& s, float p0, float p1, float p2, float p3, float t0, float t1, LRectF& box)
{
    const float a = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
    const float b = 2.0f * p0 - 4.0f * p1 + 2.0f * p2;
    const float c = p1 - p0;
    if (a == 0.0f) {
        // The derivative is linear: one extremum where it crosses zero.
        if (b != 0.0f && -c / b >= t0 && -c / b <= t1) {
            const LPointF p = s.PointAt(-c / b);
            box.IncludePoint(p.x, p.y);
        }
        return;
    }
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f)
        return;
    const float root = std::sqrt(discriminant);
    for (float t : {(-b + root) / (2.0f * a), (-b - root) / (2.0f * a)}) {
        if (t >= t0 && t <= t1) {
            const LPointF p = s.PointAt(t);
            box.IncludePoint(p.x, p.y);
        }
    }
}

} // namespace

LPointF BezierSegment::PointAt(float t) const
{
    return LPointF{CubicAt(start.x, control1.x, control2.x, end.x, t),
                   CubicAt(start.y, control1.y, control2.y, end.y, t)};
}

void BezierSegment::SplitAt(float t, LPointF out[8]) const
{
    const LPointF q0 = Lerp(start, control1, t);
    const LPointF q1 = Lerp(control1, control2, t);
    const LPointF q2 = Lerp(control2, end, t);
    const LPointF r0 = Lerp(q0, q1, t);
    const LPointF r1 = Lerp(q1, q2, t);
    const LPointF s = Lerp(r0, r1, t);
    out[0] = start;
    out[1] = q0;
    out[2] = r0;
    out[3] = s;
    out[4] = s;
    out[5] = r1;
    out[6] = q2;
    out[7] = end;
}

LRectF BezierSegment::GetIntervalBounds(float t0, float t1, bool& monotone) const
{
    const LPointF a = PointAt(t0);
    const LPointF b = PointAt(t1);
    const LRectF chord{MinFloat(a.x, b.x), MinFloat(a.y, b.y), MaxFloat(a.x, b.x), MaxFloat(a.y, b.y)};
    if (monotone)
        return chord;
    LRectF box = chord;
    AddAxisExtrema(*this, start.x, control1.x, control2.x, end.x, t0, t1, box);
    AddAxisExtrema(*this, start.y, control1.y, control2.y, end.y, t0, t1, box);
    if (box.Equals(chord))
        monotone = true;
    return box;
}

BezierSegment* BezierSegment::NewCopy(const BezierSegment& other)
{
    auto* segment = static_cast<BezierSegment*>(LMalloc(sizeof(BezierSegment)));
    if (segment) {
        segment->next = nullptr;
        segment->CopyFrom(other);
    }
    return segment;
}

bool BezierPath::FillGdipPath(LGdipPath& path, const BezierSegment* first)
{
    path.Reset();
    for (const BezierSegment* s = first; s; s = s->Next()) {
        if (s->kind == 0)
            path.StartFigure();
        else
            path.AddBezier(s->start, s->control1, s->control2, s->end);
    }
    return path.PointCount() > 0;
}

PressureSamples::PressureSamples(int32_t deviceMaximum, uint32_t sampleCount, const int32_t* sampleValues)
        : maximum(deviceMaximum)
{
    if (sampleCount == 0 || !sampleValues)
        return;
    values = static_cast<int32_t*>(LMalloc(static_cast<size_t>(sampleCount) * sizeof(int32_t)));
    if (!values)
        return;
    std::memcpy(values, sampleValues, static_cast<size_t>(sampleCount) * sizeof(int32_t));
    count = sampleCount;
}

PressureSamples::~PressureSamples()
{
    LFree(values);
}

PressureSamples* PressureSamples::NewCopy(const PressureSamples& other)
{
    return new PressureSamples(other.maximum, other.count, other.values);
}

void PowerSegment::InitFromPairs(const double pairs[4][2])
{
    next = nullptr;
    xa = pairs[0][0];
    xb = pairs[1][0];
    xc = pairs[2][0];
    xd = pairs[3][0];
    ya = pairs[0][1];
    yb = pairs[1][1];
    yc = pairs[2][1];
    yd = pairs[3][1];
}

void TracedContour::Init(int32_t width, int32_t height)
{
    next = nullptr;
    anchors.head = nullptr;
    anchors.tail = nullptr;
    referenceWidth = width;
    referenceHeight = height;
    resetColors = 0;
    sumRed = sumGreen = sumBlue = 0;
    sumAlpha = 0.0f;
    pixelCount = 0;
}

bool TracedContour::AddPoint(int32_t x, int32_t y)
{
    PathPoint* anchor = PathPoint::NewAt(LPointF{static_cast<float>(x), static_cast<float>(y)});
    if (!anchor)
        return false;
    anchors.Append(anchor);
    return true;
}

void TracedContour::AddColor(uint32_t color)
{
    if (resetColors) {
        resetColors = 0;
        sumRed = sumGreen = sumBlue = 0;
        sumAlpha = 0.0f;
        pixelCount = 0;
    }
    sumRed += (color >> 16) & 0xFF;
    sumGreen += (color >> 8) & 0xFF;
    sumBlue += color & 0xFF;
    sumAlpha += static_cast<float>(color >> 24);
    ++pixelCount;
}
