// ColorizeBrushPanel ("Colorize Brush Panel", panel 4045): the colorize brush's size (0 to 200),
// hardness (0 to 100) and strength (0 to 100 percent, kept as an alpha byte) on three sliders with
// their value labels, and the mode buttons "Colorize" and "Erase" (the current one disabled). The
// end of a slider drag and a mode change send 156; the tool reads the values from the panel.
#pragma once

#include "panels/brushes/BrushOptionPanel.h"

constexpr int kColorizePanelId = 4045;
constexpr int kColorizeSizeLabel = 3000;
constexpr int kColorizeHardnessLabel = 3001;
constexpr int kColorizeStrengthLabel = 3002;
constexpr int kColorizeSizeSlider = 3003;
constexpr int kColorizeHardnessSlider = 3004;
constexpr int kColorizeStrengthSlider = 3005;
constexpr int kColorizeSizeValue = 3006;
constexpr int kColorizeHardnessValue = 3007;
constexpr int kColorizeStrengthValue = 3008;
constexpr int kColorizeModeButton = 3009;
constexpr int kColorizeEraseButton = 3010;
// Every move of the three sliders (size, hardness, strength), then the ends of their drags.
constexpr int kColorizeSizeMoved = 1001;
constexpr int kColorizeHardnessMoved = 1002;
constexpr int kColorizeStrengthMoved = 1003;
constexpr int kColorizeSizeEnded = 1004;
constexpr int kColorizeHardnessEnded = 1005;
constexpr int kColorizeStrengthEnded = 1006;
// The colorize panel's one notification: its settings changed.
constexpr int kNotifyColorizeSettings = 156;

class ColorizeBrushPanel : public BrushOptionPanel {
public:
    explicit ColorizeBrushPanel(HWND notify);

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    int32_t Size() const { return m_size; }
    int32_t Hardness() const { return m_hardness; }
    uint8_t Strength() const { return m_strength; }
    // 0 colorize, 1 erase.
    uint8_t Mode() const { return m_mode; }

    // ToolPanelAccess: the brush size and the strength as the tool's opacity.
    float ToolSize() const override { return static_cast<float>(m_size); }
    uint8_t Opacity() const override { return m_strength; }
    // The canvas's brush: size, hardness as sharpness, strength as opacity; the erase mode paints from
    // the alternate picture.
    bool BuildBrushRecord(CanvasBrushRecord& out) const override;

private:
    // Stores the slider's position; true for a slider of this panel.
    bool TakeSlider(int sliderId);
    void ShowValues();
    void SetMode(uint8_t mode);

    int32_t m_size = 50;
    int32_t m_hardness = 100;
    uint8_t m_strength = 255;
    uint8_t m_mode = 0;
};
