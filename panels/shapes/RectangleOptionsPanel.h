// RectangleOptionsPanel: "Rectangle Options" (panel 4001, corner radius from 0) and "Rounded Rectangle
// Options" (4044, corner radius from 5, starting at 5): the shape panel's rows plus "Rounded Corners:",
// a slider from the minimum radius to 500 (with a spin beside it in the slider layout).
#pragma once

#include "elements/RectangleProperties.h"
#include "panels/shapes/ShapePanel.h"

constexpr int kRectanglePanelId = 4001;
constexpr int kRoundedRectanglePanelId = 4044;
constexpr int kCornerLabel = 3003;
constexpr int kCornerSlider = 3004;
constexpr int kCornerSpin = 3012;
constexpr int kCornerSliderEnded = 1003;
constexpr int kCornerSpinTyped = 1007;
constexpr int kCornerSliderMoved = 1009;

class RectangleOptionsPanel : public ShapePanel {
public:
    RectangleOptionsPanel(int panelId, ColourPanelAccess* colour, HWND host);

    // Without a base a new record from the panel; with one the base with the last changed value.
    RectangleProperties& GetProperties(RectangleProperties& out, const RectangleProperties* base) const;
    void CopyChangedValue(RectangleProperties& out) const;
    void LoadProperties(const RectangleProperties& record);
    float CornerRadius() const { return m_cornerRadius; }
    int32_t MinimumRadius() const { return m_minimumRadius; }

    bool BuildRectangleRecord(RectangleProperties& out, const RectangleProperties* base) const override
    {
        GetProperties(out, base);
        return true;
    }
    void LoadRectangleRecord(const RectangleProperties& record) override { LoadProperties(record); }

protected:
    void CreateExtraRow() override;
    void LayoutExtraRow(int x, int& y, int width) override;
    int ExtraRowLabel() const override { return kCornerLabel; }
    void CreateExtraSliders() override;
    bool OnExtraCommand(int command) override;
    int BaseContentHeight() const override;
    int ExtraRowsHeight() const override;

private:
    void ShowRadius();

    int32_t m_minimumRadius;
    float m_cornerRadius;
};
