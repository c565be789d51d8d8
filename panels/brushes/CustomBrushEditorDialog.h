// The "Custom Brush Editor" window: a test surface to try the brush on, the stamp options panel with
// the brush list, and "Create Brush", which saves the whole list to the brush list file. The custom
// brush's option panel opens it (RunCustomBrushEditor) and takes the list back afterwards.
#pragma once

#include "imaging/brush/CustomBrushStyle.h"
#include "panels/brushes/BrushTestSurface.h"
#include "panels/brushes/StampOptionsPanel.h"
#include "ui/window/LDialog.h"

constexpr int kBrushTestSurfaceId = 1044;
constexpr int kClearTestSurfaceButton = 1053;
// Commands sent to the caller's window: a stock brush asks for its defaults (the index is held by
// the dialog, ResetIndex), and the preset command passed on from the panel.
constexpr int kResetStockBrushCommand = 105;
constexpr int kBrushPresetCommand = 153;

class CustomBrushEditorDialog : public LDialog {
public:
    // caller: the window that gets the reset and preset commands (may be null).
    explicit CustomBrushEditorDialog(HWND caller);
    ~CustomBrushEditorDialog() override;

    // Before the window opens: the brushes to edit (taken over, the head ends null) and the colour
    // stamps are tinted with.
    void SetBrushes(CustomBrushStyle*& stock, const StylePaint& strokePaint);
    // Runs the window modally; true when it ended with "Create Brush".
    bool Run(HWND owner);

    void OnInitDialog() override;
    bool OnOK() override;
    void ShowHelp() override;
    void OnCommand(WPARAM wparam, int code) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // Every brush, stock then added, as one list for the caller; the panel's lists end empty.
    CustomBrushStyle* TakeBrushLists() { return m_panel.TakeBrushLists(); }
    int SelectedIndex() const { return m_panel.SelectedIndex(); }
    // Selects the n-th stock brush and shows it (nothing for a position outside the list).
    void SelectStockBrush(int index) { m_panel.SelectStockBrush(index); }
    int ResetIndex() const { return m_resetIndex; }

    StampOptionsPanel& Panel() { return m_panel; }
    BrushTestSurface& Surface() { return m_surface; }

    // The brush list file that "Create Brush" writes (tests point it elsewhere; null restores it).
    static void SetBrushListPathForTesting(const wchar_t* path);

private:
    void PlaceControls();
    void OnStyleChanged();

    HWND m_caller;
    bool m_penInput = false;
    int m_resetIndex = -1;
    BrushTestSurface m_surface;
    StampOptionsPanel m_panel;
};

// Opens the editor over the caller with a copy of the brushes. After "Create Brush" the list is
// replaced by the edited one (stock then added) and selectedIndex holds the selected brush's position;
// true then. After "Cancel" the list and index stay as they were.
bool RunCustomBrushEditor(HWND caller, CustomBrushStyle*& brushes, const StylePaint& strokePaint, int& selectedIndex);
