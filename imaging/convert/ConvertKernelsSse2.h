// SSE2 forms of the RGB-class row routines: the same values as the plain ones, eight pixels per
// vector step. Callers go through GetRowConverter, which picks these when the processor has SSE2.
#pragma once

#include "imaging/convert/ConvertKernels.h"

// The SSE2 routine of a pair, or null where the plain routine is as fast (whole-word moves).
RowConverter GetRowConverterSse2(int32_t srcFormat, int32_t dstFormat);
