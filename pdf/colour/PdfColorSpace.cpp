#include "pdf/colour/PdfColorSpace.h"

#include "codecs/libraries/LcmsTransform.h"
#include "foundation/memory/LBuffer.h"
#include "pdf/PdfStream.h"

#include <cmath>
#include <cstring>

namespace {

// Little CMS's pixel formats of 8-bit gray and CMYK (RGB is kLcmsRgb8).
constexpr uint32_t kLcmsGray8 = 196617;
constexpr uint32_t kLcmsCmyk8 = 393249;

// The corners of the CMYK cube, indexed by the bits C M Y K (C the highest), as red, green, blue.
const double kCmykCorners[16][3] = {{1, 1, 1},
                                    {0.1373, 0.1216, 0.1255},
                                    {1, 0.9490, 0},
                                    {0.1098, 0.1020, 0},
                                    {0.9255, 0, 0.5490},
                                    {0.1412, 0, 0},
                                    {0.9294, 0.1098, 0.1412},
                                    {0.1333, 0, 0},
                                    {0, 0.6784, 0.9373},
                                    {0, 0.0588, 0.1412},
                                    {0, 0.6510, 0.3137},
                                    {0, 0.0745, 0},
                                    {0.1804, 0.1922, 0.5725},
                                    {0, 0, 0.0078},
                                    {0.2118, 0.2119, 0.2235},
                                    {0, 0, 0}};

const double kBradford[9] = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
const double kBradfordInverse[9] = {0.9869929, -0.1470543, 0.1599627, 0.4323053, 0.5183603,
                                    0.0492912, -0.0085287, 0.0400428, 0.9684867};
const double kXyzToSrgb[9] = {3.2404542, -1.5371385, -0.4985314, -0.969266, 1.8760108,
                              0.041556,  0.0556434,  -0.2040259, 1.0572252};
const double kD50ToRgb[9] = {1.9624274, -0.6105343, -0.3413404, -0.9787684, 1.9161415,
                             0.033454,  0.0286869,  -0.1406752, 1.3487655};
const double kD65ToRgb[9] = {2.041369, -0.5649464, -0.3446944, -0.969266, 1.8760108,
                             0.041556, 0.0134474,  -0.1183897, 1.0154096};

void MultiplyRows(const double* m, double* v)
{
    const double x = v[0], y = v[1], z = v[2];
    for (int i = 0; i < 3; ++i)
        v[i] = m[3 * i] * x + m[3 * i + 1] * y + m[3 * i + 2] * z;
}

uint8_t EncodeSrgb(double v)
{
    v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    if (!(v >= 0))
        v = 0;
    if (v > 1)
        v = 1;
    return static_cast<uint8_t>(v * 255);
}

uint32_t PackRgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return red | green << 8 | blue << 16;
}

double LabInverse(double x)
{
    if (x < 0)
        return -LabInverse(-x);
    if (x > 80)
        return std::pow((x + 16) / 116, 3);
    return x * std::pow(6.0 / 29.0, 3) / 8;
}

bool ReadNumberArray(PdfDictionary& dictionary, const char* key, double* out, int32_t count)
{
    PdfPtr<PdfArray> array = dictionary.GetArrayOrResolve(key);
    if (!array || array->Count() != count)
        return false;
    double values[9];
    for (int32_t i = 0; i < count; ++i)
        if (!array->NumberAt(i, values[i]))
            return false;
    std::memcpy(out, values, sizeof(double) * size_t(count));
    return true;
}

// The dictionary of element 1 (resolved) of a CIE space array.
PdfPtr<PdfDictionary> ElementDictionary(PdfArray& array, int32_t index)
{
    PdfObject* item = array.Peek(index);
    if (PdfDictionary* dictionary = AsDictionary(item))
        return dictionary;
    if (PdfReference* reference = AsReference(item)) {
        PdfPtr<PdfDictionary> resolved = reference->ResolveDictionary();
        if (resolved && resolved->valid)
            return resolved;
    }
    return nullptr;
}

