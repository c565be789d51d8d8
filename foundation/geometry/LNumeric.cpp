#include "foundation/geometry/LNumeric.h"

#include <cfloat>
#include <cmath>

bool FloatsEqual(float a, float b)
{
    const long double difference = static_cast<long double>(a) - static_cast<long double>(b);
    const long double epsilon = FLT_EPSILON;
    return difference >= -epsilon && difference <= epsilon;
}

bool IsNearlyZero(double x)
{
    return x <= DBL_EPSILON;
}

double RoundDouble(double x)
{
    return x >= 0.0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

double RoundFloat(float x)
{
    return RoundDouble(x);
}

float MinFloat(float a, float b)
{
    return a < b ? a : b;
}

float MaxFloat(float a, float b)
{
    return a > b ? a : b;
}

double MaxDouble(double a, double b)
{
    return a > b ? a : b;
}

uint64_t MinUInt64(uint64_t a, uint64_t b)
{
    return a < b ? a : b;
}

int64_t MinInt64(int64_t a, int64_t b)
{
    return a < b ? a : b;
}

int ClampInt(int value, int low, int high)
{
    if (value <= low)
        return low;
    return value < high ? value : high;
}

float ClampFloat(float value, float low, float high)
{
    if (value <= low)
        return low;
    return value < high ? value : high;
}
