#pragma once
// Arrays of colours handed between the gradient brush builder and the PDF shading reader.
#include "graphics/LColor.h"

#include <cstdint>

// Allocates n colours (COLORREF 0, alpha 255) and stores the block through out, keeping no count; out
// becomes null when the block cannot be had (n of 858,993,460 or more always fails: 5 x n exceeds 32
// bits). Free the block with LFree.
void NewColorArray(uint32_t n, LColor** out);
