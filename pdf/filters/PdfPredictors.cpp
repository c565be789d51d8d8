#include "pdf/filters/PdfPredictors.h"

#include "foundation/threads/LTaskContext.h"
#include "pdf/PdfObjects.h"
#include "pdf/filters/PdfStreamFilter.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

inline int PaethPredict(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

bool ResizeChecked(std::string& out, uint64_t size)
{
    if (size > kPdfMaxDecodedBytes)
        return false;
    try {
        out.assign(static_cast<size_t>(size), '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

PdfPredictorParams ReadPredictorParams(PdfDictionary* parameters)
{
    PdfPredictorParams params;
    if (!parameters)
        return params;
    parameters->GetIntegerValue("Predictor", params.predictor);
    parameters->GetIntegerValue("EarlyChange", params.earlyChange);
    if (params.predictor > 1) {
        parameters->GetIntegerValue("Colors", params.colors);
        parameters->GetIntegerValue("BitsPerComponent", params.bitsPerComponent);
        parameters->GetIntegerValue("Columns", params.columns);
    }
    return params;
}

uint64_t PredictorRowBytes(const PdfPredictorParams& params)
{
    if (params.columns < 1 || params.colors < 1 || params.bitsPerComponent < 1 || params.colors > 32 ||
        params.bitsPerComponent > 32)
        return 0;
    const uint64_t bits = uint64_t(params.columns) * uint64_t(params.colors) * uint64_t(params.bitsPerComponent);
    const uint64_t bytes = (bits + 7) / 8;
    return bytes > kPdfMaxDecodedBytes ? 0 : bytes;
}

int ApplyPngPredictor(const uint8_t* input, size_t length, const PdfPredictorParams& params, LTaskContext* task,
                      std::string& out, LString& errorText)
{
    const uint64_t rowBytes = PredictorRowBytes(params);
    const size_t bpp = (size_t(params.colors) * size_t(params.bitsPerComponent) + 7) / 8;
    const uint64_t rows = rowBytes ? (uint64_t(length) + rowBytes) / (rowBytes + 1) : 0;
    if (!rowBytes || !ResizeChecked(out, rows * rowBytes)) {
        out.clear();
        errorText.Assign(L"No enough memory to decode");
        return 2;
    }
    const size_t n = static_cast<size_t>(rowBytes);
    auto* base = reinterpret_cast<uint8_t*>(&out[0]);
    std::string zeroRow(n, '\0');
    const auto* previous = reinterpret_cast<const uint8_t*>(zeroRow.data());
    size_t pos = 0;
    for (uint64_t r = 0; r < rows; ++r) {
        uint8_t* row = base + r * n;
        const int type = input[pos];
        const size_t available = length - pos - 1 < n ? length - pos - 1 : n;
        std::memcpy(row, input + pos + 1, available); // the padding of a short row stays zero
        pos += n + 1;
        switch (type) {
        case 0:
            break;
        case 1:
            for (size_t i = bpp; i < n; ++i)
                row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            break;
        case 2:
            for (size_t i = 0; i < n; ++i)
                row[i] = static_cast<uint8_t>(row[i] + previous[i]);
            break;
        case 3:
            for (size_t i = 0; i < n; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0;
                row[i] = static_cast<uint8_t>(row[i] + ((left + previous[i]) >> 1));
            }
            break;
        case 4:
            for (size_t i = 0; i < n; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0;
                const int upLeft = i >= bpp ? previous[i - bpp] : 0;
                row[i] = static_cast<uint8_t>(row[i] + PaethPredict(left, previous[i], upLeft));
            }
            break;
        default:
            out.clear();
            errorText.Assign(L"Unsupported PNG Predictive Filter used");
            return 2;
        }
        previous = row;
        if (task && task->IsStopRequested()) {
            out.clear();
            return 1;
        }
    }
    return 0;
}

int ApplyTiffPredictor(const uint8_t* input, size_t length, const PdfPredictorParams& params, LTaskContext* task,
                       std::string& out, LString& errorText)
{
    const int bits = params.bitsPerComponent;
    const uint64_t rowBytes = PredictorRowBytes(params);
    if (!rowBytes || (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16))
        return 2;
    const uint64_t rows = uint64_t(length) / rowBytes;
    if (!ResizeChecked(out, rows * rowBytes)) {
        out.clear();
        errorText.Assign(L"Not enough memory to decode");
        return 2;
    }
    const size_t n = static_cast<size_t>(rowBytes);
    const size_t colors = size_t(params.colors);
    auto* base = reinterpret_cast<uint8_t*>(out.empty() ? nullptr : &out[0]);
    for (uint64_t r = 0; r < rows; ++r) {
        if (task && task->IsStopRequested()) {
            out.clear();
            return 1;
        }
        const uint8_t* in = input + r * n;
        uint8_t* row = base + r * n;
        if (bits == 8) {
            std::memcpy(row, in, n);
            for (size_t i = colors; i < n; ++i)
                row[i] = static_cast<uint8_t>(row[i] + row[i - colors]);
        } else if (bits == 16) {
            std::memcpy(row, in, n);
            const size_t step = 2 * colors;
            for (size_t i = step; i + 1 < n; i += 2) {
                const unsigned value =
                        ((unsigned(row[i]) << 8) | row[i + 1]) + ((unsigned(row[i - step]) << 8) | row[i - step + 1]);
                row[i] = static_cast<uint8_t>(value >> 8);
                row[i + 1] = static_cast<uint8_t>(value);
            }
        } else {
            // Samples of 1, 2 or 4 bits, MSB first: one running sum per colour, modulo 2^bits.
            std::memset(row, 0, n);
            const unsigned mask = (1u << bits) - 1;
            unsigned running[32] = {};
            const uint64_t samples = uint64_t(params.columns) * colors;
            for (uint64_t s = 0; s < samples; ++s) {
                const uint64_t bit = s * unsigned(bits);
                const unsigned shift = 8 - unsigned(bits) - unsigned(bit % 8);
                const unsigned value = (in[bit / 8] >> shift) & mask;
                const size_t c = size_t(s % colors);
                running[c] = s < colors ? value : (running[c] + value) & mask;
                row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (running[c] << shift));
            }
        }
    }
    return 0;
}
