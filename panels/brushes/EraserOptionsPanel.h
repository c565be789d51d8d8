// EraserOptionsPanel ("Eraser Options", panel 4010): the eraser's size, 1 to 500, in one number field.
// A typed size in range applies at once (notification 36); leaving the field with a size out of range
// moves it to the nearer bound and says so. Entering the field selects its number, so that what is
// typed replaces the size rather than being added to its digits.
#pragma once

#include "panels/brushes/BrushOptionPanel.h"

constexpr int kEraserPanelId = 4010;
constexpr int kEraserSizeLabel = 3000;
constexpr int kEraserSizeSpin = 3001; // its edit is 3002
constexpr int kEraserSizeEdit = 3002;
constexpr int kEraserSizeChanged = 1001;
constexpr int kEraserSizeLeft = 1002;
constexpr int kEraserSizeEntered = 1003;

class EraserOptionsPanel : public BrushOptionPanel {
public:
    explicit EraserOptionsPanel(HWND notify);

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // Clamps to 1 to 500; a size other than the field's is written there and applied as if typed.
    void SetStrokeSize(int size);
    int Size() const { return m_size; }

    // ToolPanelAccess: the eraser's size (the erase stroke's width); its second value is always 0.
    float ToolSize() const override { return static_cast<float>(m_size); }
    void SetToolSize(float size) override;

private:
    void OnSizeChanged();

    int32_t m_size = 10;
};
