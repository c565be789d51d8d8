// Image scaling through the video component's libswscale. Every call answers null or -1 when the
// component or the function is missing.
#pragma once

#include <cstdint>

struct SwsContext;

// A bicubic scaler between two sizes and FFmpeg pixel formats; null when either format is not
// supported that way round (FFmpeg would abort the process on them) or the sizes are refused.
SwsContext* FfmpegCreateScaler(int32_t sourceWidth, int32_t sourceHeight, int32_t sourceFormat,
                               int32_t destinationWidth, int32_t destinationHeight, int32_t destinationFormat);
void FfmpegFreeScaler(SwsContext* scaler);
// Scales sliceHeight source rows from row 0. Planes and strides are arrays of four entries, as
// FFmpeg reads four. Returns the rows written, or -1 when an argument or the function is missing.
int32_t FfmpegScale(uint8_t* const destination[4], SwsContext* scaler, const uint8_t* const source[4],
                    const int32_t sourceStrides[4], int32_t sliceHeight, const int32_t destinationStrides[4]);
