// The colour picker's controls and colour arithmetic: hue, saturation and value from RGB and back, the
// colour field with its slider strip (ColourFieldControl), the one- or two-colour swatch
// (ColourCompareSwatch), and the picker's background colour.
#pragma once

#include "graphics/LColor.h"
#include "graphics/LFont.h"
#include "imaging/LImage.h"
#include "ui/controls/LCustomControl.h"

#include <windows.h>

#include <cstdint>

// The quantity the colour field edits, named by the colour dialog's radio button ids.
constexpr int32_t kColourModeHue = 2002;
constexpr int32_t kColourModeSaturation = 2008;
constexpr int32_t kColourModeValue = 2014;
constexpr int32_t kColourModeRed = 2020;
constexpr int32_t kColourModeGreen = 2026;
constexpr int32_t kColourModeBlue = 2032;

// Hue and saturation 0 to 1, value the largest channel (0 to 255).
struct HsvColour {
    double hue;
    double saturation;
    uint8_t value;
};
HsvColour RgbToHsv(uint8_t red, uint8_t green, uint8_t blue);
// The colour of hue, saturation and value, each 0 to 1; the hue wraps, so 1 gives the colour of 0.
COLORREF HsvToRgb(double hue, double saturation, double value);

// The whole numbers the picker's controls show: hue 0-360, saturation and value 0-100.
struct HsvSteps {
    int32_t hue;
    int32_t saturation;
    int32_t value;
};
HsvSteps ColourToHsvSteps(COLORREF colour);
COLORREF HsvStepsToColour(int32_t hue, int32_t saturation, int32_t value);

// What the colour field reports while the mouse drags in it, relative to the field's origin: code 1
// for the field with x and y in 0..S-1, code 2 for the strip with y in 0..S-1 (x is 0).
class ColourFieldListener {
public:
    virtual ~ColourFieldListener() = default;
    virtual void OnFieldDrag(int code, int x, int y) = 0;
};

constexpr int kFieldDragField = 1;
constexpr int kFieldDragStrip = 2;

// The square colour field of S x S pixels and, one character to its right, the slider strip of the
// mode's own quantity with its marker.
class ColourFieldControl : public LGdipCustomControl {
public:
    // Mode Hue, black.
    ColourFieldControl();
    // Mode Hue, the colour's hue, saturation and value.
    explicit ColourFieldControl(COLORREF colour);

    // Stores the mode, hue 0 to 360, saturation and value 0 to 100, and repaints.
    void SetValues(int32_t mode, int32_t hue, int32_t saturation, int32_t value);
    // The dialog's refresh: the colour and its hue, saturation and value; repaints.
    void SetColour(COLORREF colour, int32_t hue, int32_t saturation, int32_t value);
    void SetMode(int32_t mode);
    void SetListener(ColourFieldListener* listener) { m_listener = listener; }
    // The hue as the 0-to-1 fraction the field's colour is made with: round(hue x 255 / 360) / 255.
    double HueFraction() const;
    // The fully saturated, full-value colour of the hue.
    COLORREF GetHueColour() const;

    int32_t Mode() const { return m_mode; }
    int32_t Hue() const { return m_hue; }
    int32_t Saturation() const { return m_saturation; }
    int32_t Value() const { return m_value; }
    COLORREF Colour() const { return m_colour; }
    // The field's side S (0 before the first size) and its top-left corner in the control.
    int FieldSide() const { return m_side; }
    POINT FieldOrigin() const { return {m_originX, m_originY}; }
    // -1 no drag target yet, 0 the field, 1 the strip.
    int DragTarget() const { return m_dragTarget; }
    bool IsDragging() const { return m_dragging != 0; }

    // Fits the field to a client size (also run on every size change).
    void LayOut(int clientWidth, int clientHeight);
    void OnSize() override;
    void Paint(LGraphics& graphics) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;

private:
    void LoadMarker();
    void StartDrag(int x, int y);
    void EndDrag();
    void DragTo(int x, int y);
    void PaintField(LGraphics& graphics);
    void PaintStrip(LGraphics& graphics);
    void PaintMarkers(LGraphics& graphics);
    // The mode's horizontal and vertical quantity and the strip's quantity, scaled to 0-255.
    void ScaledQuantities(int& horizontal, int& vertical, int& strip) const;

    int32_t m_mode = kColourModeHue;
    COLORREF m_colour = 0;
    RECT m_fieldRect = {};
    int32_t m_hue = 0;
    int32_t m_saturation = 0;
    int32_t m_value = 0;
    int m_side = 0;
    uint8_t m_dragging = 0;
    int m_originX = 0;
    int m_originY = 0;
    int m_dragTarget = -1;
    LImage m_marker;
    uint8_t m_markerTried = 0;
    ColourFieldListener* m_listener = nullptr;
};

// One colour with its opacity, or in compare mode two colours split along the diagonal with the words
// "New" and "Current". A left click sends the parent WM_COMMAND with the control's id.
class ColourCompareSwatch : public LGdipCustomControl {
public:
    struct Colour {
        COLORREF colour;
        uint8_t alpha;
    };

    // Options 0, 0, 0 (selected, compare mode, has colour) and both colours opaque white.
    ColourCompareSwatch();
    // The compare mode on (options 0, 1, 0); the new and the current colour both the given one.
    ColourCompareSwatch(COLORREF colour, uint8_t alpha);

    bool ShowsComparison() const { return m_options[1] != 0; }
    bool IsSelected() const { return m_options[0] != 0; }
    bool HasColour() const { return m_options[2] != 0; }
    const uint8_t* Options() const { return m_options; }
    // The first colour (the new one in compare mode) and the second (the current one).
    Colour NewColour() const { return m_new; }
    Colour CurrentColour() const { return m_current; }
    LColor FirstColour() const { return LColor{m_new.colour, m_new.alpha}; }

    // The owner sets flags and colours and then invalidates the control.
    void SetNewColour(COLORREF colour, uint8_t alpha) { m_new = {colour, alpha}; }
    void SetCurrentColour(COLORREF colour, uint8_t alpha) { m_current = {colour, alpha}; }
    void SetSelected(bool selected) { m_options[0] = selected ? 1 : 0; }
    void SetCompareMode(bool compare) { m_options[1] = compare ? 1 : 0; }
    void SetHasColour(bool has) { m_options[2] = has ? 1 : 0; }

    // Sends the parent WM_COMMAND with the control's id.
    virtual void OnClick();
    // Paints the control over width x height pixels of the context.
    void Draw(LGraphics& graphics, int drawWidth, int drawHeight);

    void Paint(LGraphics& graphics) override;
    void OnLButtonUp(int x, int y) override;

private:
    void DrawLabel(LGraphics& graphics, const wchar_t* text, COLORREF behind, int horizontal, int vertical,
                   int drawWidth, int drawHeight);

    uint8_t m_options[3] = {0, 0, 0};
    Colour m_new = {0xFFFFFF, 255};
    Colour m_current = {0xFFFFFF, 255};
    LFont m_labelFont;
};

// The text colour over a background: per channel 0 where the background's channel is above 128, else 255.
COLORREF ContrastingTextColour(COLORREF behind);

// 0x4B4B4B: the colour picker dialog's background.
COLORREF GetColourPickerBackgroundColour();