PdfPtr<PdfColorSpace> CreateCie(int family, PdfArray& array)
{
    PdfPtr<PdfCieColorSpace> space(new PdfCieColorSpace(family));
    if (PdfPtr<PdfDictionary> dictionary = ElementDictionary(array, 1)) {
        ReadNumberArray(*dictionary, "WhitePoint", space->whitePoint, 3);
        ReadNumberArray(*dictionary, "BlackPoint", space->blackPoint, 3);
        if (family == kPdfCalGray) {
            dictionary->GetNumber("Gamma", space->gamma[0]);
        } else {
            ReadNumberArray(*dictionary, "Gamma", space->gamma, 3);
            ReadNumberArray(*dictionary, "Matrix", space->matrix, 9);
            if (family == kPdfLab)
                ReadNumberArray(*dictionary, "Range", space->labRange, 4);
        }
    }
    return PdfPtr<PdfColorSpace>(space.Get());
}

PdfPtr<PdfColorSpace> CreateIcc(PdfArray& array)
{
    PdfPtr<PdfIccColorSpace> space(new PdfIccColorSpace());
    PdfPtr<PdfStream> stream;
    if (PdfReference* reference = AsReference(array.Peek(1)))
        stream = reference->ResolveStream();
    else
        stream = AsStream(array.Peek(1));
    PdfDictionary* dictionary = stream && stream->dictionary ? stream->dictionary.Get() : nullptr;
    int32_t n = 0;
    if (dictionary)
        dictionary->GetInteger("N", n);
    space->n = n == 3 || n == 4 ? n : 1;
    if (dictionary && dictionary->Get("Alternate"))
        space->alternate = CreateColorSpace(dictionary->Get("Alternate").Get());
    if (space->alternate && space->alternate->ComponentCount() != space->n)
        space->alternate.Reset();
    if (!space->alternate)
        space->alternate = new PdfColorSpace(space->n == 1   ? kPdfDeviceGray
                                             : space->n == 3 ? kPdfDeviceRGB
                                                             : kPdfDeviceCMYK);
    double range[8];
    if (dictionary && ReadNumberArray(*dictionary, "Range", range, 2 * space->n))
        for (int i = 0; i < space->n; ++i) {
            space->rangePairs[i][0] = range[2 * i];
            space->rangePairs[i][1] = range[2 * i + 1];
        }
    if (stream && stream->valid && !stream->decoded.empty()) {
        space->profile = stream->decoded;
        LBuffer srgb;
        if (LoadSrgbProfile(srgb)) {
            auto transform = std::make_unique<LcmsTransform>();
            const uint32_t format = space->n == 1 ? kLcmsGray8 : space->n == 3 ? kLcmsRgb8 : kLcmsCmyk8;
            if (space->profile.size() <= 0xFFFFFFFFu &&
                transform->Create(space->profile.data(), uint32_t(space->profile.size()), format, srgb.data,
                                  srgb.size) &&
                transform->ready)
                space->transform = std::move(transform);
        }
    }
    return PdfPtr<PdfColorSpace>(space.Get());
}

PdfPtr<PdfColorSpace> CreateIndexed(PdfArray& array)
{
    if (array.Count() != 4)
        return nullptr;
    PdfPtr<PdfIndexedColorSpace> space(new PdfIndexedColorSpace());
    space->base = CreateColorSpace(array.Peek(1));
    int32_t hival = -1;
    if (!array.IntegerAt(2, hival) || hival < 0 || hival > 255)
        return PdfPtr<PdfColorSpace>(space.Get()); // no lookup table: every colour black
    space->hival = hival;
    if (!space->base || space->base->ComponentCount() < 1 || space->base->family == kPdfIndexed ||
        space->base->family == kPdfPattern)
        return PdfPtr<PdfColorSpace>(space.Get());
    const size_t size = size_t(hival + 1) * size_t(space->base->ComponentCount());
    space->lookup.assign(size, '\0');
    PdfObjectPtr table = array.At(3);
    PdfPtr<PdfStream> stream;
    PdfPtr<PdfString> text;
    if (PdfReference* reference = AsReference(table.Get())) {
        stream = reference->ResolveStream();
        if (!stream || !stream->valid)
            text = reference->ResolveText();
    } else if (AsStream(table.Get())) {
        stream = AsStream(table.Get());
    } else {
        text = AsString(table.Get());
    }
    if (stream && stream->valid)
        std::memcpy(&space->lookup[0], stream->decoded.data(), std::min(size, stream->decoded.size()));
    else if (text && text->Bytes().size() >= size)
        std::memcpy(&space->lookup[0], text->Bytes().data(), size);
    return PdfPtr<PdfColorSpace>(space.Get());
}

