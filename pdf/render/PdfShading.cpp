#include "pdf/render/PdfShading.h"

#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "pdf/PdfStream.h"
#include "pdf/render/PdfContentInterpreter.h"
#include "pdf/render/PdfResources.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSampledStops = 33;

uint8_t ComponentByte(double v)
{
    v = std::min(1.0, std::max(0.0, v));
    return static_cast<uint8_t>(std::ceil(v * 255.0 - 1e-9));
}

// The exponential function of one linear segment (N = 1), or null.
PdfExponentialFunction* LinearExponential(PdfFunction* function)
{
    if (!function || !function->valid || function->type != 2)
        return nullptr;
    auto* exponential = static_cast<PdfExponentialFunction*>(function);
    return exponential->exponent == 1.0 ? exponential : nullptr;
}

LColor ColourOfOutputs(PdfShading& shading, const double* outputs, int count)
{
    uint16_t components[kPdfMaxColorComponents] = {};
    const int n = std::min(count, kPdfMaxColorComponents);
    for (int i = 0; i < n; ++i)
        components[i] = ComponentByte(outputs[i]);
    uint32_t colour = 0;
    if (shading.space && shading.space->ComponentCount() > 0) {
        shading.space->ToRGB(colour, components);
    } else {
        colour = components[0] | uint32_t(components[1]) << 8 | uint32_t(components[2]) << 16;
    }
    return LColor{colour & 0xFFFFFF, 255};
}

} // namespace

bool ReadShading(PdfDictionary& dictionary, PdfShading& out)
{
    out = PdfShading();
    int32_t type = 0;
    if (!dictionary.GetInteger("ShadingType", type) || (type != 2 && type != 3))
        return false;
    PdfPtr<PdfArray> coords = dictionary.GetArrayOrResolve("Coords");
    if (!coords || coords->Count() != (type == 2 ? 4 : 6))
        return false;
    for (int32_t i = 0; i < coords->Count(); ++i)
        if (!coords->NumberAt(i, out.coords[i]))
            return false;
    if (PdfPtr<PdfArray> extend = dictionary.GetArrayOrResolve("Extend")) {
        if (extend->Count() != 2)
            return false;
        extend->BooleanAt(0, out.extend[0]);
        extend->BooleanAt(1, out.extend[1]);
    }
    if (PdfPtr<PdfArray> domain = dictionary.GetArrayOrResolve("Domain")) {
        double d0 = 0, d1 = 1;
        if (domain->Count() == 2 && domain->NumberAt(0, d0) && domain->NumberAt(1, d1)) {
            out.domain[0] = d0;
            out.domain[1] = d1;
        }
    }
    PdfObjectPtr space = dictionary.Get("ColorSpace");
    if (!space)
        space = dictionary.Get("CS");
    out.space = CreateColorSpace(space.Get());
    PdfObjectPtr function = dictionary.Get("Function");
    PdfPtr<PdfArray> list;
    if (PdfReference* reference = AsReference(function.Get()))
        list = reference->ResolveArray();
    else
        list = AsArray(function.Get());
    if (list) {
        for (int32_t i = 0; i < list->Count(); ++i) {
            std::unique_ptr<PdfFunction> one = CreateFunction(list->Peek(i));
            if (!one || !one->valid)
                return false;
            out.functions.push_back(std::move(one));
        }
    } else if (std::unique_ptr<PdfFunction> one = CreateFunction(function.Get())) {
        if (one->valid)
            out.functions.push_back(std::move(one));
    }
    if (out.functions.empty())
        return false;
    out.type = type;
    return true;
}

LColor ShadingColourAt(PdfShading& shading, double t)
{
    double input = shading.domain[0] + t * (shading.domain[1] - shading.domain[0]);
    double outputs[kPdfFunctionMaxPuts] = {};
    int count = 0;
    for (auto& function : shading.functions) {
        double in = input;
        double out[kPdfFunctionMaxPuts] = {};
        function->Evaluate(&in, out);
        for (int i = 0; i < function->outputCount && count < kPdfFunctionMaxPuts; ++i)
            outputs[count++] = out[i];
    }
    return ColourOfOutputs(shading, outputs, count);
}

