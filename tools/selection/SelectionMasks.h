// The raster side of the area selection: mask images of the canvas size (32-bit, bytes B, G, R, A; a
// pixel counts as selected by its red byte: 255 selected, below 129 not), the trace of a mask into an
// outline of pixel edges, the magic wand's flood fill and the pixel-wise subtraction of one mask from
// another.
#pragma once

#include <cstdint>
#include <functional>

class LGdipPath;
class LImage;

// A mask of width x height cleared to opaque black; false (the mask empty) when it cannot be made.
bool MakeSelectionMask(LImage& mask, int32_t width, int32_t height);

// Traces the mask's selected pixels into the outline (emptied first): one closed figure of lines
// along pixel corners per contour, holes running the other way round, pixels touching only at a
// corner joined through it. False (the outline left empty) when the mask is not a 32-bit image or the
// visited table cannot be had.
bool TraceMaskOutline(LImage& mask, LGdipPath& outline);

// The wand's reach on each channel for a tolerance in percent: min(255, t x 0.01 x 255), formed in
// double precision, rounded to float, its whole part taken (5 gives 12, 100 gives 255).
int WandChannelReach(int tolerance);

// Paints into the mask (opaque black where not selected, already of the source's size) every pixel
// of the source reachable from the seed through 4-connected pixels within the reach of the seed's
// colour on every channel (alpha included). The seed itself is always painted. Progress is reported
// as a fraction (0.05 at the start, towards 0.95 by rows). False when the images do not match or are
// not 32-bit, or the seed lies outside.
bool WandFloodMask(LImage& source, LImage& mask, int32_t seedX, int32_t seedY, int tolerance,
                   const std::function<void(double)>& progress);

// Takes the mask away from the selection image: where the mask's blue byte w is above 0 and
// (s - w) modulo 256 is below the selection's blue byte s, the selection pixel becomes that grey with
// the mask pixel's alpha. Nothing when the sizes differ.
void SubtractMaskPixels(LImage& selection, LImage& mask);

// The sign of the figure's shoelace sum over consecutive flattened points (the last joined to the
// first): true when positive.
bool IsPositiveOrientation(const LGdipPath& path);

// When the outline has two figures or more, every figure whose bounds lie within another's (edges may
// meet) is reversed; the figures stay in their order and unconnected.
void OrientHoles(LGdipPath& outline);

// Whether the outline holds points and every figure runs along whole-pixel lines, each of its lines
// (the closing one included) horizontal or vertical: the kind of outline a traced mask gives.
bool IsPixelEdgeOutline(const LGdipPath& outline);

// Paints into the mask the pixels whose centres a pixel-edge outline encloses under its fill rule
// (white), the others opaque black, as a filled path paints them without smoothing. False, the mask
// untouched, when the outline is not of pixel edges, the mask is not a 32-bit image or the winding
// table cannot be had.
bool FillPixelEdgeOutline(const LGdipPath& outline, LImage& mask);

// Grows the mask's selection by a square of 2 x radius + 1 pixels (a pixel is selected when one
// within radius rows and columns is), or shrinks it (a pixel stays selected only when every pixel
// within radius rows and columns is, the outside of the mask counting as unselected). This is what
// stroking a pixel-edge outline with a pen of width 2 x radius and mitred joins paints. False, the mask
// untouched, when it is not a 32-bit image or the work planes cannot be had.
bool SpreadMaskSquare(LImage& mask, int32_t radius, bool grow);
