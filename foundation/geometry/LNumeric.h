#pragma once
// Float comparison, rounding, min/max and clamping shared by the drawing, layout and image code.
#include <cstdint>

// True when a - b, taken in extended precision, lies within the single-precision epsilon (2^-23).
bool FloatsEqual(float a, float b);
// True when x is not above the double-precision epsilon (2^-52). No absolute value is taken:
// every negative value counts as near zero.
bool IsNearlyZero(double x);

// Nearest whole number, halves away from zero.
double RoundDouble(double x);
double RoundFloat(float x);

// Smaller or larger value; on equality (and when a comparison fails) the second argument.
float MinFloat(float a, float b);
float MaxFloat(float a, float b);
double MaxDouble(double a, double b);
uint64_t MinUInt64(uint64_t a, uint64_t b);
int64_t MinInt64(int64_t a, int64_t b);

// low when value <= low, else the smaller of value and high.
int ClampInt(int value, int low, int high);
float ClampFloat(float value, float low, float high);

// Greatest common divisor by Euclid's remainders; gcd(a, 0) is a. The sign follows the remainders.
int64_t Gcd64(int64_t a, int64_t b);

// The largest numerator and denominator the fractions of the image writers use.
constexpr uint64_t kFractionLimit = 1001000;

// numerator / denominator as a 32-bit fraction: reduced, and exact (true) when both parts are at most
// kFractionLimit; otherwise the last continued-fraction convergent whose parts stay within that limit
// (false); a value above the limit gives kFractionLimit / 1. A denominator of 0 gives 0/1 (true).
bool ApproximateFraction(uint64_t numerator, uint64_t denominator, uint32_t& outNumerator, uint32_t& outDenominator);

struct LFraction {
    int32_t numerator;
    int32_t denominator;
};
// A double as a fraction through ApproximateFraction: NaN gives 0/0, an infinity 1/0 or -1/0. A
// negative value gives the fraction of its magnitude with the numerator negated.
LFraction DoubleToFraction(double value);