PdfPtr<PdfColorSpace> CreateTint(int family, PdfArray& array)
{
    PdfPtr<PdfTintColorSpace> space(new PdfTintColorSpace(family));
    if (array.Count() <= 3) {
        if (family == kPdfSeparation)
            return nullptr;
        space->errorText.Assign(L"Invalid DeviceN color space");
        space->n = 0;
        return PdfPtr<PdfColorSpace>(space.Get());
    }
    if (family == kPdfSeparation) {
        if (PdfString* name = AsName(array.Peek(1)))
            space->colorant = name->Bytes().substr(0, 127);
    } else {
        PdfPtr<PdfArray> names = AsArray(array.Peek(1));
        if (PdfReference* reference = AsReference(array.Peek(1)))
            names = reference->ResolveArray();
        bool allNames = names && names->Count() >= 1 && names->Count() <= kPdfMaxColorComponents;
        for (int32_t i = 0; allNames && i < names->Count(); ++i)
            allNames = AsName(names->Peek(i)) != nullptr;
        if (!allNames) {
            space->errorText.Assign(L"Invalid DeviceN color space");
            space->n = 0;
            return PdfPtr<PdfColorSpace>(space.Get());
        }
        space->n = names->Count();
    }
    space->alternate = CreateColorSpace(array.Peek(2));
    space->tint = CreateFunction(array.Peek(3));
    // A transform whose arity does not match the space is of no use.
    if (space->tint && (space->tint->inputCount != space->ComponentCount() || !space->alternate ||
                        space->tint->outputCount < space->alternate->ComponentCount()))
        space->tint.reset();
    return PdfPtr<PdfColorSpace>(space.Get());
}

} // namespace

void PdfColorSpace::ToRGB(uint32_t& colour, const uint16_t* c)
{
    switch (family) {
    case kPdfDeviceGray:
        colour = PackRgb(c[0] & 255, c[0] & 255, c[0] & 255);
        return;
    case kPdfDeviceRGB:
        colour = PackRgb(c[0] & 255, c[1] & 255, c[2] & 255);
        return;
    case kPdfDeviceCMYK: {
        double ink[4];
        for (int i = 0; i < 4; ++i)
            ink[i] = (c[i] & 255) / 255.0;
        double rgb[3] = {0, 0, 0};
        for (int corner = 0; corner < 16; ++corner) {
            double weight = 1;
            for (int i = 0; i < 4; ++i)
                weight *= (corner >> (3 - i)) & 1 ? ink[i] : 1 - ink[i];
            if (weight == 0)
                continue;
            for (int k = 0; k < 3; ++k)
                rgb[k] += weight * kCmykCorners[corner][k];
        }
        uint32_t out[3];
        for (int k = 0; k < 3; ++k)
            out[k] = uint32_t((rgb[k] < 0 ? 0 : rgb[k] > 1 ? 1 : rgb[k]) * 255);
        colour = PackRgb(out[0], out[1], out[2]);
        return;
    }
    default:
        colour = 0;
        return;
    }
}

int PdfColorSpace::ComponentCount() const
{
    switch (family) {
    case kPdfDeviceGray:
    case kPdfCalGray:
    case kPdfIndexed:
    case kPdfSeparation:
        return 1;
    case kPdfDeviceCMYK:
        return 4;
    case kPdfPattern:
        return -1;
    default:
        return 3;
    }
}

void PdfColorSpace::GetDefaultDecode(double* lows, double* widths, int) const
{
    for (int i = 0; i < ComponentCount() && i < kPdfMaxColorComponents; ++i) {
        lows[i] = 0;
        widths[i] = 1;
    }
}

