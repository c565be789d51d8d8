#include "newproject/NewImageUnits.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/text/LFormat.h"
#include "newproject/SizeUnits.h"

#include <cwchar>

NewImageUnitView ViewNewImageUnit(int unit, uint32_t width, uint32_t height, uint32_t p)
{
    NewImageUnitView view = {0,
                             1.0,
                             1.0,
                             static_cast<double>(width),
                             static_cast<double>(height),
                             static_cast<double>(p),
                             L"Pixels per Inch:",
                             L"%lu"};
    switch (unit) {
    case kNewImageInches:
        view = {3, 0.125, static_cast<double>(p), 0, 0, static_cast<double>(p), L"Pixels per Inch:", L"%.3f"};
        break;
    case kNewImageCentimeters: {
        const double c = PixelsPerCentimetre(p);
        view = {2, 0.1, c, 0, 0, c, L"Pixels per Centimeter:", L"%.2f"};
        break;
    }
    case kNewImageMillimeters: {
        const double m = PixelsPerMillimetre(p);
        view = {1, 0.5, m, 0, 0, m, L"Pixels per Millimeter:", L"%.1f"};
        break;
    }
    default:
        return view;
    }
    if (view.factor <= 0.0)
        view.factor = 1.0;
    view.width = width / view.factor;
    view.height = height / view.factor;
    return view;
}

NewImagePixels NewImagePixelSize(int unit, double r, double w, double h, bool finalRound)
{
    auto whole = [](double value) { return value <= 0.0 ? 0u : static_cast<uint32_t>(RoundDouble(value)); };
    NewImagePixels result = {};
    switch (unit) {
    case kNewImageInches:
    case kNewImageCentimeters:
    case kNewImageMillimeters: {
        result.width = whole(r * w);
        result.height = whole(r * h);
        if (unit == kNewImageInches) {
            result.resolution = whole(r);
        } else {
            const double perInch = r * (unit == kNewImageCentimeters ? 2.54 : 25.4);
            result.resolution =
                    finalRound ? static_cast<uint32_t>(RoundFloat(static_cast<float>(perInch))) : whole(perInch);
        }
        break;
    }
    default:
        result = {whole(w), whole(h), whole(r)};
        break;
    }
    return result;
}

void FormatNewImageRange(int unit, double minimum, double maximum, wchar_t* out, size_t capacity)
{
    const int n = static_cast<int>(capacity);
    switch (unit) {
    case kNewImageInches:
        FormatToBufferW(out, n, L"%.3f - %.3f inches", minimum, maximum);
        break;
    case kNewImageCentimeters:
        FormatToBufferW(out, n, L"%.2f - %.2f cm.", minimum, maximum);
        break;
    case kNewImageMillimeters:
        FormatToBufferW(out, n, L"%.1f - %.1f mm.", minimum, maximum);
        break;
    default:
        FormatToBufferW(out, n, L"%d - %d pixels", static_cast<int>(minimum), static_cast<int>(maximum));
        break;
    }
}

void FormatNewImageValue(int unit, double value, wchar_t* out, size_t capacity)
{
    const int n = static_cast<int>(capacity);
    switch (unit) {
    case kNewImageInches:
        FormatToBufferW(out, n, L"%.3f", value);
        break;
    case kNewImageCentimeters:
        FormatToBufferW(out, n, L"%.2f", value);
        break;
    case kNewImageMillimeters:
        FormatToBufferW(out, n, L"%.1f", value);
        break;
    default:
        FormatToBufferW(out, n, L"%d", static_cast<int>(value));
        break;
    }
}

void TrimTrailingZeros(wchar_t* text)
{
    if (!text || !wcschr(text, L'.'))
        return;
    size_t length = wcslen(text);
    while (length > 0 && text[length - 1] == L'0')
        text[--length] = 0;
    if (length > 0 && text[length - 1] == L'.')
        text[--length] = 0;
}