bool ShadingStops(PdfShading& shading, std::vector<PdfGradientStop>& out)
{
    out.clear();
    if (shading.functions.empty())
        return false;
    PdfFunction* only = shading.functions.size() == 1 ? shading.functions[0].get() : nullptr;
    const double d0 = shading.domain[0];
    const double span = shading.domain[1] - shading.domain[0];
    if (LinearExponential(only)) {
        out.push_back({0.0f, ShadingColourAt(shading, 0.0)});
        out.push_back({1.0f, ShadingColourAt(shading, 1.0)});
        return true;
    }
    if (only && only->valid && only->type == 3 && span != 0) {
        auto* stitching = static_cast<PdfStitchingFunction*>(only);
        bool linear = !stitching->functions.empty();
        for (auto& part : stitching->functions)
            linear = linear && LinearExponential(part.get());
        if (linear) {
            // Each linear piece contributes its two ends: the stops are exact, a jump between pieces
            // included.
            const size_t n = stitching->functions.size();
            for (size_t i = 0; i < n; ++i) {
                const double low = i == 0 ? stitching->domain[0][0] : stitching->bounds[i - 1];
                const double high = i + 1 == n ? stitching->domain[0][1] : stitching->bounds[i];
                PdfFunction& part = *stitching->functions[i];
                for (int end = 0; end < 2; ++end) {
                    double in = stitching->encode[2 * i + end];
                    double outputs[kPdfFunctionMaxPuts] = {};
                    part.Evaluate(&in, outputs);
                    const double position = ((end ? high : low) - d0) / span;
                    const LColor colour = ColourOfOutputs(shading, outputs, part.outputCount);
                    const float p = static_cast<float>(std::min(1.0, std::max(0.0, position)));
                    if (!out.empty() && out.back().position >= p) {
                        if (out.back().colour == colour)
                            continue;
                        out.push_back({std::min(1.0f, out.back().position + 1e-4f), colour});
                    } else {
                        out.push_back({p, colour});
                    }
                }
            }
            return out.size() >= 2;
        }
    }
    for (int k = 0; k < kSampledStops; ++k) {
        const double t = double(k) / (kSampledStops - 1);
        out.push_back({static_cast<float>(t), ShadingColourAt(shading, t)});
    }
    return true;
}

bool ShadingToPaint(PdfShading& shading, LPaint& paint)
{
    std::vector<PdfGradientStop> stops;
    if (shading.type != 2 && shading.type != 3)
        return false;
    if (!ShadingStops(shading, stops) || stops.size() < 2)
        return false;
    paint.InitEmpty();
    paint.extendBefore = shading.extend[0];
    paint.extendAfter = shading.extend[1];
    if (shading.type == 2) {
        paint.kind = LPaint::KindLinear;
        for (int i = 0; i < 4; ++i)
            paint.geometry[i] = static_cast<float>(shading.coords[i]);
    } else {
        paint.kind = LPaint::KindRadial;
        const double r0 = shading.coords[2];
        const double r1 = shading.coords[5];
        const double radius = std::max(r0, r1);
        if (!(radius > 0))
            return false;
        paint.geometry[0] = static_cast<float>(shading.coords[0]);
        paint.geometry[1] = static_cast<float>(shading.coords[1]);
        paint.geometry[2] = paint.geometry[3] = static_cast<float>(radius);
        // Along the radius: t runs from r0 to r1; inside r0 the first colour holds.
        for (PdfGradientStop& stop : stops) {
            const double r = r0 + stop.position * (r1 - r0);
            stop.position = static_cast<float>(std::min(1.0, std::max(0.0, r / radius)));
        }
        if (r1 < r0)
            std::reverse(stops.begin(), stops.end());
        if (stops.front().position > 0)
            stops.insert(stops.begin(), {0.0f, stops.front().colour});
    }
    paint.SetStopCount(static_cast<uint32_t>(stops.size()));
    if (paint.stopCount != stops.size())
        return false;
    for (uint32_t i = 0; i < paint.stopCount; ++i) {
        paint.stopPositions.items[i] = stops[i].position;
        paint.SetStopColor(i, stops[i].colour);
    }
    return true;
}

void PdfPatternColorSpace::SetGraphicsState(const PdfGraphicsState& state)
{
    savedState = std::make_unique<PdfGraphicsState>(state);
    // A pattern held in its own saved state would keep itself alive.
    savedState->fillSource.Reset();
    savedState->strokeSource.Reset();
    savedState->softMask.reset();
}

PdfPatternColorSpace* AsSelectedPattern(PdfColorSpace* source)
{
    auto* pattern = source && source->family == kPdfPattern ? dynamic_cast<PdfPatternColorSpace*>(source) : nullptr;
    return pattern && pattern->patternType > 0 ? pattern : nullptr;
}

PdfPtr<PdfDictionary> GetPatternDictionary(PdfObject* object)
{
    if (PdfReference* reference = AsReference(object)) {
        if (PdfPtr<PdfStream> stream = reference->ResolveStream())
            return stream->dictionary;
        return reference->ResolveDictionary();
    }
    if (PdfStream* stream = AsStream(object))
        return stream->dictionary;
    return AsDictionary(object);
}

