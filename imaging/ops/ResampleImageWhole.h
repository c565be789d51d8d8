// The whole-image entry of the image resampler, for callers that fit a picture into an image they
// have already allocated at the new size.
#pragma once

class LImage;

// Resamples the whole source into the whole target (allocated at the new size in the source's pixel
// format: 0 to 5) with no progress and no stop: 0 done, 2 failed.
int ResampleImageWhole(LImage& target, LImage& source);
