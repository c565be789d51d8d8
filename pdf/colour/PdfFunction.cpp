#include "pdf/colour/PdfFunction.h"

#include "pdf/PdfStream.h"

#include <cmath>

namespace {

// Stitching functions nest at most this deep (a function may name itself through a reference).
constexpr int kMaxFunctionDepth = 16;

bool ReadNumberPairs(PdfArray& array, double (*pairs)[2], int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (!array.NumberAt(2 * i, pairs[i][0]) || !array.NumberAt(2 * i + 1, pairs[i][1]) || pairs[i][0] > pairs[i][1])
            return false;
    }
    return true;
}

bool ReadNumbers(PdfArray& array, double* out, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (!array.NumberAt(i, out[i]))
            return false;
    return true;
}

std::unique_ptr<PdfFunction> CreateFunctionAt(PdfObject* object, int depth)
{
    if (!object || depth > kMaxFunctionDepth)
        return nullptr;
    PdfPtr<PdfStream> streamKeep;
    PdfPtr<PdfDictionary> dictionaryKeep;
    PdfStream* stream = AsStream(object);
    PdfDictionary* dictionary = AsDictionary(object);
    if (PdfReference* reference = AsReference(object)) {
        streamKeep = reference->ResolveStream();
        if (streamKeep && streamKeep->dictionary) {
            stream = streamKeep.Get();
        } else {
            dictionaryKeep = reference->ResolveDictionary();
            dictionary = dictionaryKeep && dictionaryKeep->valid ? dictionaryKeep.Get() : nullptr;
        }
    }
    if (stream)
        dictionary = stream->dictionary.Get();
    if (!dictionary)
        return nullptr;
    int32_t type = -1;
    if (!dictionary->GetInteger("FunctionType", type))
        return nullptr;
    switch (type) {
    case 0: {
        if (!stream)
            return nullptr;
        auto function = std::make_unique<PdfSampledFunction>();
        function->valid = function->Read(*dictionary, stream->decoded);
        return function;
    }
    case 2: {
        if (stream)
            return nullptr;
        auto function = std::make_unique<PdfExponentialFunction>();
        function->valid = function->Read(*dictionary);
        return function;
    }
    case 3: {
        if (stream)
            return nullptr;
        auto function = std::make_unique<PdfStitchingFunction>();
        function->valid = function->Read(*dictionary, depth);
        return function;
    }
    case 4: {
        if (!stream)
            return nullptr;
        auto function = std::make_unique<PdfCalculatorFunction>();
        function->valid = function->Read(*dictionary, stream->decoded);
        return function;
    }
    default:
        return nullptr;
    }
}

} // namespace

