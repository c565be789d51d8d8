// The checks an option panel runs on a typed value before it applies it, and the percent-to-alpha
// conversion of the panels' opacity and density rows. A spin edit n is the up-down control n with its
// buddy edit n + 1.
#pragma once

#include <cstdint>

class LWindow;

// Reads the text of edit n + 1 as a signed integer (a text that is no number reads as 0) and answers
// minimum <= value <= maximum.
bool IsDialogIntInRange(const LWindow& window, int spinId, int minimum, int maximum);
// Reads edit n + 1 the same way; a value below the minimum sets the spin to the minimum, one above the
// maximum sets it to the maximum, and both answer false; a value in range changes nothing (true).
bool ClampSpinValue(LWindow& window, int spinId, int minimum, int maximum);
// True when every character of edit n + 1 (at most 259 read) is a digit, the first one may also be "-".
// The empty text and a lone "-" pass.
bool IsIntegerText(const LWindow& window, int spinId);

// The bounds IsEditNumberInRange reads: minimum, then maximum.
struct PanelNumberRange {
    double minimum;
    double maximum;
};
// Reads edit 3001 as a decimal number (its leading number, 0 when there is none) and answers
// minimum <= value <= maximum.
bool IsEditNumberInRange(const LWindow& window, const PanelNumberRange& range);

// Selects the whole text of edit editId, which has just got the focus, so that what is typed replaces
// its number rather than being added to its digits. Posted: a click sets the caret after the focus
// arrived, which would undo a selection made at once.
void SelectEnteredField(const LWindow& window, int editId);

// percent x 0.01 x 255, rounded half away from zero (50 gives 128).
uint8_t PercentToAlpha(int percent);
