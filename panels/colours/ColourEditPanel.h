// "Edit Colors": the modal dialog that edits one colour with its opacity. A colour field with its
// slider strip, six slider rows (hue, saturation, value, red, green, blue) each with a number edit,
// the opacity slider, the hexadecimal entry, the "New"/"Current" preview, a screen eyedropper and the
// stored palette of 16 swatches ("ColorPalette"), to which every colour accepted with OK is added.
#pragma once

#include "graphics/LColor.h"
#include "imaging/LImage.h"
#include "panels/colours/ColourSliderBar.h"
#include "ui/panels/ColourPicker.h"
#include "ui/window/LDialog.h"

#include <cstdint>

class LImageCursor;
class LWindow;

constexpr int kColourFieldId = 2001;
constexpr int kColourPreviewId = 2038;
constexpr int kColourEyedropperId = 2039;
constexpr int kColourOpacitySliderId = 2040;
constexpr int kColourOpacityLabelId = 2041;
constexpr int kColourOpacityCommand = 2042;
constexpr int kColourHexEditId = 2043;
constexpr int kColourHexLabelId = 2044;
constexpr int kColourFirstSwatchId = 2045;
constexpr int kColourSwatchCount = 16;
constexpr int kColourSetToSwatchId = 2061;

// The six slider rows: the row's radio button id is its base; + 1 the bar, + 2 the bar's command,
// + 3 the up-down, + 4 its number edit, + 5 the edit's change command.
enum ColourRow : int { kRowHue, kRowSaturation, kRowValue, kRowRed, kRowGreen, kRowBlue, kColourRowCount };
constexpr int ColourRowBase(int row)
{
    return 2002 + 6 * row;
}

class ColourEditPanel : public LDialog, private ColourFieldListener {
public:
    // With the opacity slider: the current and the new colour both the given colour and alpha.
    ColourEditPanel(COLORREF colour, uint8_t alpha);
    // Without opacity controls (alpha 255); stored swatches read as opaque.
    explicit ColourEditPanel(COLORREF colour);
    ~ColourEditPanel() override;

    // The colour being edited (read by the caller after OK) and the one the dialog was opened with.
    LColor NewColour() const { return m_new; }
    LColor CurrentColour() const { return m_current; }
    bool ShowsOpacity() const { return m_showOpacity != 0; }
    // The swatch that "Set to Swatch" and OK write to; -1 none.
    int HighlightedSwatch() const { return m_highlighted; }
    const ColourCompareSwatch& Swatch(int index) const { return m_swatches[index]; }
    const ColourCompareSwatch& Preview() const { return m_preview; }
    ColourFieldControl& Field() { return m_field; }
    const ColourSliderBar& Bar(int row) const { return m_bars[row]; }
    // The tooltip text of an item; null for items without one.
    const wchar_t* GetTooltip(int id) const;

    void OnInitDialog() override;
    void OnAfterShow() override;
    bool OnOK() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void ShowHelp() override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void Layout(int x, int y, int width, int height) override;

    // The hex edit's text changed by the user: checks it, then reads it into the new colour.
    void ApplyHexText();
    // Stores the new colour in the highlighted swatch, or says why it cannot.
    void SetToSwatch();
    // A click on swatch index 0-15.
    void OnSwatchClicked(int index);
    // The field and its strip, dragged to x, y relative to the field's origin.
    void OnFieldDrag(int code, int x, int y) override;
    // Starts the eyedropper: the dialog captures the mouse until the button is released.
    void StartEyedropper();
    // The eyedropper's button released at a screen point: the new colour takes the pixel there.
    void OnEyedropperUp(POINT screen);
    // Every control from the new colour (red, green, blue first; hue, saturation and value from them).
    void SyncFromColour();

private:
    void InitCommon();
    void LoadSwatches();
    void WriteSwatch(int index, LColor colour);
    int FindSwatchHolding(LColor colour) const;
    void StoreWhenFull(bool doNotWarn);
    void CreateControls();
    void CreateRow(int row, const wchar_t* label, int maximum);
    bool BuildLayout();
    void AddTooltips();
    // The common end of every change: preview, field and hex text.
    void Refresh();
    void UpdateField();
    void SetHexText();
    void UpdateSaturationGradient();
    void OnHsvBarsMoved();
    void OnHsvEditsChanged();
    void OnRgbBarsMoved();
    void OnRgbEditsChanged();
    void ApplyHsvEdits();
    void SetRgbControls();
    void SetHsvControls(int hue, int saturation, int value);
    int ReadRowEdit(int row, bool& outOfRange) const;
    void SetRowEdit(int row, int value);
    void EndEyedropper();

    ColourFieldControl m_field;
    ColourCompareSwatch m_preview;
    ColourCompareSwatch m_swatches[kColourSwatchCount];
    ColourSliderBar m_bars[kColourRowCount];
    LColor m_current;
    LColor m_new;
    uint8_t m_settingHsvEdits = 0;
    uint8_t m_settingHsvBars = 0;
    uint8_t m_settingRgbEdits = 0;
    uint8_t m_settingRgbBars = 0;
    uint8_t m_settingHex = 0;
    int m_highlighted = -1;
    uint8_t m_showOpacity = 1;
    uint8_t m_setToSwatchDone = 0;
    uint8_t m_eyedropperActive = 0;
    HWND m_tooltip = nullptr;
    LImage m_eyedropperImage;
    LImageCursor* m_eyedropperCursor = nullptr;
};

// Runs the dialog modally over the owner. False when another colour dialog is running in the process
// (one flag, set while a dialog runs) or when the user cancels; true on OK.
bool RunColourDialog(ColourEditPanel& dialog, LWindow* owner);
bool RunColourDialogForHandle(ColourEditPanel& dialog, HWND owner);
// Whether a colour dialog runs now.
bool IsColourDialogRunning();