double Interpolate(double x, double x0, double x1, double y0, double y1)
{
    if (std::fabs(x0 - x1) <= 2.220446e-16)
        return y0;
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

std::unique_ptr<PdfFunction> CreateFunction(PdfObject* object)
{
    return CreateFunctionAt(object, 0);
}

bool PdfFunction::ReadCommon(PdfDictionary& dictionary)
{
    if (!dictionary.GetInteger("FunctionType", type))
        return false;
    PdfPtr<PdfArray> domainArray = dictionary.GetArrayOrResolve("Domain");
    if (!domainArray)
        return false;
    inputCount = domainArray->Count() / 2;
    if (inputCount < 1 || inputCount > kPdfFunctionMaxPuts || !ReadNumberPairs(*domainArray, domain, inputCount))
        return false;
    PdfPtr<PdfArray> rangeArray = dictionary.GetArrayOrResolve("Range");
    if (rangeArray) {
        hasRange = true;
        outputCount = rangeArray->Count() / 2;
        if (outputCount > kPdfFunctionMaxPuts ||
            (outputCount >= 1 && !ReadNumberPairs(*rangeArray, range, outputCount)))
            return false;
    }
    if ((type == 0 || type == 4) && (!hasRange || outputCount < 1))
        return false;
    return true;
}

bool PdfSampledFunction::Read(PdfDictionary& dictionary, const std::string& data)
{
    if (!ReadCommon(dictionary) || inputCount > kPdfSampledMaxInputs)
        return false;
    PdfPtr<PdfArray> sizeArray = dictionary.GetArrayOrResolve("Size");
    if (!sizeArray || sizeArray->Count() != inputCount)
        return false;
    uint64_t points = 1;
    for (int32_t i = 0; i < inputCount; ++i) {
        if (!sizeArray->IntegerAt(i, size[i]) || size[i] < 1)
            return false;
        points *= uint64_t(size[i]);
        if (points > kPdfSampledMaxSamples)
            return false;
    }
    const uint64_t count = points * uint64_t(outputCount);
    if (count > kPdfSampledMaxSamples)
        return false;
    if (!dictionary.GetInteger("BitsPerSample", bitsPerSample))
        return false;
    switch (bitsPerSample) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 12:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    for (int32_t i = 0; i < inputCount; ++i) {
        encode[i][0] = 0;
        encode[i][1] = size[i] - 1;
    }
    if (PdfPtr<PdfArray> encodeArray = dictionary.GetArrayOrResolve("Encode")) {
        if (encodeArray->Count() != 2 * inputCount)
            return false;
        for (int32_t i = 0; i < inputCount; ++i)
            if (!encodeArray->NumberAt(2 * i, encode[i][0]) || !encodeArray->NumberAt(2 * i + 1, encode[i][1]))
                return false;
    }
    for (int32_t j = 0; j < outputCount; ++j) {
        decode[j][0] = range[j][0];
        decode[j][1] = range[j][1];
    }
    if (PdfPtr<PdfArray> decodeArray = dictionary.GetArrayOrResolve("Decode")) {
        if (decodeArray->Count() != 2 * outputCount)
            return false;
        for (int32_t j = 0; j < outputCount; ++j)
            if (!decodeArray->NumberAt(2 * j, decode[j][0]) || !decodeArray->NumberAt(2 * j + 1, decode[j][1]))
                return false;
    }
    if (data.empty())
        return false;
    samples.assign(size_t(count), 0.0);
    const double maxValue = std::ldexp(1.0, bitsPerSample) - 1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    const uint64_t totalBits = uint64_t(data.size()) * 8;
    uint64_t bit = 0;
    for (size_t s = 0; s < samples.size() && bit + uint64_t(bitsPerSample) <= totalBits; ++s) {
        uint64_t value = 0;
        for (int k = 0; k < bitsPerSample; ++k, ++bit)
            value = value << 1 | ((bytes[bit / 8] >> (7 - bit % 8)) & 1);
        const size_t j = s % size_t(outputCount);
        samples[s] = Interpolate(double(value), 0, maxValue, decode[j][0], decode[j][1]);
    }
    return true;
}

void PdfSampledFunction::Evaluate(double* inputs, double* outputs)
{
    if (!valid)
        return;
    int64_t index[kPdfSampledMaxInputs];
    double fraction[kPdfSampledMaxInputs];
    int64_t stride[kPdfSampledMaxInputs];
    int64_t step = 1;
    for (int32_t i = 0; i < inputCount; ++i) {
        double x = inputs[i];
        if (!(x >= domain[i][0]))
            x = domain[i][0];
        if (x > domain[i][1])
            x = domain[i][1];
        inputs[i] = x;
        const double e = Interpolate(x, domain[i][0], domain[i][1], encode[i][0], encode[i][1]);
        if (!(e >= 0)) {
            index[i] = 0;
            fraction[i] = 0;
        } else if (e > size[i] - 1) {
            index[i] = size[i] - 1;
            fraction[i] = 0;
        } else {
            index[i] = int64_t(e);
            fraction[i] = e - double(index[i]);
        }
        stride[i] = step;
        step *= size[i];
    }
    for (int32_t j = 0; j < outputCount; ++j)
        outputs[j] = 0;
    for (uint32_t corner = 0; corner < (1u << inputCount); ++corner) {
        double weight = 1;
        int64_t position = 0;
        for (int32_t i = 0; i < inputCount; ++i) {
            const bool high = (corner >> i) & 1;
            weight *= high ? fraction[i] : 1 - fraction[i];
            position += (high && index[i] + 1 <= size[i] - 1 ? index[i] + 1 : index[i]) * stride[i];
        }
        if (weight == 0)
            continue;
        const double* sample = samples.data() + size_t(position) * size_t(outputCount);
        for (int32_t j = 0; j < outputCount; ++j)
            outputs[j] += weight * sample[j];
    }
}

bool PdfExponentialFunction::Read(PdfDictionary& dictionary)
{
    if (!ReadCommon(dictionary) || inputCount != 1)
        return false;
    PdfPtr<PdfArray> c0Array = dictionary.GetArrayOrResolve("C0");
    if (c0Array) {
        if (hasRange ? c0Array->Count() != outputCount : c0Array->Count() > kPdfFunctionMaxPuts)
            return false;
        outputCount = c0Array->Count();
        if (!ReadNumbers(*c0Array, c0, outputCount))
            return false;
    } else {
        if (hasRange && outputCount != 1)
            return false;
        outputCount = 1;
        c0[0] = 0;
    }
    PdfPtr<PdfArray> c1Array = dictionary.GetArrayOrResolve("C1");
    if (c1Array) {
        if (c1Array->Count() != outputCount || !ReadNumbers(*c1Array, c1, outputCount))
            return false;
    } else {
        if (outputCount != 1)
            return false;
        c1[0] = 1.0;
    }
    return outputCount >= 1 && dictionary.GetNumber("N", exponent);
}

void PdfExponentialFunction::Evaluate(double* inputs, double* outputs)
{
    if (!valid)
        return;
    double x = inputs[0];
    if (!(x >= domain[0][0]))
        x = domain[0][0];
    if (x > domain[0][1])
        x = domain[0][1];
    const double power = std::pow(x, exponent);
    bool scaled = false;
    for (int32_t i = 0; i < outputCount; ++i) {
        double y = c0[i] + power * (c1[i] - c0[i]);
        if (hasRange) {
            if (y < range[i][0])
                y = range[i][0];
            if (y > range[i][1])
                y = range[i][1];
            if (range[i][0] < 0 || range[i][1] > 1)
                scaled = true;
        }
        outputs[i] = y;
    }
    // A Range beyond 0..1 means byte values: they come back as levels.
    if (scaled)
        for (int32_t i = 0; i < outputCount; ++i)
            outputs[i] /= 255;
}

bool PdfStitchingFunction::Read(PdfDictionary& dictionary, int depth)
{
    if (!ReadCommon(dictionary) || inputCount != 1)
        return false;
    PdfPtr<PdfArray> list = dictionary.GetArrayOrResolve("Functions");
    PdfPtr<PdfArray> boundsArray = dictionary.GetArrayOrResolve("Bounds");
    PdfPtr<PdfArray> encodeArray = dictionary.GetArrayOrResolve("Encode");
    if (!list || !boundsArray || !encodeArray || list->Count() < 1)
        return false;
    const int32_t k = list->Count();
    if (boundsArray->Count() != k - 1 || encodeArray->Count() != 2 * k)
        return false;
    bounds.assign(size_t(k - 1), 0.0);
    encode.assign(size_t(2 * k), 0.0);
    if (!ReadNumbers(*boundsArray, bounds.data(), k - 1) || !ReadNumbers(*encodeArray, encode.data(), 2 * k))
        return false;
    if (k > 1) {
        if (!(domain[0][0] < bounds[0]) || !(bounds[size_t(k - 2)] < domain[0][1]))
            return false;
        for (int32_t i = 1; i + 1 < k; ++i)
            if (!(bounds[size_t(i - 1)] < bounds[size_t(i)]))
                return false;
    }
    for (int32_t i = 0; i < k; ++i) {
        std::unique_ptr<PdfFunction> function = CreateFunctionAt(list->Peek(i), depth + 1);
        if (function && function->outputCount > outputCount && !hasRange)
            outputCount = function->outputCount;
        functions.push_back(std::move(function));
    }
    return true;
}

void PdfStitchingFunction::Evaluate(double* inputs, double* outputs)
{
    if (!valid)
        return;
    double x = inputs[0];
    if (!(x >= domain[0][0]))
        x = domain[0][0];
    if (x > domain[0][1])
        x = domain[0][1];
    const size_t k = functions.size();
    size_t i = 0;
    while (i + 1 < k && !(x < bounds[i]))
        ++i;
    const double low = i == 0 ? domain[0][0] : bounds[i - 1];
    const double high = i + 1 == k ? domain[0][1] : bounds[i];
    double mapped = Interpolate(x, low, high, encode[2 * i], encode[2 * i + 1]);
    if (functions[i] && functions[i]->inputCount == 1 && functions[i]->outputCount <= outputCount)
        functions[i]->Evaluate(&mapped, outputs);
}
