#pragma once
// The stamp picture of a custom brush as the drawing targets stamp it.
#include <cstdint>

class LImage;
struct CustomBrushStyle;

// The image operation of a flip setting: 1 horizontal only, 2 vertical only, 3 both, 0 none.
int32_t MakeFlipMode(bool horizontal, bool vertical);

// The style's stamp bitmap mirrored by its flips and, when its roundness f is not 1, squeezed to
// height x f inside an image of the same size, centred vertically. False, with out empty, when the
// style has no stamp bitmap or memory runs out.
bool PrepareCustomBrushStamp(const CustomBrushStyle& style, LImage& out);
