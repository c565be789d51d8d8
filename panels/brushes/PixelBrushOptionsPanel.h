// PixelBrushOptionsPanel ("Pixel Brush Options", panel 4038): the pixel art tool's pen size in cells
// (1 to 32), its density (the percent slider the host reads as the tool's opacity) and its mode:
// "Draw", "Erase" or "Move" (keys D, E and M). "Erase" and "Move" are laid out only while the panel
// shows a selected pixel art element, and enabled only while that element has cells. The panel keeps
// no property record: the tool takes its values through ApplyToTool.
#pragma once

#include "imaging/LImage.h"
#include "panels/brushes/BrushOptionPanel.h"

class ColourPanelAccess;
class PixelBrushTool;

constexpr int kPixelBrushPanelId = 4038;
constexpr int kPixelSizeLabel = 3000;
constexpr int kPixelSizeSpin = 3001; // its edit is 3002
constexpr int kPixelSizeEdit = 3002;
constexpr int kPixelDensityLabel = 3007;
constexpr int kPixelDensitySlider = 3008;
constexpr int kPixelDensityValue = 3009;
constexpr int kPixelSizeSlider = 3010;  // expanded layout
constexpr int kPixelDensitySpin = 3011; // expanded layout; its edit is 3012
constexpr int kPixelDensityEdit = 3012;
constexpr int kPixelDrawButton = 3013;
constexpr int kPixelEraseButton = 3014;
constexpr int kPixelMoveButton = 3015;
// Commands of the mapped control notifications.
constexpr int kPixelSizeChanged = 1001;
constexpr int kPixelSizeLeft = 1002;
constexpr int kPixelDensityMoved = 1003;
constexpr int kPixelDensityEnded = 1004;
constexpr int kPixelSizeSliderMoved = 1005;
constexpr int kPixelSizeSliderEnded = 1006;
constexpr int kPixelDensityTyped = 1007;

class PixelBrushOptionsPanel : public BrushOptionPanel {
public:
    // colour: the colour panel (may be null); notify: the host window.
    PixelBrushOptionsPanel(ColourPanelAccess* colour, HWND notify);
    ~PixelBrushOptionsPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // "D", "E" and "M" choose the mode as their buttons do; true for those keys.
    bool OnKey(UINT virtualKey);
    // The tool takes the stroke colour at the panel's density (recolouring its selected cells), its
    // mode and its size; the buttons follow whether the element has cells.
    void ApplyToTool(PixelBrushTool& tool);
    // After the tool's cell selection changed: selected cells choose "Move", an empty element "Draw".
    void SyncFromSelection(PixelBrushTool& tool);
    // A selected pixel art element: the stroke colour from its selected cells when they share one, the
    // mode from the tool.
    void TakeFromTool(PixelBrushTool& tool);

    int32_t Size() const { return m_size; }
    int32_t Mode() const { return m_mode; }
    uint8_t DensityPercent() const { return m_densityPercent; }
    bool EditModesEnabled() const { return m_editModesEnabled != 0; }
    bool ShownForSelection() const { return m_shownForSelection != 0; }
    // Whether the file picture of each button loaded ("Draw", "Erase", "Move").
    bool HasFilePicture(int button) const;

    // ToolPanelAccess.
    float ToolSize() const override { return static_cast<float>(m_size); }
    void SetToolSize(float size) override;
    uint8_t Opacity() const override;
    void SetSelectionMark(bool mark, bool circle) override;
    // A pixel brush tool the panel has not shown yet is taken first (TakeFromTool); then the tool
    // takes the panel's values (ApplyToTool).
    void LoadFromTool(Tool* tool) override;
    // SyncFromSelection for a pixel brush tool.
    void SyncFromToolSelection(Tool* tool) override;
    void CommitEdits() override;
    int32_t PixelBrushSetting() const override { return m_size; }
    bool OnToolKey(uint32_t virtualKey) override { return OnKey(virtualKey); }
    void UseSliderLayout() override { ExpandControls(); }
    void ExpandControls();

    // The folder the three button pictures are read from (tests point it elsewhere; null restores the
    // user's "Brushes" folder).
    static void SetPictureFolderForTesting(const wchar_t* folder);

private:
    void LoadPictures();
    void ApplyPictures();
    void ChooseMode(int32_t mode);
    void ShowMode();
    void EnableEditModes(bool enable);
    void UpdateContentHeight();
    void OnSizeChanged();
    void OnSizeLeft();
    int DensityPosition() const;

    ColourPanelAccess* m_colour;
    int32_t m_size = 1;
    uint8_t m_densityPercent = 100;
    int32_t m_mode = 0;
    uint8_t m_editModesEnabled = 0;
    uint8_t m_shownForSelection = 0;
    uint8_t m_initialised = 0;
    uint8_t m_expanded = 0;
    const void* m_shownTool = nullptr; // the last tool taken, only compared
    LImage m_pictures[3];
};
