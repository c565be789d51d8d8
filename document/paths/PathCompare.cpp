#include "document/paths/PathCompare.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The float whose bit pattern is that of value plus one, minus value.
float NeighbourStep(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    ++bits;
    float neighbour;
    std::memcpy(&neighbour, &bits, sizeof(neighbour));
    return neighbour - value;
}

// 10^-n with 10^n computed by repeated squaring in floats.
float TenToMinus(int n)
{
    float power = 1.0f;
    float base = 10.0f;
    for (unsigned e = n > 0 ? static_cast<unsigned>(n) : 0u; e; e >>= 1) {
        if (e & 1)
            power *= base;
        base *= base;
    }
    return 1.0f / power;
}

} // namespace

bool FloatsNearUlp(float a, float b)
{
    const float da = NeighbourStep(a);
    const float db = NeighbourStep(b);
    const float tolerance = std::fabs(da > db ? da : db);
    const float difference = a - b;
    return -tolerance <= difference && difference <= tolerance;
}

bool PointsNearUlp(LPointF p, LPointF q)
{
    return FloatsNearUlp(p.x, q.x) && FloatsNearUlp(p.y, q.y);
}

bool PointInBoxUlp(float left, float top, float right, float bottom, float x, float y)
{
    return (FloatsNearUlp(x, left) || x > left) && (FloatsNearUlp(x, right) || x < right) &&
           (FloatsNearUlp(y, top) || y > top) && (FloatsNearUlp(y, bottom) || y < bottom);
}

bool PointsNear(int n, LPointF p, LPointF q)
{
    const float tolerance = TenToMinus(n);
    return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance;
}

bool FloatsNearThousandth(float a, float b)
{
    return std::fabs(a - b) <= TenToMinus(3);
}
