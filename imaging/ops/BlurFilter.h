// The blur filter of bitmap tracing as other parts use it: a blur-settings record made from a
// strength, and the blur of a whole 32-bit picture by it (the box blur of BlurImage.h).
#pragma once

#include "imaging/ops/BlurImage.h"

class LImage;

// A record that blurs by the strength's magnitude as a radius (the sign asks for the GPU where one would
// serve, which the box passes ignore); 0 means no blur.
void InitBlurSettings(BlurSetting& settings, float strength);
// Blurs the source into the target (the target is made at the source's size; a 24-bit source is blurred
// as a 32-bit copy). 0 done, 2 when the source is no valid picture or memory runs out.
int ApplyBlurFilter(const BlurSetting& settings, LImage& source, LImage& target);
