// OutlineShapePanel: the common part of the star and bubble option panels: "Stroke Width:" with a number
// field (and, once the host expands the shape panels, a slider 0 to 500 below it). Both send only
// notification 35 (settings changed) to the host window.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

#include <cstdint>

class ColourPanelAccess;
struct StyledPath;

constexpr int kOutlineWidthLabel = 3000;
constexpr int kOutlineWidthSpin = 3001;
constexpr int kOutlineWidthEdit = 3002;
constexpr int kOutlineWidthTyped = 1001;
constexpr int kOutlineWidthLeft = 1002;
constexpr int kOutlineSliderMoved = 1003;
constexpr int kOutlineSliderEnded = 1004;

class OutlineShapePanel : public OptionPanel, public ToolPanelAccess {
public:
    // minimumWidth: the up-down's lower bound (0 for the star, 1 for the bubble).
    OutlineShapePanel(int panelId, const wchar_t* title, int sliderId, int minimumWidth, ColourPanelAccess* colour,
                      HWND host);

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    float StrokeWidth() const { return m_width; }
    bool IsExpanded() const { return m_expanded != 0; }
    // Once: adds the slider below the width row.
    void ExpandControls();

    // ToolPanelAccess.
    float ToolSize() const override { return m_width; }
    void UseSliderLayout() override { ExpandControls(); }

protected:
    virtual void CreateExtraControls() {}
    // Lays the rows below the width row out from y.
    virtual void LayoutExtraControls(int x, int y, int width) { (void)x, (void)y, (void)width; }
    virtual bool OnExtraCommand(int command)
    {
        (void)command;
        return false;
    }
    // The content height in dialog units without the slider.
    virtual int ContentUnits() const = 0;
    void UpdateContentHeight();
    void Send(int code);
    // A preview's look: the width field's position as the stroke width, the colour panel's stroke and a
    // copy of its fill, round caps and join, solid; the design box as its bounds.
    void StylePreview(StyledPath& styled, const LRectF& box) const;

    ColourPanelAccess* m_colour;
    HWND m_host;
    uint8_t m_updating = 0;
    uint8_t m_expanded = 0;
    float m_width = 1.0f;

private:
    void CreateSliderControl();

    int m_sliderId;
    int m_minimumWidth;
};
