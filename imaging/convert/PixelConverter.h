// A whole-image pixel converter: fills an already allocated destination of the same width and
// height from a source image; true when the destination was filled. It never allocates or
// reshapes the destination.
#pragma once

class LImage;

using PixelConverter = bool (*)(LImage& destination, LImage& source);
