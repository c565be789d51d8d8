#pragma once
// The sketch effect as the image kinds run it: a pencil drawing of a picture with a strength.
#include <cstdint>

class LImage;
class LTaskContext;

// Writes the sketch of the source into out (SketchEffectJob): 0 done, 1 stopped, 2 failed (out empty).
int SketchPicture(LTaskContext* task, LImage& source, int32_t strength, LImage& out);
