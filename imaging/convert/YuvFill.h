// Filling YCbCr images (formats 7 to 10) with one colour.
#pragma once

#include "foundation/threads/TaskResult.h"

#include <cstdint>

class LImage;
class LTaskContext;

// The colour's Y, Cb and Cr by the full-range coefficients for format 9, the video-range ones for
// formats 7, 8 and 10, written into every sample. 0 done, 1 stopped, 2 other format or no pixels.
int FillYuvImage(LImage& image, uint8_t blue, uint8_t green, uint8_t red, LTaskContext* task);
