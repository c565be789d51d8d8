#pragma once
// StrokeOptionsPanel: what the six freehand option panels ("Brush Options", "Pencil Options", "Pen
// Options", "Marker Options", "Crayon Options", "Spray Options") share. Each sets up its drawing tool
// and edits the selected strokes of its kind: a stroke size field, a smoothing slider and a density
// (opacity) slider, the brush also a softness slider; "Allow line editing" while it shows selected
// strokes; "Apply" and "Cancel" while a point of a selected stroke is dragged. The stroke colour is the
// colour panel's stroke paint; the density sets the alpha that goes with it.
//
// Every change is told to the host window (WM_APP + 200 + code): 2 asks the editor to copy the one
// setting changed last onto the selected strokes (through the member's record building with the
// stroke's record), 35 the settings changed, 36 the size, 37 the density, 82 the smoothing, 84 a
// pending stroke edit ended, 109 a stroke edit is pending. A held up-down arrow over selected strokes
// and a typed density are applied once, 300 ms after the changes pause and the button is up.
#include "panels/common/LineEditButtons.h"
#include "panels/strokes/ApplyDeferTimer.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <cstdint>

class ColourPanelAccess;
struct PaintValue;

// Controls. A spin edit n is the up-down n with its buddy edit n + 1.
enum StrokePanelItem : int {
    kStrokeSizeLabel = 3000,
    kStrokeSizeSpin = 3001, // edit 3002
    kStrokeSizeSlider = 3003,
    kStrokeSoftnessLabel = 3004,
    kStrokeSoftnessSlider = 3005,
    kStrokeSoftnessValue = 3006,
    kStrokeSoftnessSpin = 3007, // edit 3008
    kStrokeSmoothingLabel = 3009,
    kStrokeSmoothingSlider = 3010,
    kStrokeSmoothingValue = 3011,
    kStrokeSmoothingSpin = 3012, // edit 3013
    kStrokeDensityLabel = 3014,
    // 3015 to 3019 are the pen's line-style menu commands.
    kStrokeDensitySlider = 3020,
    kStrokeDensityValue = 3021,
    kStrokeDensitySpin = 3022, // edit 3023
    kStrokeLineEditingCheck = 3024,
    kStrokeApplyButton = 3025,
    kStrokeCancelButton = 3026,
    kStrokeLineEditPoints = 3040, // the line-editing group, never in use
    kStrokeLineEditControls = 3041,
};

// The commands the slider, spin and edit mappings send.
enum StrokePanelCommand : int {
    kStrokeSizeEdited = 1000,
    kStrokeSizeMoved = 1001,
    kStrokeSizeDropped = 1002,
    kStrokeSoftnessMoved = 1003,
    kStrokeSoftnessDropped = 1004,
    kStrokeSoftnessEdited = 1005,
    kStrokeSmoothingMoved = 1006,
    kStrokeSmoothingDropped = 1007,
    kStrokeSmoothingEdited = 1008,
    kStrokeDensityMoved = 1009,
    kStrokeDensityDropped = 1010,
    kStrokeDensityEdited = 1011,
    // 1012 is the pen's blend list.
    kStrokeSizeEntered = 1013,
};

// Notifications to the host.
enum StrokePanelNotice : int {
    kStrokeNoticeApply = 2,
    kStrokeNoticeChanged = 35,
    kStrokeNoticeSize = 36,
    kStrokeNoticeDensity = 37,
    kStrokeNoticePenType = 58,
    kStrokeNoticeSmoothing = 82,
    kStrokeNoticeEditEnded = 84,
    kStrokeNoticeEditPending = 109,
};

// What one member of the family is called and how its size behaves.
struct StrokePanelTraits {
    const wchar_t* name;      // "Brush": the size message and the size tooltip
    const wchar_t* lowerName; // "brush": the density tooltip
    int minimumSize;          // 1, the crayon 5; the maximum is 500 for all
    bool softness;            // the brush's softness row
    bool noticesBeforeApply;  // the marker and spray tell 36 and 35 before applying a typed size
    bool ignoreSameSize;      // the pen: a typed size equal to the shown one does nothing
};

constexpr int kStrokeMaximumSize = 500;

class StrokeOptionsPanel : public OptionPanel, public ToolPanelAccess {
public:
    // The setting the user changed last, which a selected stroke takes over.
    enum class Setting { None, Size, Smoothing, Softness, Density, LineEditing, Other };

    // notify: the host window the notifications go to; colour: the colour panel (may be null).
    StrokeOptionsPanel(int panelId, const wchar_t* title, const StrokePanelTraits& traits, HWND notify,
                       ColourPanelAccess* colour);
    ~StrokeOptionsPanel() override;

