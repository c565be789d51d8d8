// The tick marks of a ruler: where they fall along the ruler, how long they are and which carry a
// number, for the measuring unit, the resolution, the zoom and the scroll offset. Kept apart from the
// window so that the layout can be checked without painting.
#pragma once

#include <vector>

// The measuring units of setting "UnitDefault" (section "Options").
enum class RulerUnit : int { Inches = 0, Centimetres = 1, Millimetres = 2, Pixels = 3 };

// The unit stored in the settings; anything out of range counts as inches.
RulerUnit ReadRulerUnit();

struct RulerTick {
    int pixel;  // window pixel along the ruler
    int length; // across the ruler, in character widths (1 to 5)
    bool label; // the number is drawn beside the tick
    int number; // the unit number the label shows
};

// Lays out the ticks from window pixel 0 to length. The tick of base unit k lies at round(k x step) -
// offset; inches and pixels count sixteenths, centimetres and millimetres count millimetres. Ticks of
// a subdivision finer than 5 pixels (inches, pixels) or 4 pixels (metric) are left out. A labelled tick
// lies at least labelGap pixels after the previous label; others keep their length without a number.
void LayoutRulerTicks(RulerUnit unit, float resolution, float zoom, float offset, float length, float labelGap,
                      std::vector<RulerTick>& ticks);
