// The resampler of a source rectangle into a whole target image, by pixel-format family.
#pragma once

class LImage;
class LTaskContext;

// Resamples the rectangle {x, y, width, height} of the source into the whole target, which is already
// allocated at its size in the source's pixel format (32-bit 0 and 5, 24-bit 1, 16-bit 2 to 4). The
// rectangle is clamped to the source, so {0, 0, 4294967295.0, 4294967295.0} stands for the whole
// image. result: 1 when a stop was requested before the work, 0 done (progress then 1.0), 2 failed
// (other formats, formats that differ, invalid images, an empty or non-finite rectangle).
void ResampleImageRect(int& result, LTaskContext& task, LImage& source, const double rect[4], LImage& target);
