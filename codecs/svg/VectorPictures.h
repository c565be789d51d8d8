#pragma once
// Vector pictures: SVG documents kept as display lists (SvgReadState) and drawn at any size, the
// program's built-in art among them. Results: 0 done, 1 stopped, 2 failed.
#include "codecs/svg/SvgRenderer.h"

class LGraphics;
class LImage;
class LTaskContext;
class SvgReadState;

// Reads an SVG file (waiting up to 3000 ms for sharing); 2 when it cannot be opened or read.
int LoadVectorPictureFile(SvgReadState& picture, const wchar_t* path, LTaskContext* task);
// Reads the program's built-in art (RCDATA resource 339); images from data: URIs only. 2 when the
// resource is missing or empty or the reader fails.
int LoadVectorPictureResource(SvgReadState& picture);
// Allocates the target (32-bit with alpha, white of alpha 0) at the request's size, or the picture's
// size at the request's resolution, limited to 150,000,000 pixels, and draws the picture into it.
int RenderVectorPicture(LImage& target, const SvgReadState& picture, const SvgRenderRequest& request);
// Draws the picture into the box (x, y, width, height) of the context; the context's transform is
// kept.
void DrawVectorPicture(LGraphics& graphics, const SvgReadState& picture, float x, float y, float width, float height);