void PdfCieColorSpace::ToRGB(uint32_t& colour, const uint16_t* c)
{
    if (family == kPdfCalGray) {
        colour = PackRgb(c[0] & 255, c[0] & 255, c[0] & 255);
        return;
    }
    double v[3];
    if (family == kPdfLab) {
        // Bytes over L 0..100 and the a, b Range.
        const double l = (c[0] & 255) / 255.0 * 100;
        const double a = labRange[0] + (c[1] & 255) / 255.0 * (labRange[1] - labRange[0]);
        const double b = labRange[2] + (c[2] & 255) / 255.0 * (labRange[3] - labRange[2]);
        const double* rows = nullptr;
        if (std::fabs(whitePoint[0] - 0.96422) <= 0.009 && std::fabs(whitePoint[2] - 0.82521) <= 0.009)
            rows = kD50ToRgb;
        else if (std::fabs(whitePoint[0] - 0.95047) <= 0.009 && std::fabs(whitePoint[2] - 1.08883) <= 0.009)
            rows = kD65ToRgb;
        if (!rows) {
            colour = 0;
            return;
        }
        auto f = [](double t) { return t >= 6.0 / 29.0 ? t * t * t : (t - 4.0 / 29.0) * 108.0 / 841.0; };
        const double g = (l + 16) / 116;
        v[0] = f(g + a / 500) * whitePoint[0];
        v[1] = f(g) * whitePoint[1];
        v[2] = f(g - b / 200) * whitePoint[2];
        MultiplyRows(rows, v);
    } else {
        double abc[3];
        for (int i = 0; i < 3; ++i)
            abc[i] = std::pow((c[i] & 255) / 255.0, gamma[i]);
        for (int i = 0; i < 3; ++i)
            v[i] = abc[0] * matrix[i] + abc[1] * matrix[3 + i] + abc[2] * matrix[6 + i];
        MultiplyRows(kBradford, v);
        for (int i = 0; i < 3; ++i)
            v[i] = whitePoint[i] != 0 ? v[i] / whitePoint[i] : 0;
        MultiplyRows(kBradfordInverse, v);
        for (int i = 0; i < 3; ++i) {
            const double t = LabInverse(blackPoint[i]);
            if (t != 1) {
                const double s = 1 / (1 - t);
                v[i] = v[i] * s + (1 - s);
            }
        }
        MultiplyRows(kBradford, v);
        v[0] *= 0.95047;
        v[2] *= 1.08883;
        MultiplyRows(kBradfordInverse, v);
        MultiplyRows(kXyzToSrgb, v);
    }
    colour = PackRgb(EncodeSrgb(v[0]), EncodeSrgb(v[1]), EncodeSrgb(v[2]));
}

PdfIccColorSpace::PdfIccColorSpace() : PdfColorSpace(kPdfICCBased)
{}

PdfIccColorSpace::~PdfIccColorSpace() = default;

void PdfIccColorSpace::ToRGB(uint32_t& colour, const uint16_t* c)
{
    if (transform) {
        uint8_t in[4] = {};
        uint8_t out[3] = {};
        for (int i = 0; i < n; ++i)
            in[i] = static_cast<uint8_t>(c[i]);
        transform->Transform(in, out, 1);
        colour = PackRgb(out[0], out[1], out[2]);
    } else if (alternate) {
        alternate->ToRGB(colour, c);
    } else {
        colour = 0;
    }
}

void PdfIccColorSpace::GetDefaultDecode(double* lows, double* widths, int maxValue) const
{
    if (alternate) {
        alternate->GetDefaultDecode(lows, widths, maxValue);
        return;
    }
    for (int i = 0; i < n; ++i) {
        lows[i] = rangePairs[i][0];
        widths[i] = rangePairs[i][1] - rangePairs[i][0];
    }
}

void PdfIndexedColorSpace::ToRGB(uint32_t& colour, const uint16_t* c)
{
    colour = 0;
    if (!base || lookup.empty())
        return;
    const int count = base->ComponentCount();
    const int index = c[0] > hival ? hival : c[0];
    uint16_t entries[kPdfMaxColorComponents] = {};
    for (int i = 0; i < count && i < kPdfMaxColorComponents; ++i)
        entries[i] = static_cast<uint8_t>(lookup[size_t(index) * size_t(count) + size_t(i)]);
    base->ToRGB(colour, entries);
}

