// ImageOptionsPanel: the "Image Options" panel of the image tool and of selected pictures. It edits the
// picture's rotation (typed, or in quarter turns), its flips, the aspect lock the picture's edit tool
// obeys, the blend mode (a row added once, on a feature flag), whether the picture is drawn vectorized and
// the detail of that vectorization; while the edit tool skews, warps or distorts it also offers Apply and
// Cancel. Notifications go to the host window (WM_APP + 200 + code).
#pragma once

#include "elements/images/ImageProperties.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <cstdint>
#include <windows.h>

class TransformTool;

constexpr int kImageOptionsPanelIdentifier = 4016;

// Notifications to the host window.
constexpr int kImageNotifyApplied = 2;    // a flip, the blend mode, vectorization or a new detail (posted)
constexpr int kImageNotifyChanged = 35;   // the aspect lock, and after the 2 of a flip
constexpr int kImageNotifyToolState = 84; // wParam 1 Apply, 0 Cancel
constexpr int kImageNotifyRotation = 102; // wParam the new rotation in whole degrees, 0 to 360
constexpr int kImageNotifyRelayout = 109; // the panel's height may have changed

class ImageOptionsPanel : public OptionPanel, public ToolPanelAccess {
public:
    // Items.
    static constexpr int kLockAspect = 3000;
    static constexpr int kVectorize = 3001;
    static constexpr int kDetailSlider = 3002;
    static constexpr int kDetailLabel = 3003;
    static constexpr int kFlipHorizontal = 3005;
    static constexpr int kFlipVertical = 3006;
    static constexpr int kApply = 3007;
    static constexpr int kCancel = 3008;
    static constexpr int kRotationLabel = 3009;
    static constexpr int kRotationSpin = 3010; // its edit is 3011
    static constexpr int kRotationEdit = 3011;
    static constexpr int kBlendLabel = 3012;
    static constexpr int kBlendCombo = 3013;
    static constexpr int kTurnClockwise = 3014;
    static constexpr int kTurnCounterClockwise = 3015;
    static constexpr int kDetailValue = 3016;
    // Commands.
    static constexpr int kRotationTyped = 4001;
    static constexpr int kBlendChosen = 4002;
    static constexpr int kDetailMoved = 4003;
    static constexpr int kDetailReleased = 4004;
    // Pictures of the turn buttons.
    static constexpr int kTurnClockwisePicture = 2184;
    static constexpr int kTurnCounterClockwisePicture = 2185;
    // Tries of the posted detail notification before it is given up (the host may be gone).
    static constexpr int kDetailPostTries = 5;

    explicit ImageOptionsPanel(HWND host);
    ~ImageOptionsPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void UpdateContentSize();
    // The "Blend Mode:" row, once.
    void CreateBlendModeRow();
    void AddBlendModeRow() override;

    // The edit tool's state: Apply and Cancel while it skews, warps or distorts, and its rotation.
    void SyncWithTransformTool(const TransformTool& tool);
    void ShowEditToolState(Tool* tool) override;
    // Shows the angle (taken into 0 to 360) in the rotation field; with store it becomes the stored
    // rotation too (above 270 as its negative remainder).
    void SetRotation(float angle, bool store);
    // The panel's settings into the snapshot, and out as a copy of it.
    void GetImageProperties(ImageProperties& out);
    // Shows an element's settings; the aspect lock is turned back on.
    void LoadImageProperties(const ImageProperties& record);

    // ToolPanelAccess: the element's record takes the panel's settings; the record shown; what the
    // picture's edit tool takes.
    void LoadImageRecord(const ImageProperties& record) override { LoadImageProperties(record); }
    bool BuildImageRecord(ImageProperties& out) const override;
    bool ReadImageTransform(ImagePanelTransform& out) const override;

    const ImageProperties& Values() const { return m_values; }
    bool LockAspect() const { return m_lockAspect != 0; }
    bool ShowsApplyAndCancel() const { return m_showApply != 0; }
    bool HasBlendRow() const { return m_blendRow != 0; }
    int32_t LastAppliedDetail() const { return m_appliedDetail; }
    // The last balloon shown (empty for none).
    const wchar_t* LastMessage() const { return m_lastMessage; }
    // Tests replace the posting of the detail notification (null restores PostMessageW).
    using PostFunction = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
    static void SetPostForTesting(PostFunction post);

private:
    void RotateBy90(bool clockwise);
    void ApplyTypedRotation();
    void ApplyDetail();
    void UpdateDetailLabel();
    void ShowMessage(int item, const wchar_t* text);
    void Notify(int code, WPARAM wparam = 0);
    void WriteRotationField(int degrees);
    void CreateTurnButton(int id, int picture, int side);

    ImageProperties m_snapshot;
    int32_t m_appliedDetail = 0;
    ImageProperties m_values;
    HWND m_host;
    HWND m_tooltips = nullptr;
    uint8_t m_suspended = 0;
    uint8_t m_lockAspect = 1;
    uint8_t m_showApply = 0;
    uint8_t m_blendRow = 0;
    uint8_t m_setting = 0;
    const wchar_t* m_lastMessage = L"";
};
