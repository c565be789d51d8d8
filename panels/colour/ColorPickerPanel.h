// ColorPickerPanel: the "Color Picker" side panel (identifier 4032). It holds the stroke and the fill with
// which new elements are drawn and which are applied to the selected elements: a stroke button and a fill
// button with drop-down menus showing the current paints, a swap button, a palette of 16 swatches (the
// stored "ColorPalette" colours, with the 8 basic colours first when that feature is on), the fill-tool
// and eyedropper buttons, and below them the gradient editor of the stroke or of the fill, or the pattern
// browser. Every change the user makes is told to the editor window (WM_APP + 200 + code); the editor
// applies it.
#pragma once

#include "document/records/PaintValue.h"
#include "panels/ColourSwatch.h"
#include "panels/GradientOptionsDialog.h"
#include "panels/patterns/PatternBrowserDialog.h"
#include "tools/ColourPanelAccess.h"
#include "ui/panels/ColourPicker.h"
#include "ui/panels/OptionPanel.h"

#include <cstdint>
#include <memory>

// Items and commands of the panel.
enum ColourPanelItem : int {
    kColourStrokeButton = 1003,
    kColourStrokeMenu = 1004,
    kColourSwapButton = 1005,
    kColourFillButton = 1006,
    kColourFillMenu = 1007,
    kColourRemoveStroke = 1009,
    kColourRemoveFill = 1010,
    kColourRestoreStroke = 1011,
    kColourRestoreFill = 1012,
    kColourCopyFromStroke = 1014,
    kColourCopyFromFill = 1015,
    kColourFillWithPattern = 1016,
    kColourFillWithGradient = 1018,
    kColourGradientStroke = 1019,
    kColourFillTool = 1020,
    kColourEyedropper = 1021,
    kColourFirstSwatch = 2020, // 2020-2035
    kColourPaletteStroke = 2050,
    kColourPaletteFill = 2051,
};
constexpr int kColourPaletteCount = 16;

// Notifications the panel sends the editor (WM_APP + 200 + code).
enum ColourPanelNotification : int {
    kColourNotifyApplied = 2,        // wparam 4032, lparam the item (1003, 1005, 1006, 1009, 1011)
    kColourNotifyStrokeChanged = 37, // stroke-side changes, swaps, palette colours
    kColourNotifyFillChanged = 62,   // fill-side changes, patterns and gradients
    kColourNotifyToolWanted = 97,    // wparam 1 the fill tool, 0 the eyedropper
    kColourNotifyHeight = 109,       // the content height changed
    kColourNotifyDialog = 150,       // wparam 1 a colour dialog opens, 0 it closed
};

class ColorPickerPanel : public OptionPanel, public ColourPanelAccess {
public:
    // notify: the window every notification goes to (the editor's).
    explicit ColorPickerPanel(HWND notify);
    ~ColorPickerPanel() override;

    void SetNotifyWindow(HWND notify) { m_notify = notify; }

    // --- OptionPanel ---
    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void DestroyContent() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // --- the paints (ColourPanelAccess) ---
    PaintValue GetStrokePaint() const override;
    PaintValue GetFillPaint() const override;
    void SetStrokePaint(PaintValue paint, bool refresh) override;
    void SetFillPaint(PaintValue paint) override;
    void SetPaintsUsed(bool fill, bool stroke) override;
    bool IsFillUsed() const override { return m_fillUsed; }
    bool IsStrokeUsed() const override { return m_strokeUsed; }
    bool IsStrokeButtonEnabled() const override;
    bool IsFillButtonEnabled() const override;
    void SetStrokeRemovable(bool removable) override { m_strokeRemovable = removable; }
    bool IsStrokeRemovable() const { return m_strokeRemovable; }
    void DropStrokeGradient(bool allowed) override;
    void SetGradientStrokeAllowed(bool allowed) override { m_gradientStrokeAllowed = allowed; }
    bool IsGradientStrokeAllowed() const override { return m_gradientStrokeAllowed; }
    const wchar_t* StrokeLabel() const override;
    void SetStrokeLabel(const wchar_t* label) override;
    void RevealContent() override;
    HWND StrokeButton() const override;

    // --- operations of other parts ---
    // Pattern model: the command 1016; gradient model: 1018; colour model: the fill keeps its colour, made
    // opaque when its alpha is 0 and the model's is not, then codes 2 (1006) and 37.
    void ApplyFillKind(const PaintValue& model) override;
    // The pressed states of the fill-tool and eyedropper buttons.
    void SetToolButtons(bool fillTool, bool eyedropper) override;
    void SetFillUsed(bool used, bool updateCollapsed);
    // Collapses the panel when neither paint is in use and expands it when one is (not while floating);
    // tells the host (code 100, lparam 1 when it was expanded) and refreshes when asked.
    void UpdateCollapsed(bool refresh);

