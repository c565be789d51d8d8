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

int64_t Gcd64(int64_t a, int64_t b)
{
    while (b != 0) {
        // a % -1 is 0, and computing it for the smallest value would overflow.
        const int64_t remainder = (b == -1 || b == 1) ? 0 : a % b;
        a = b;
        b = remainder;
    }
    return a;
}

namespace {

uint64_t FractionGcd(uint64_t a, uint64_t b)
{
    while (b != 0) {
        const uint64_t remainder = a % b;
        a = b;
        b = remainder;
    }
    return a;
}

} // namespace

bool ApproximateFraction(uint64_t numerator, uint64_t denominator, uint32_t& outNumerator, uint32_t& outDenominator)
{
    if (denominator == 0) {
        outNumerator = 0;
        outDenominator = 1;
        return true;
    }
    const uint64_t divisor = FractionGcd(numerator, denominator);
    numerator /= divisor;
    denominator /= divisor;
    if (numerator <= kFractionLimit && denominator <= kFractionLimit) {
        outNumerator = static_cast<uint32_t>(numerator);
        outDenominator = static_cast<uint32_t>(denominator);
        return true;
    }
    // Convergents h/k of the continued fraction; the two before the first are 1/0 and 0/1.
    uint64_t h = 1, hBefore = 0;
    uint64_t k = 0, kBefore = 1;
    uint64_t bestH = kFractionLimit, bestK = 1;
    uint64_t n = numerator, d = denominator;
    while (d != 0) {
        const uint64_t term = n / d;
        // Past the limits the products may overflow; they are refused before they are formed.
        if ((h != 0 && term > kFractionLimit / h) || (k != 0 && term > kFractionLimit / k))
            break;
        const uint64_t nextH = term * h + hBefore;
        const uint64_t nextK = term * k + kBefore;
        if (nextH > kFractionLimit || nextK > kFractionLimit)
            break;
        hBefore = h;
        h = nextH;
        kBefore = k;
        k = nextK;
        bestH = h;
        bestK = k;
        const uint64_t remainder = n % d;
        n = d;
        d = remainder;
    }
    outNumerator = static_cast<uint32_t>(bestH);
    outDenominator = static_cast<uint32_t>(bestK);
    return false;
}

LFraction DoubleToFraction(double value)
{
    if (std::isnan(value))
        return {0, 0};
    if (std::isinf(value))
        return {value < 0 ? -1 : 1, 0};
    const double magnitude = std::fabs(value);
    const int exponent = static_cast<int>(std::log2(magnitude + 1e-20));
    uint64_t numerator;
    uint64_t denominator;
    if (exponent > 61) {
        // Beyond 2^62 no denominator is left; the fraction saturates.
        numerator = UINT64_MAX;
        denominator = 1;
    } else {
        denominator = uint64_t(1) << (61 - (exponent > 0 ? exponent : 0));
        numerator = static_cast<uint64_t>(magnitude * static_cast<double>(denominator) + 0.5);
    }
    uint32_t outNumerator = 0;
    uint32_t outDenominator = 0;
    ApproximateFraction(numerator, denominator, outNumerator, outDenominator);
    const int32_t signedNumerator = static_cast<int32_t>(outNumerator);
    return {value < 0 ? -signedNumerator : signedNumerator, static_cast<int32_t>(outDenominator)};
}
