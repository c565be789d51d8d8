// The logo ground of an empty canvas: a dark fill with an image centred on it.
#pragma once

class LGraphics;
class LImage;

// Fills (0, 0, width, height) with RGB(75, 75, 75) and draws the image at its own size centred on it,
// at (width / 2 - image width / 2, height / 2 - image height / 2) with each half truncated; nothing is
// drawn when that corner falls left of or above the area (so an image one pixel wider than an area of
// even width is still drawn at 0). No image: only the fill.
void FillAndCentreImage(LGraphics& graphics, int width, int height, const LImage* image);
