// The percentage rows the option panels share: a slider 0-100 with a "100%" value label, and the
// slider layout of the density value (slider and spin edit). The slider reports every move as one
// command (mode 0) and the end of a drag as another (mode 8).
#pragma once

#include <cstdint>

class LWindow;

// Label with the text, slider 0-100 mapped to the two commands, and the value label "100%".
void CreatePercentSliderRow(LWindow& window, int labelId, const wchar_t* labelText, int sliderId, int valueLabelId,
                            int moveCommand, int endCommand);
// Label "Density:", slider 0-100 with the two commands, a spin edit 0-100 (no thousands separators)
// whose edit changes arrive as spinCommand.
void CreateDensitySpinRow(LWindow& window, int labelId, int sliderId, int spinId, int moveCommand, int endCommand,
                          int spinCommand);
// Writes the value as "%d%%" into the value label; with moveSlider the slider goes to the value too.
void SetPercentLabel(LWindow& window, int sliderId, int valueLabelId, int value, bool moveSlider);
// Sets the spin under the raised guard flag (the panel ignores its own edit changes meanwhile), then
// optionally the slider.
void SetPercentSpin(LWindow& window, int sliderId, int spinId, int value, bool moveSlider, uint8_t& guard);

// Label at (x, y) with the label width, slider after a 4-unit gap, value label at the row's right end
// (as wide as "100%"); all 15 units high; y then grows by 15 + 4 units.
void LayoutPercentSliderRow(LWindow& window, int& y, int sliderId, int labelId, int valueLabelId, int rowWidth,
                            int labelWidth, int x);
// Label at (x, y) over the row width, 12 units + 2 pixels high; below it the slider from the panel's left
// edge (not x) and the spin edit after it, 15 units high; y grows by the label, then by 15 + 4 units.
void LayoutSpinSliderRow(LWindow& window, int& y, int sliderId, int labelId, int spinId, int rowWidth, int sliderWidth,
                         int spinWidth, int x);
