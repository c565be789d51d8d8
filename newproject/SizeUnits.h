// Whole pixels per centimetre and per millimetre from a resolution in pixels per inch, as the size
// dialogs show them: rounded, and never below 1 (a low resolution would otherwise give 0 and every
// size divided by it would be infinite).
#pragma once

#include <cstdint>

constexpr double kInchesPerCentimetre = 0.39370078740157477;
constexpr double kInchesPerMillimetre = 0.03937007874015748;

// max(1, RoundDouble(resolution x kInchesPerCentimetre)).
double PixelsPerCentimetre(double resolution);
// max(1, RoundDouble(resolution x kInchesPerMillimetre)).
double PixelsPerMillimetre(double resolution);
