// Rectangle converters between the RGB-class formats (0 to 6): copy a rectangle of one image
// into a rectangle of an image of another format, pixel by pixel through two pixel iterators,
// with the arithmetic of the whole-image converters and stop checks about every 0.1 s.
#pragma once

#include "foundation/threads/TaskResult.h"

#include <cstdint>

class LTaskContext;
struct ImagePixelIterator;

// Both iterators are set over their rectangles (in any orientation) and advance together; the
// destination is written through its position, not its pixel writer. Results: 0 done; 1 stopped
// through the task context (the rows done so far stay written); 2 an iterator ran out (at the
// start, or before pixelsPerRow x rows pixels). A null task context never stops. Into format 4
// bit 15 is written as 1.
using RectPixelConverter = int32_t (*)(ImagePixelIterator& source, ImagePixelIterator& destination, LTaskContext* task,
                                       int32_t pixelsPerRow, int32_t rows);

// The converter of an ordered pair of different formats among 0 to 6; null otherwise.
RectPixelConverter GetRectPixelConverter(int32_t srcFormat, int32_t dstFormat);
