#pragma once
// SVG as an image file format: documents decode into a picture through the renderer, and pictures
// encode as an SVG document wrapping a PNG of them.
#include <cstdint>

#include <objidl.h>

class LImage;
class LTaskContext;
class SvgReadState;

struct SvgRenderRequest {
    int32_t width = 0;  // 0 or less: the document's width at the resolution
    int32_t height = 0; // 0 or less: the document's height at the resolution
    int32_t resolution = 96;
};

constexpr double kSvgMaxPixels = 150000000.0;

// Renders a read document into image (32-bit, white of alpha 0 behind it); 0, 1 stopped, 2 failed.
int RenderSvgToImage(LImage& image, LTaskContext* task, const SvgReadState& state, const SvgRenderRequest& request);
// Writes the 11-line SVG document that carries the image as a base64 PNG; 0 written, 1 stopped with
// nothing written, 2 when the PNG could not be made or the write fell short.
int EncodeSvgWrappedImage(LImage& image, IStream* output, LTaskContext* task);
// Registers the SVG decoder and encoder (format code 34) with the codec dispatch.
void RegisterSvgCodecs();