void PdfIndexedColorSpace::GetDefaultDecode(double* lows, double* widths, int maxValue) const
{
    lows[0] = 0;
    widths[0] = maxValue;
}

void PdfTintColorSpace::ToRGB(uint32_t& colour, const uint16_t* c)
{
    const int count = ComponentCount();
    if (family == kPdfDeviceN && cacheValid &&
        std::memcmp(cachedComponents, c, sizeof(uint16_t) * size_t(count)) == 0) {
        colour = cachedColour;
        return;
    }
    colour = 0;
    if (alternate && tint && count > 0) {
        double inputs[kPdfFunctionMaxPuts];
        double outputs[kPdfFunctionMaxPuts] = {};
        for (int i = 0; i < count; ++i)
            inputs[i] = (c[i] & 255) / 255.0;
        tint->Evaluate(inputs, outputs);
        ++evaluations;
        uint16_t alternateComponents[kPdfMaxColorComponents] = {};
        for (int i = 0; i < alternate->ComponentCount() && i < kPdfMaxColorComponents; ++i) {
            const double v = outputs[i] * 255;
            alternateComponents[i] = static_cast<uint16_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
        alternate->ToRGB(colour, alternateComponents);
    }
    if (family == kPdfDeviceN && count > 0) {
        std::memcpy(cachedComponents, c, sizeof(uint16_t) * size_t(count));
        cachedColour = colour;
        cacheValid = true;
    }
}

bool IsDeviceColorSpaceName(const char* name)
{
    for (const char* known : {"DeviceGray", "G", "DeviceRGB", "RGB", "DeviceCMYK", "CMYK", "Pattern"})
        if (std::strcmp(name, known) == 0)
            return true;
    return false;
}

PdfPtr<PdfColorSpace> CreateColorSpace(PdfObject* object)
{
    // Spaces nest (Indexed over ICCBased over ...): a chain deeper than this is refused.
    static thread_local int depth = 0;
    if (!object || depth > 8)
        return nullptr;
    struct DepthGuard {
        DepthGuard() { ++depth; }
        ~DepthGuard() { --depth; }
    } guard;
    PdfObjectPtr resolved = object;
    if (PdfReference* reference = AsReference(object)) {
        PdfPtr<PdfArray> array = reference->ResolveArray();
        if (array && array->valid)
            resolved = array;
        else
            resolved = reference->ResolveText();
    }
    if (!resolved)
        return nullptr;
    PdfArray* array = AsArray(resolved.Get());
    std::string name;
    if (PdfString* text = AsString(resolved.Get()))
        name = text->Bytes().substr(0, resolved->Kind() == kPdfName ? 127 : 259);
    else if (array && AsName(array->Peek(0)))
        name = AsName(array->Peek(0))->Bytes().substr(0, 127);
    else
        return nullptr;
    if (name == "DeviceGray" || name == "G")
        return new PdfColorSpace(kPdfDeviceGray);
    if (name == "DeviceRGB" || name == "RGB")
        return new PdfColorSpace(kPdfDeviceRGB);
    if (name == "DeviceCMYK" || name == "CMYK")
        return new PdfColorSpace(kPdfDeviceCMYK);
    if (name == "Pattern")
        return new PdfColorSpace(kPdfPattern);
    if (!array)
        return nullptr;
    if (name == "CalGray")
        return CreateCie(kPdfCalGray, *array);
    if (name == "CalRGB")
        return CreateCie(kPdfCalRGB, *array);
    if (name == "Lab")
        return CreateCie(kPdfLab, *array);
    if (name == "ICCBased")
        return CreateIcc(*array);
    if (name == "Indexed" || name == "I")
        return CreateIndexed(*array);
    if (name == "Separation")
        return CreateTint(kPdfSeparation, *array);
    if (name == "DeviceN")
        return CreateTint(kPdfDeviceN, *array);
    return nullptr;
}
