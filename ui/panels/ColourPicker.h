// The colour picker's colour field and comparison swatch, and the picker's background colour.
#pragma once

#include "ui/controls/LCustomControl.h"

#include <windows.h>

#include <cstdint>

// The colour of hue, saturation and value, each 0 to 1 (hue 1 is a full turn).
COLORREF HsvToColour(double hue, double saturation, double value);

class ColourFieldControl : public LCustomControl {
public:
    // Stores the channel shown (mode), hue 0 to 360, saturation and value 0 to 100, and repaints.
    void SetValues(int32_t mode, int32_t hue, int32_t saturation, int32_t value);
    // The hue as the 0-to-1 fraction the field's colour is made with: round(hue x 255 / 360) / 255.
    double HueFraction() const;
    // The fully saturated, full-value colour of the hue.
    COLORREF GetHueColour() const;

    int32_t Mode() const { return m_mode; }
    int32_t Hue() const { return m_hue; }
    int32_t Saturation() const { return m_saturation; }
    int32_t Value() const { return m_value; }

    void Paint(LGraphics& graphics) override;

private:
    int32_t m_mode = 0;
    int32_t m_hue = 0;
    int32_t m_saturation = 0;
    int32_t m_value = 0;
};

class ColourCompareSwatch : public LImeCustomControl {
public:
    struct Colour {
        COLORREF colour;
        uint8_t alpha;
    };

    // Options 0, 0, 0 and both colours opaque white.
    ColourCompareSwatch();
    // The comparison display on (options 0, 1, 0); the new and the current colour both the given one.
    ColourCompareSwatch(COLORREF colour, uint8_t alpha);

    bool ShowsComparison() const { return m_options[1] != 0; }
    const uint8_t* Options() const { return m_options; }
    Colour NewColour() const { return m_new; }
    Colour CurrentColour() const { return m_current; }
    void SetNewColour(COLORREF colour, uint8_t alpha) { m_new = {colour, alpha}; }

    void Paint(LGraphics& graphics) override;

private:
    uint8_t m_options[3] = {0, 0, 0};
    Colour m_new = {0xFFFFFF, 255};
    Colour m_current = {0xFFFFFF, 255};
};

// 0x4B4B4B: the colour picker dialog's background.
COLORREF GetColourPickerBackgroundColour();
