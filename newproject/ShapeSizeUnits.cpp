#include "newproject/ShapeSizeUnits.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "newproject/SizeUnits.h"

#include <cwchar>
#include <string>

namespace {

int KnownUnit(int unit)
{
    return unit >= kShapeUnitInches && unit <= kShapeUnitPixels ? unit : kShapeUnitPixels;
}

} // namespace

const wchar_t* ShapeUnitText(int unit)
{
    static const wchar_t* const kTexts[] = {L"in", L"cm", L"mm", L"px"};
    return kTexts[KnownUnit(unit)];
}

double ShapeSizeToPixels(double value, int unit, unsigned resolution)
{
    const double r = resolution;
    switch (KnownUnit(unit)) {
    case kShapeUnitInches:
        return static_cast<double>(static_cast<long long>(RoundDouble(value * r)));
    case kShapeUnitCentimetres:
        return static_cast<double>(static_cast<long long>(RoundDouble(value * kInchesPerCentimetre * r)));
    case kShapeUnitMillimetres:
        return static_cast<double>(static_cast<long long>(RoundDouble(value * kInchesPerMillimetre * r)));
    default:
        return value;
    }
}

double ShapeSizeFromPixels(float pixels, int unit, unsigned resolution)
{
    const double p = RoundFloat(pixels);
    const double r = resolution ? resolution : 72;
    switch (KnownUnit(unit)) {
    case kShapeUnitInches:
        return p / r;
    case kShapeUnitCentimetres:
        return p / r * 2.54;
    case kShapeUnitMillimetres:
        return p / r * 25.4;
    default:
        return p;
    }
}

void FormatShapeSize(float pixels, int unit, unsigned resolution, bool withUnit, wchar_t* out, size_t capacity)
{
    const int n = static_cast<int>(capacity);
    const double value = ShapeSizeFromPixels(pixels, unit, resolution);
    if (KnownUnit(unit) == kShapeUnitPixels) {
        const int whole = static_cast<int>(value);
        if (withUnit)
            FormatToBufferW(out, n, L"%d %s", whole, ShapeUnitText(unit));
        else
            FormatToBufferW(out, n, L"%d", whole);
    } else if (withUnit) {
        FormatToBufferW(out, n, L"%.1f %s", value, ShapeUnitText(unit));
    } else {
        FormatToBufferW(out, n, L"%.1f", value);
    }
}

const wchar_t* ValidateShapeSizeText(const wchar_t* text, int unit, unsigned resolution, float& pixels)
{
    std::wstring number = text ? text : L"";
    const std::wstring unitText = ShapeUnitText(unit);
    for (size_t at = number.find(unitText); at != std::wstring::npos; at = number.find(unitText))
        number.erase(at, unitText.size());
    while (!number.empty() && number.back() <= L' ')
        number.pop_back();
    if (!IsDecimalNumberW(number.c_str()))
        return L"Value should be numeric.";
    const double value = wcstod(number.c_str(), nullptr);
    if (value < 0.0)
        return L"Cannot have a negative value for this field.";
    if (FloatsEqual(static_cast<float>(value), 0.0f))
        return L"Cannot have 0 value for this field.";
    const double whole = ShapeSizeToPixels(value, unit, resolution);
    if (whole < 0.0 || whole > 10000.0)
        return L"Value exceeded the maximum allowed value.";
    pixels = static_cast<float>(whole);
    return nullptr;
}
