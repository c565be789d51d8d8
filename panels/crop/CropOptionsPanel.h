// "Crop Options": the crop tool's panel. It shows the size of the crop
// rectangle the user drags, lets the user type an exact size in a unit, fix an
// aspect ratio and an orientation, and crop the project to the rectangle
// ("Crop") or drop it ("Deselect"). The extended layout (feature "DRPl") has a
// picture with an instruction, the ratio, orientation and unit boxes and two
// editable size fields; the plain layout shows the size as two lines of text.
// Sizes are kept in project pixels; 0 x 0 means that there is no rectangle, and
// then the ratio steps change nothing.
#pragma once

#include "imaging/LImage.h"
#include "tools/ToolPanelAccess.h"
#include "ui/controls/LCustomControl.h"
#include "ui/dialogs/LNumberEdit.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

#include <cstdint>

constexpr int kCropOptionsPanelId = 4009;

// The entries of "Aspect Ratio:": text and width-to-height ratio ("Custom" and
// "Original" are computed when chosen).
struct CropAspectRatio {
    const wchar_t* text;
    float ratio;
};
constexpr int kCropAspectRatioCount = 12;
extern const CropAspectRatio kCropAspectRatios[kCropAspectRatioCount];

// The picture beside the instruction, drawn stretched over a grey square.
class CropPreviewWindow : public LImeCustomControl {
public:
    void Paint(LGraphics& graphics) override;

    LImage picture;
    float side = 0.0f; // the side length the picture is drawn at
};

class CropOptionsPanel : public OptionPanel, public ToolPanelAccess {
public:
    // Items (a number field n has its edit at n + 1) and the commands their
    // changes give.
    static constexpr int kWidthLine = 3000;
    static constexpr int kHeightLine = 3001;
    static constexpr int kCropButton = 3002;
    static constexpr int kDeselectButton = 3003;
    static constexpr int kPreview = 3004;
    static constexpr int kInstruction = 3005;
    static constexpr int kAspectLabel = 3006;
    static constexpr int kAspectBox = 3007;
    static constexpr int kSeparator1 = 3008;
    static constexpr int kOrientationLabel = 3009;
    static constexpr int kPortrait = 3010;
    static constexpr int kLandscape = 3011;
    static constexpr int kSeparator2 = 3012;
    static constexpr int kUnitLabel = 3013;
    static constexpr int kUnitBox = 3014;
    static constexpr int kWidthLabel = 3015;
    static constexpr int kWidthField = 3016;
    static constexpr int kWidthEdit = 3017;
    static constexpr int kHeightLabel = 3018;
    static constexpr int kHeightField = 3019;
    static constexpr int kHeightEdit = 3020;
    static constexpr int kKeepAspect = 3021;
    static constexpr int kSeparator3 = 3022;
    static constexpr int kWidthTyped = 2001;
    static constexpr int kHeightTyped = 2002;
    static constexpr int kUnitChosen = 2003;
    static constexpr int kAspectChosen = 2004;
    // Notifications to the host: "Crop" (wparam 1) or "Deselect" (0), and the
    // tool's settings changed.
    static constexpr int kNotifyCrop = 25;
    static constexpr int kNotifyToolSettings = 35;

    // host: the window told of the notifications. The layout follows "DRPl", the
    // unit "UnitDefault".
    explicit CropOptionsPanel(HWND host);
    ~CropOptionsPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // Enables or disables "Crop", "Deselect" (and the extended layout's
    // controls); disabling also forgets the crop size.
    void EnableCropControls(bool enable);
    // Stores and shows the rectangle's size in pixels; both non-zero mark a
    // rectangle as present.
    void SetCropSize(uint32_t width, uint32_t height);
    // The crop tool takes the typed size (same left and top), the aspect lock and
    // the typed mark. Extended layout only; false for a tool of another kind.
    bool ApplyToCropTool(Tool* tool);

    // ToolPanelAccess: what the host and the editor ask of the crop panel.
    void SetPreviewWidth(int pixels) override;
    void ResetCrop() override;
    void SetUpAreaCrop() override { EnableCropControls(true); }
    void ShowCropSize(int width, int height) override;
    void ClearCropPending() override { m_sizeTyped = false; }
    void SetPanelResolution(int32_t dotsPerInch) override;
    void SetCropImageSize(int32_t width, int32_t height) override;
    // The host's hand-off after a change of the panel (35) or of the crop tool: a pending change of the
    // panel's size or lock goes to the tool, else the panel shows the tool's box.
    void LoadFromTool(Tool* tool) override;

    uint32_t CropWidth() const { return m_cropWidth; }
    uint32_t CropHeight() const { return m_cropHeight; }
    int32_t Unit() const { return m_unit; }
    int32_t AspectChoice() const { return m_aspectChoice; }
    float TargetRatio() const { return m_targetRatio; }
    bool KeepsAspectRatio() const { return m_keepAspect; }
    bool IsCropActive() const { return m_cropActive; }
    bool IsSizeTyped() const { return m_sizeTyped; }
    bool IsExtendedLayout() const { return m_extended; }
    const CropPreviewWindow& Preview() const { return m_preview; }

private:
    void ShowSize();
    void ShowUnitLabels();
    void ShowOrientation();
    void CheckAspectChoice();
    void ApplyAspectChoice();
    void FitToAspect(bool fromField, bool widthTyped);
    void OnSizeTyped(bool width);
    void OnOrientationClicked();
    void OnCrop();
    // The panel's size or lock changed for the tool: marked pending and told to the host (35).
    void TellToolSettingsChanged();
    void ApplyControlStates();
    // The unit value of a pixel count in the panel's unit.
    double UnitValue(uint32_t pixels) const;
    // The ratio of an aspect entry: "Original" the project's, the others the
    // table's.
    float ChosenRatio() const;
    int InstructionHeight(int width) const;
    void UpdateContentSize();

    HWND m_host;
    int32_t m_resolution = 72;
    uint32_t m_cropWidth = 0;
    uint32_t m_cropHeight = 0;
    uint32_t m_imageWidth = 500;
    uint32_t m_imageHeight = 500;
    int32_t m_aspectChoice = 0;
    int32_t m_layoutWidth = 0;
    float m_targetRatio = 1.0f;
    bool m_keepAspect = false;
    bool m_updating = false;
    bool m_cropActive = false;
    bool m_extended;
    bool m_sizeTyped = false;
    bool m_toolPending = false; // a change of the panel the crop tool has not taken yet
    int32_t m_unit;
    CropPreviewWindow m_preview;
    LNumberEdit m_widthField;
    LNumberEdit m_heightField;
};