    // --- the user's actions ---
    void EditStrokeColour();
    void EditFillColour();
    void RestoreStroke();
    void RestoreFill();
    void FillWithPattern();
    void Swap();
    void OnPatternChosen(LImage* image, bool asPaint);
    void OnPaletteSwatchClicked(int index);
    void ApplyPaletteSwatch(bool toStroke);
    // The handlers of the panel's child notifications (2, 66, 81, 2010).
    void OnNotify(int code, WPARAM wparam, LPARAM lparam);

    // --- the palette ---
    // Slots 0-15 from the stored swatches (after the 8 basic colours when that feature is on).
    void LoadPalette();
    // The first slot whose colour and alpha equal the colour, or -1.
    int FindPaletteSwatch(const LColor& colour) const;
    void HighlightPaletteSwatch();
    const ColourCompareSwatch* PaletteSwatch(int index) const;
    // A slot showing a stored or basic colour (the others are white); the highlighted slot.
    bool PaletteHasColour(int index) const;
    bool IsPaletteSwatchSelected(int index) const;
    int SelectedPaletteIndex() const { return m_selectedIndex; }
    void SelectPaletteIndex(int index);

    // --- state, for the host and the tests ---
    bool IsFillEditorShown() const { return m_fillEditorShown; }
    bool IsFillToolActive() const { return m_fillToolActive; }
    bool IsEyedropperActive() const { return m_eyedropperActive; }
    const LImage* FillPattern() const { return m_fillPattern; }
    const GradientStyle* FillGradient() const { return m_fillGradient; }
    const GradientStyle* StrokeGradient() const { return m_strokeGradient; }
    GradientOptionsDialog& FillGradientEditor() { return m_fillEditor; }
    GradientOptionsDialog& StrokeGradientEditor() { return m_strokeEditor; }
    PatternBrowserDialog& PatternBrowser() { return m_patternBrowser; }
    const ColourSwatch& Swatches() const { return m_swatch; }
    uint8_t SavedStrokeAlpha() const { return m_savedStrokeAlpha; }
    uint8_t SavedFillAlpha() const { return m_savedFillAlpha; }
    int PaletteHeight() const { return m_paletteHeight; }
    bool ControlsCreated() const { return m_controlsCreated; }
    // The menu items a drop-down shows (command ids, 0 for none; greyed ids negative), for the tests.
    int BuildStrokeMenu(int* items, int capacity) const;
    int BuildFillMenu(int* items, int capacity) const;

    // Replaces the message box of a palette click while neither paint is in use (tests).
    using MessageSink = void (*)(const wchar_t* text, const wchar_t* caption);
    static void SetMessageSinkForTesting(MessageSink sink);
    // Replaces the popup menus (tests): answers the chosen command, 0 for none.
    using MenuChooser = int (*)(const int* items, int count);
    static void SetMenuChooserForTesting(MenuChooser chooser);

private:
    void Send(int code, WPARAM wparam, LPARAM lparam);
    void Applied(int item, int code);
    // After an accepted colour on the stroke or fill button: tell the editor, reload the palette.
    void AfterColourPicked(int item, int code, bool refresh);
    // Recomputes the content size and tells the editor (109).
    void Refresh();
    void UpdateContentSize();
    // Draws a gradient on the stroke (1003) or fill (1006) button.
    void RedrawGradientSwatch(int item);
    void DrawPatternSwatch();
    void DeleteCachedPattern();
    void ShowMenu(const int* items, int count);
    void SetToolButtonState(int item, bool pressed);
    void LoadToolBitmaps();
    static INT_PTR OnChildNotification(LWindow* window, const LMessageParams* params, LHandlerData* data);

    HWND m_notify;
    ColourSwatch m_swatch;
    bool m_controlsCreated = false;
    bool m_strokeRemovable = true;
    bool m_fillUsed = true;
    bool m_strokeUsed = true;
    bool m_gradientStrokeAllowed = true;
    bool m_fillEditorShown = true;
    bool m_fillToolActive = false;
    bool m_eyedropperActive = false;
    bool m_toolButtonsEnabled = true;
    uint8_t m_savedStrokeAlpha = 255;
    uint8_t m_savedFillAlpha = 255;
    LImage* m_fillPattern = nullptr; // borrowed from the pattern library
    LImage* m_savedFillPattern = nullptr;
    const GradientStyle* m_fillGradient = nullptr; // the fill editor's
    bool m_savedFillGradient = false;
    const GradientStyle* m_strokeGradient = nullptr; // the stroke editor's
    bool m_savedStrokeGradient = false;
    LImage* m_cachedPattern = nullptr; // owned
    HWND m_tooltips = nullptr;
    GradientOptionsDialog m_strokeEditor;
    GradientOptionsDialog m_fillEditor;
    PatternBrowserDialog m_patternBrowser;
    bool m_basicColours;
    int m_selectedIndex = -1;
    int m_previousIndex = -1;
    int m_paletteHeight = -1;
    std::unique_ptr<ColourCompareSwatch[]> m_palette;
    COLORREF m_basic[8] = {};
    int m_basicCount = 0;
};
