#include "newproject/SizeUnits.h"

#include "foundation/geometry/LNumeric.h"

namespace {

double AtLeastOne(double value)
{
    return value < 1.0 ? 1.0 : value;
}

} // namespace

double PixelsPerCentimetre(double resolution)
{
    return AtLeastOne(RoundDouble(resolution * kInchesPerCentimetre));
}

double PixelsPerMillimetre(double resolution)
{
    return AtLeastOne(RoundDouble(resolution * kInchesPerMillimetre));
}
