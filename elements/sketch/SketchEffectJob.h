// The sketch effect: a picture turned into a pencil drawing. A greyscale copy colour-dodged with the
// blurred negative of itself gives the lines; they are multiplied over a blurred, toned (grey 64 to
// 250) and brightened rendering of the picture with a pencil-hatching texture laid over it. The image
// elements run it while drawing, on their drawing thread, after releasing their lock.
#pragma once

#include <cstdint>

class LImage;
class LTaskContext;

class SketchEffectJob {
public:
    // Brightness of the shading: 0 keeps the tones, higher values lighten them, lower ones darken them.
    int32_t strength = 0;

    explicit SketchEffectJob(int32_t sketchStrength = 0) : strength(sketchStrength) {}
    virtual ~SketchEffectJob() = default;

    // Writes the sketch of the source into the destination, which is freed and made again as a 32-bit
    // B, G, R, A image of the source's size. Progress goes to the context from 0.1 to 0.9. 0 done; 1 at
    // the first stop request (the destination then holds a partly made picture for the caller to
    // discard); 2 when the source is not valid, the texture cannot be had or memory runs out. Every
    // working image is released before it returns.
    virtual int Run(LTaskContext& context, LImage& source, LImage& destination);
};
