#include "imaging/brush/DabGenerator.h"

#include "foundation/memory/LMemory.h"
#include "foundation/system/SharedRandom.h"
#include "imaging/brush/CustomBrushStyle.h"

#include <cmath>

namespace {

LPointF BezierPoint(const LPointF& p0, const LPointF& p1, const LPointF& p2, const LPointF& p3, float t)
{
    const float u = 1.0f - t;
    const float a = u * u * u;
    const float b = 3.0f * u * u * t;
    const float c = 3.0f * u * t * t;
    const float d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

bool NearlyEqual(const LPointF& a, const LPointF& b)
{
    constexpr float kEpsilon = 1.1920929e-7f;
    return std::fabs(a.x - b.x) <= kEpsilon && std::fabs(a.y - b.y) <= kEpsilon;
}

// An upper bound on the dabs of one call, so that no input can make a walk endless.
constexpr int32_t kMaxDabsPerCall = 1 << 20;

} // namespace

float DabGenerator::DabDistance() const
{
    return (brushSize ? *brushSize : 0.0f) * spacingFactor;
}

void DabGenerator::MarkSegment()
{
    if (segmentFlag)
        *segmentFlag = 1;
}

void DabGenerator::AddDab(float x, float y, float weight)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(weight))
        return;
    Dab* dab = static_cast<Dab*>(LMalloc(sizeof(Dab)));
    if (!dab)
        return;
    dab->x = x;
    dab->y = y;
    dab->next = nullptr;
    dab->weight = weight;
    if (tail)
        tail->next = dab;
    else
        head = dab;
    tail = dab;
    m_lastDab = {x, y};
}

void DabGenerator::Clear()
{
    Dab* dab = head;
    while (dab) {
        Dab* next = dab->next;
        LFree(dab);
        dab = next;
    }
    head = nullptr;
    tail = nullptr;
}

int32_t DabGenerator::Count() const
{
    int32_t count = 0;
    for (const Dab* dab = head; dab; dab = dab->next)
        ++count;
    return count;
}

void DabGenerator::Start(float x, float y, float weight)
{
    current = {x + OffsetX(), y + OffsetY()};
    previous = current;
    carriedDistance = 0.0f;
    AddDab(current.x, current.y, weight);
}

void DabGenerator::AddLine(float x, float y, float a, float b)
{
    float d = DabDistance();
    if (style && style->spacingByPressure)
        d *= std::fmax(0.01f, 1.0f - b);
    previous = current;
    current = {x + OffsetX(), y + OffsetY()};
    const float length = PointDistance(previous, current);
    // A zero dab distance would place dabs without end; a zero length has no direction.
    if (!(d > 0.0f) || !std::isfinite(d) || !(length > 0.0f))
        return;
    const float ux = (current.x - previous.x) / length;
    const float uy = (current.y - previous.y) / length;
    const float total = length + carriedDistance;
    const float startX = previous.x - carriedDistance * ux;
    const float startY = previous.y - carriedDistance * uy;
    float last = -1.0f;
    int32_t placed = 0;
    for (float s = d; s <= total && placed < kMaxDabsPerCall; s += d, ++placed) {
        float f = (s - carriedDistance) / length;
        f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
        AddDab(startX + s * ux, startY + s * uy, (1.0f - f) * a + f * b);
        last = s;
    }
    carriedDistance = last < 0.0f ? total : total - last;
    if (placed > 0)
        MarkSegment();
}

void DabGenerator::AddBezier(LPointF p0, LPointF p1, LPointF p2, LPointF p3, float a, float b)
{
    const float ox = OffsetX();
    const float oy = OffsetY();
    p0 = {p0.x + ox, p0.y + oy};
    p1 = {p1.x + ox, p1.y + oy};
    p2 = {p2.x + ox, p2.y + oy};
    p3 = {p3.x + ox, p3.y + oy};
    if (NearlyEqual(p0, p1) && NearlyEqual(p2, p3)) {
        current = p0;
        AddLine(p3.x - ox, p3.y - oy, a, b);
        return;
    }
    const float d = DabDistance();
    previous = current;
    current = p3;
    if (!(d > 0.0f) || !std::isfinite(d))
        return;
    // The smallest parameter step: one that moves the curve no more than a fifteenth of a dab.
    const float tolerance = d * 0.06666667f;
    float t = 0.5f;
    while (t > 1.1754944e-38f) {
        const LPointF q = BezierPoint(p0, p1, p2, p3, t);
        if (std::fabs(q.x - p0.x) <= tolerance && std::fabs(q.y - p0.y) <= tolerance)
            break;
        t *= 0.5f;
    }
    if (t < 1e-6f)
        t = 1e-6f;

    LPointF from = m_lastDab;
    float low = 0.0f;
    int32_t placed = 0;
    while (low < 1.0f && placed < kMaxDabsPerCall) {
        // Grow the step until the curve is at least nearly a dab distance from the previous dab.
        float step = t;
        float high = low + step;
        float h = 0.0f;
        bool found = false;
        while (true) {
            if (high >= 1.0f) {
                high = 1.0f;
                h = PointDistance(BezierPoint(p0, p1, p2, p3, high), from);
                found = h >= d * 0.95f;
                break;
            }
            h = PointDistance(BezierPoint(p0, p1, p2, p3, high), from);
            if (h >= d * 0.95f) {
                found = true;
                break;
            }
            low = high;
            step *= 2.0f;
            high = low + step;
        }
        if (!found)
            break;
        // Narrow down while the candidate lies too far.
        for (int i = 0; i < 64 && h > d * 1.05f && high - low > t; ++i) {
            const float middle = 0.5f * (low + high);
            const float hm = PointDistance(BezierPoint(p0, p1, p2, p3, middle), from);
            if (hm < d * 0.95f) {
                low = middle;
            } else {
                high = middle;
                h = hm;
            }
        }
        const LPointF dab = BezierPoint(p0, p1, p2, p3, high);
        AddDab(dab.x, dab.y, (1.0f - high) * a + high * b);
        from = dab;
        low = high;
        ++placed;
    }
    carriedDistance = PointDistance(from, p3);
    if (placed > 0)
        MarkSegment();
}

void DabGenerator::AddScatter(float x, float y, int32_t count)
{
    const int32_t sizeRange = brushSize && *brushSize >= 1.0f ? static_cast<int32_t>(*brushSize) : 1;
    for (int32_t i = 0; i < count && i < kMaxDabsPerCall; ++i) {
        float dx = 0.0f;
        float dy = 0.0f;
        // A radius of 0 (brush kind 12) scatters nothing: the dab stays on the point.
        if (scatterRadius > 0.0f) {
            dx = static_cast<float>(NextSharedRandom() % sizeRange) / scatterRadius;
            if ((NextSharedRandom() & 1) == 0)
                dx = -dx;
            dy = static_cast<float>(NextSharedRandom() % sizeRange) / scatterRadius;
            if ((NextSharedRandom() & 1) == 0)
                dy = -dy;
        }
        AddDab(x + dx, y + dy, 1.0f);
    }
}
