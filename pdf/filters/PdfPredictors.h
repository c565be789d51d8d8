// The row predictors that Flate and LZW data may carry: PNG (Predictor 10 to 15, a type byte per
// row) and TIFF (Predictor 2, each sample a difference to the one Colors samples before it).
#pragma once

#include "foundation/text/LString.h"

#include <cstddef>
#include <cstdint>
#include <string>

class LTaskContext;
class PdfDictionary;

struct PdfPredictorParams {
    int32_t predictor = 1;
    int32_t colors = 1;
    int32_t bitsPerComponent = 8;
    int32_t columns = 1;
    int32_t earlyChange = 1;
};

// Predictor and EarlyChange always, Colors, BitsPerComponent and Columns only when Predictor is above 1;
// direct integers only (entries of another kind keep their defaults). A null dictionary gives the defaults.
PdfPredictorParams ReadPredictorParams(PdfDictionary* parameters);

// Bytes per row of the parameters (Columns x Colors x BitsPerComponent in 64 bits, rounded up to whole
// bytes); 0 when a value is below 1 or the row exceeds the decoded-size limit.
uint64_t PredictorRowBytes(const PdfPredictorParams& params);

// Undoes the PNG predictors row by row into out (replaced); a last, short row is padded with zeros.
// 0 done, 1 stopped, 2 failed: errorText gets "No enough memory to decode" or "Unsupported PNG
// Predictive Filter used" (a row type above 4).
int ApplyPngPredictor(const uint8_t* input, size_t length, const PdfPredictorParams& params, LTaskContext* task,
                      std::string& out, LString& errorText);

// Undoes the TIFF predictor over the whole rows of the input into out (replaced; a partial last row is
// dropped). 1, 2, 4, 8 and 16 bits per component. 0 done (also for input shorter than a row, with an
// empty output), 1 stopped, 2 unsupported parameters or no memory ("Not enough memory to decode").
int ApplyTiffPredictor(const uint8_t* input, size_t length, const PdfPredictorParams& params, LTaskContext* task,
                       std::string& out, LString& errorText);
