// ShapePanel: the common part of the box-shape option panels (rectangle and rounded rectangle, ellipse
// and circle, polygon, triangle). Each shows a stroke width row, its kind's extra row, the width and
// height rows of a selected shape (DimensionFields) and, once the host asks, a slider layout and a
// "Blend Mode:" row.
//
// In tool mode (nothing of the kind selected) its values are what the tool draws with; in editing mode
// (the host marked one selected element of the kind) every change is applied to that element: the panel
// sends notification 2 and the editor copies the one value that changed onto the element's record. A
// change made while the left mouse button is held waits for the button's release (a 300 ms timer on a
// hidden window, restarted while the button stays down), so a slider drag or held arrow is one change.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "panels/shapes/DimensionFields.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"
#include "ui/window/DeferredCall.h"

#include <windows.h>

#include <cstdint>

// The item identifiers and commands of one member of the family (a spin n has its edit at n + 1).
struct ShapePanelItems {
    int32_t widthLabel;
    int32_t widthField;
    int32_t heightLabel;
    int32_t heightField;
    int32_t strokeSlider;
    int32_t blendLabel;
    int32_t blendCombo;
    int32_t widthCommand; // size field commands
    int32_t heightCommand;
    int32_t strokeLeft; // the stroke width edit lost the focus
    int32_t sliderMoved;
    int32_t sliderEnded;
};

// Items and commands every member shares.
constexpr int kShapeStrokeLabel = 3000;
constexpr int kShapeStrokeSpin = 3001;
constexpr int kShapeStrokeEdit = 3002;
constexpr int kShapeStrokeTyped = 1001;
constexpr int kShapeBlendChosen = 4001;
constexpr int kShapeMaximumWidth = 500;
// Notifications to the host window.
constexpr int kShapeNotifyApplied = 2;
constexpr int kShapeNotifySettingsChanged = 35;

class ShapePanel : public OptionPanel, public ToolPanelAccess, private DimensionFieldsListener {
public:
    ShapePanel(int panelId, const wchar_t* title, const ShapePanelItems& items, ColourPanelAccess* colour, HWND host);
    ~ShapePanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void OnDestroy() override;

    // Editing mode: the host marked exactly one selected element of the kind (circle: a circle).
    bool IsEditing() const { return m_dims.visible != 0; }
    float StrokeWidth() const { return m_strokeWidth; }
    int32_t BlendMode() const { return m_blendMode; }
    const LRectF& Bounds() const { return m_bounds; }
    int32_t LastChangedCommand() const { return m_lastCommand; }
    DimensionFields& Dimensions() { return m_dims; }
    bool HasSliderLayout() const { return m_sliderLayout != 0; }
    bool HasBlendRow() const { return m_blendRow != 0; }

    // Shows the element's bounds in the size fields when they differ from those stored, and stores them.
    void ShowElementBounds(const LRectF& bounds);
    void SetResolution(int32_t dotsPerInch);
    // Once per panel: the slider layout, and the blend row.
    void RevealSliders();
    void RevealBlendRow();
    // The balloon "Trying to create an empty shape element" at the stroke width edit.
    void ExplainEmptyShape();

    // The deferred apply's hidden window and timer, for tests that fire it by message.
    HWND ApplyTimerWindow() const { return m_timerWindow; }
    UINT_PTR ApplyTimerId() const { return m_apply.TimerId(); }
    bool IsApplyPending() const { return m_apply.IsPending(); }