    // --- the option panel ---
    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // --- the operations of the family ---
    // The size clamped to the member's range; a changed value goes through the size field as if typed.
    void SetStrokeSize(float size);
    // Stores the colour and alpha and shows the alpha's density; nothing is sent.
    void SetStrokeColour(uint32_t colour, uint8_t alpha);
    // round(density x 0.01 x 255).
    uint8_t GetDensityAlpha() const;
    // The slider layout (a size slider, numeric fields beside softness, smoothing and density); once.
    void ExpandControls();
    // Whether the panel shows selected strokes: the check box follows, a pending edit is dropped.
    virtual void SetShownForSelection(bool shown);
    // The stroke edit tool's state: a dragged point makes the edit pending (109); otherwise the
    // line-editing group follows the tool's mode and selected point.
    void OnEditToolUpdate(Tool* tool);
    // The timer fired: waits while the left button is held, else applies (37 first for a typed density).
    void OnApplyTimer();

    // --- ToolPanelAccess ---
    void SetSelectionMark(bool mark, bool circle) override;
    // The host's shown-for-selection flag, written directly.
    void SetFreehandFlag(bool flag) override { SetShownForSelection(flag); }
    void RefreshLineEditing() override;
    float ToolSize() const override { return m_size; }
    void SetToolSize(float size) override { SetStrokeSize(size); }
    uint8_t Opacity() const override { return GetDensityAlpha(); }
    void TakeStrokePaint(uint32_t colour, uint8_t alpha) override { SetStrokeColour(colour, alpha); }
    void UseSliderLayout() override { ExpandControls(); }
    void ShowEditToolState(Tool* tool) override { OnEditToolUpdate(tool); }

    // --- state, for the members and the tests ---
    const StrokePanelTraits& Traits() const { return m_traits; }
    float Size() const { return m_size; }
    float Smoothing() const { return m_smoothing; }
    int32_t Softness() const { return m_softness; }
    uint32_t Colour() const { return m_colour; }
    uint8_t Alpha() const { return m_alpha; }
    bool LineEditing() const { return m_lineEditing != 0; }
    bool ShownForSelection() const { return m_shownForSelection != 0; }
    bool EditPending() const { return m_editPending != 0; }
    bool Expanded() const { return m_expanded != 0; }
    int32_t LastChanged() const { return m_lastChanged; }
    Setting ChangedSetting() const;
    const ApplyDeferTimer& ApplyTimer() const { return m_applyTimer; }
    // The density the alpha shows as: round(alpha x 0.003921569 x 100).
    static int DensityPercent(uint8_t alpha);

protected:
    // The record fields the family shares, loaded into the controls (LoadProperties' steps 1 to 5 and
    // 7): the colour panel's stroke paint becomes paint (the pencil's whole paint, a colour paint for
    // the others), whose colour and alpha the density shows; softness only for the brush (null
    // otherwise).
    void LoadCommonValues(float size, float smoothing, const PaintValue& paint, uint8_t lineEditing,
                          const uint32_t* softness);
    // The colour panel's stroke paint, black without the panel.
    PaintValue CurrentStrokePaint() const;
    ColourPanelAccess* ColourPanel() const { return m_colourPanel; }
    // The initial values, from the member's default record (its constructor).
    void SetInitialValues(float size, float smoothing, uint32_t colour, uint8_t alpha);
    void Send(int code, WPARAM wparam, LPARAM lparam);
    void SetLastChanged(int32_t control) { m_lastChanged = control; }
    // Sends 2 at once, or waits for the timer when the panel shows selected strokes and the left
    // button is held, or when the density field changed last.
    void ApplyOrDefer();
    // Rows below the family's and their height, in the members' order (the pen's extras).
    virtual void PrepareExtraRows() {}
    virtual void LayoutRowsAfterDensity(int x, int& y, int width) { (void)x, (void)y, (void)width; }
    virtual void LayoutRowsAfterCheckBox(int x, int& y, int width) { (void)x, (void)y, (void)width; }
    virtual int ExtraRowsHeight() const { return 0; }
    // A command the family does not know (the pen's buttons and menus); false when it is not one.
    virtual bool OnMemberCommand(int command)
    {
        (void)command;
        return false;
    }
    // Lays the panel out again and stores its content height.
    void UpdateContentHeight();
    uint8_t m_updating = 0;

private:
    void OnSizeEdited();
    void OnSliderMoved(int command);
    void OnFieldEdited(int command);
    void ShowValueTexts(bool softness, bool smoothing);
    void ShowDensity(int percent, bool moveSlider);
    void SetSizeControls(int size);
    void TakeStrokeColour(int percent);
    void ShowSizeRefusal();
    void ShowLineEditing();
    int RowHeight() const;
    int Gap() const;
    static void OnApplyTimerFired(void* owner);

    StrokePanelTraits m_traits;
    HWND m_notify;
    ColourPanelAccess* m_colourPanel;
    HWND m_tooltip = nullptr;
    LineEditButtons m_lineEditButtons;
    ApplyDeferTimer m_applyTimer;
    float m_size = 10.0f;
    float m_smoothing = 0.0f;
    int32_t m_softness = 0;
    uint32_t m_colour = 0;
    uint8_t m_alpha = 255;
    uint8_t m_shownForSelection = 0;
    uint8_t m_lineEditing = 0;
    uint8_t m_editPending = 0;
    uint8_t m_expanded = 0;
    int32_t m_lastChanged = -1;
    wchar_t m_sizeMessage[64] = {};
};
