#include "imaging/ops/SketchCurves.h"

#include <cfloat>
#include <cmath>

void ColourStop::Init(int32_t stopColour, float stopPosition)
{
    colour = stopColour;
    position = stopPosition < 0.0f ? 0.0f : stopPosition > 1.0f ? 1.0f : stopPosition;
}

ResponseCurve::ResponseCurve() : k(NAN), table{}
{}

void ResponseCurve::Update(double newK)
{
    // A NaN cached value compares unequal to every k, so the first update always builds the table.
    if (std::fabs(newK - k) <= DBL_EPSILON)
        return;
    k = newK;
    for (int i = 0; i < 256; ++i) {
        double value = std::floor((1.0 - std::pow(1.0 - i / 256.0, newK)) * 256.0 + 0.5);
        table[i] = uint8_t(value > 255.0 ? 255.0 : value > 0.0 ? value : 0.0); // NaN gives 0
    }
}