    // ToolPanelAccess.
    void SetSelectionMark(bool mark, bool circle) override { m_dims.SetVisible(mark, circle); }
    float ToolSize() const override { return m_strokeWidth; }
    void UseSliderLayout() override { RevealSliders(); }
    void AddBlendModeRow() override { RevealBlendRow(); }
    void ExplainRejectedShape() override { ExplainEmptyShape(); }
    void SetPanelResolution(int32_t dotsPerInch) override { SetResolution(dotsPerInch); }
    // The selected shape's tool: its box shows in the size fields (a resize drag's new size).
    void LoadFromTool(Tool* tool) override;

protected:
    // The kind's extra row (corner radius, number of sides): made, laid out at y (which it advances),
    // its slider-layout controls, its commands (true when handled).
    virtual void CreateExtraRow() {}
    virtual void LayoutExtraRow(int x, int& y, int width) { (void)x, (void)y, (void)width; }
    virtual void CreateExtraSliders() {}
    virtual bool OnExtraCommand(int command)
    {
        (void)command;
        return false;
    }
    // The content height in pixels of the kind's rows without the blend row.
    virtual int BaseContentHeight() const = 0;
    // The extra row's label item, 0 without one.
    virtual int ExtraRowLabel() const { return 0; }
    // The label column: 60 dialog units, wider when a row's label ("Rounded Corners:", "Number of
    // Sides:") needs more in the panel's font, so that no label is cut.
    int LabelColumnWidth() const;
    // The height in pixels the extra row's layout takes (0 without one).
    virtual int ExtraRowsHeight() const { return 0; }
    // The bounds from the typed size fields (the ellipse keeps a circle square).
    virtual void ApplyTypedSize(int command, long double width, long double height);
    // Whether the last changed command is a stroke width command or a size command.
    bool IsStrokeCommand(int command) const;
    bool IsSizeCommand(int command) const;

    // A new record of the kind: the colour panel's stroke, its fill when that shows, the width, the
    // bounds in editing mode, the blend mode once the blend row exists.
    template <typename Record>
    void FillNewRecord(Record& out) const;
    // The base with the one value of the last changed command copied over (the shared ones).
    template <typename Record>
    void CopySharedChange(Record& out) const;

    // Sends the notification to the host window.
    void Send(int code, WPARAM wparam = 0, LPARAM lparam = 0);
    // 2 at once, or after the button's release while editing with the left button held.
    void ApplyChange();
    // Writes the panel's values of the loaded record into the controls.
    void LoadShared(float strokeWidth, int32_t blendMode, const LRectF& bounds);
    // The stored width rounded into the spin, under the updating guard.
    void ShowStoredWidth();
    void SetSpinGuarded(int spin, int value);
    void SetSliderGuarded(int slider, int value);

    int DialogY(int units) const { return DialogUnitsToPixelsY(units); }

    ShapePanelItems m_items;
    DimensionFields m_dims;
    ColourPanelAccess* m_colour;
    HWND m_host;
    uint8_t m_updating = 0;
    uint8_t m_sliderLayout = 0;
    uint8_t m_blendRow = 0;
    int32_t m_lastCommand = -1;
    float m_strokeWidth = 1.0f;
    int32_t m_blendMode = 0;
    LRectF m_bounds = {0, 0, 0, 0};
    LRectF m_shownBounds = {0, 0, 0, 0};

private:
    void OnDimensionVisibilityChanged() override;
    void OnApplyTimer();
    bool ValidateStrokeWidth();
    void OnStrokeTyped();
    void OnStrokeLeft();
    void OnSizeTyped(int command);
    void OnStrokeSlider(bool ended);
    void CreateBlendRow();
    void UpdateContentHeight();

    HWND m_timerWindow = nullptr;
    DeferredCall m_apply{CallOwnerMethod<ShapePanel, &ShapePanel::OnApplyTimer>, 300};
};

template <typename Record>
void ShapePanel::CopySharedChange(Record& out) const
{
    if (IsStrokeCommand(m_lastCommand))
        out.strokeWidth = m_strokeWidth;
    else if (IsSizeCommand(m_lastCommand))
        out.SetBounds(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
    else if (m_lastCommand == kShapeBlendChosen)
        out.blendMode = m_blendMode;
}

template <typename Record>
void ShapePanel::FillNewRecord(Record& out) const
{
    if (m_colour) {
        out.stroke = m_colour->GetStrokePaint();
        const PaintValue fill = m_colour->GetFillPaint();
        if (fill.alpha != 0 || fill.IsPattern())
            out.SetFillPaint(&fill);
    }
    out.strokeWidth = m_strokeWidth;
    if (IsEditing())
        out.SetBounds(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
    if (m_blendRow)
        out.blendMode = m_blendMode;
}
