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