namespace {

void ReadPatternCommon(PdfDictionary& dictionary, PdfPatternColorSpace& pattern)
{
    dictionary.GetInteger("PatternType", pattern.patternType);
    double m[6];
    PdfPtr<PdfArray> matrix = dictionary.GetArrayOrResolve("Matrix");
    if (matrix && matrix->Count() == 6) {
        bool ok = true;
        for (int i = 0; i < 6; ++i)
            ok = matrix->NumberAt(i, m[i]) && ok;
        if (ok)
            pattern.matrix = PdfMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    }
}

} // namespace

PdfShadingPattern::PdfShadingPattern(PdfDictionary& pattern, const LMatrix4D& baseMatrix) : base(baseMatrix)
{
    ReadPatternCommon(pattern, *this);
    if (patternType == 2) {
        PdfObjectPtr entry = pattern.Get("Shading");
        if (PdfReference* reference = AsReference(entry.Get())) {
            shading = reference->ResolveDictionary();
            if (!shading)
                if (PdfPtr<PdfStream> stream = reference->ResolveStream())
                    shading = stream->dictionary;
        } else {
            shading = AsDictionary(entry.Get());
        }
    }
}

std::unique_ptr<LPaint> PdfShadingPattern::CreatePaint()
{
    if (patternType != 2 || !shading)
        return nullptr;
    PdfShading read;
    if (!ReadShading(*shading, read))
        return nullptr;
    auto paint = std::make_unique<LPaint>();
    if (!ShadingToPaint(read, *paint))
        return nullptr;
    const LMatrix4D m = PdfMultiply(matrix, base);
    for (int i = 0; i < 16; ++i)
        paint->matrix.m[i] = static_cast<float>(m.m[i]);
    return paint;
}

PdfTilingPattern::PdfTilingPattern(PdfStream& pattern, PdfResources* parent, bool strokes)
        : parentResources(parent), stroke(strokes)
{
    if (!pattern.dictionary)
        return;
    PdfDictionary& dictionary = *pattern.dictionary;
    ReadPatternCommon(dictionary, *this);
    if (patternType != 1)
        return;
    dictionary.GetInteger("PaintType", paintType);
    dictionary.GetInteger("TilingType", tilingType);
    PdfObjectPtr box = dictionary.Get("BBox");
    ReadRect(box.Get(), bbox);
    dictionary.GetNumber("XStep", xStep);
    dictionary.GetNumber("YStep", yStep);
    if (parent) {
        auto own = std::make_unique<PdfResources>(parent->Cache());
        if (own->Read(&dictionary))
            resources = std::move(own);
    }
    if (pattern.decoded.empty() && !pattern.raw.empty() && !pattern.decodeAttempted)
        pattern.Decode();
    content = pattern.decoded;
}

PdfTilingPattern::~PdfTilingPattern() = default;

std::unique_ptr<LPaint> PdfTilingPattern::CreatePaint()
{
    if (patternType != 1)
        return nullptr;
    LImage tile;
    LNullTaskContext quiet;
    if (RenderPatternCell(*this, tile, quiet) != 0 || !tile.IsValid())
        return nullptr;
    auto paint = std::make_unique<LPaint>();
    paint->InitEmpty();
    paint->kind = LPaint::KindImage;
    paint->image.TakeFrom(tile);
    if (!paint->image.IsValid())
        return nullptr;
    // The tile's own scale (its size was rounded to whole pixels), so that tiles repeat exactly one cell
    // apart without drifting across the page.
    const double cellWidth = std::max(bbox.right - bbox.left, std::fabs(xStep));
    const double cellHeight = std::max(bbox.top - bbox.bottom, std::fabs(yStep));
    if (!(cellWidth > 0) || !(cellHeight > 0))
        return nullptr;
    const double sx = paint->image.format.width / cellWidth;
    const double sy = paint->image.format.height / cellHeight;

    // Tile pixels to pattern space: flip the rows, undo the cell's scale, move to the box corner, then
    // the pattern matrix (which already holds the page's base transform).
    LMatrix4D m = PdfMatrix(1, 0, 0, 1, 0, paint->image.format.height);
    m = PdfMultiply(m, PdfMatrix(1 / sx, 0, 0, -1 / sy, 0, 0));
    m = PdfMultiply(m, PdfMatrix(1, 0, 0, 1, bbox.left, bbox.bottom));
    m = PdfMultiply(m, matrix);
    for (int i = 0; i < 16; ++i)
        paint->matrix.m[i] = static_cast<float>(m.m[i]);
    return paint;
}
