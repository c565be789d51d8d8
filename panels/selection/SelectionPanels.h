// The option panels of the tools that select or transform rather than draw: "Wand Options" (the magic
// wand's and the fill tool's tolerance), "Selection Brush Options" (the brush's width), "Rotate Tool"
// (quarter and half turns and an exact rotation) and "Mirror Tool" (the mirror guide's orientation).
// Each sends its notifications to the host window (WM_APP + 200 + code) and ignores its own change
// commands while it writes its controls itself.
#pragma once

#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <cstdint>
#include <windows.h>

// Panel identifiers.
constexpr int kWandOptionsPanelId = 4021;
constexpr int kSelectionBrushPanelId = 4043;
constexpr int kRotateToolPanelId = 4040;
constexpr int kCenterGuidePanelId = 4039;

// Notifications to the host window.
constexpr int kPanelNotifySettingsChanged = 35; // wand tolerance or selection brush size changed
constexpr int kPanelNotifyBrushSize = 36;       // wParam the selection brush size
constexpr int kPanelNotifyGuideOrientation = 95;
constexpr int kPanelNotifyRotation = 102; // wParam the rotation in degrees
constexpr int kPanelNotifyCentreGuide = 124;
constexpr int kPanelNotifyRotationFocus = 130;

// The wand's tolerance range, the setting that keeps it between runs and the message out of range.
constexpr int kWandToleranceMinimum = 0;
constexpr int kWandToleranceMaximum = 100;
constexpr const wchar_t* kWandToleranceSetting = L"DefaulTolerance";

class WandOptionsPanel : public OptionPanel, public ToolPanelAccess {
public:
    // Items and commands.
    static constexpr int kLabel = 3000;
    static constexpr int kSlider = 3013;
    static constexpr int kSpin = 3001;
    static constexpr int kSliderMoving = 1004;
    static constexpr int kSliderEnded = 1005;
    static constexpr int kTyped = 3003;

    // The tolerance starts from "DefaulTolerance" (written with 64 or 5, by the feature pair, when missing).
    explicit WandOptionsPanel(HWND host);
    ~WandOptionsPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    bool ReadWandTolerance(int32_t& out) const override
    {
        out = m_tolerance;
        return true;
    }
    int32_t Tolerance() const { return m_tolerance; }
    bool SliderLayout() const { return m_sliderLayout; }
    // The last range or number message shown at the field (empty for none).
    const wchar_t* LastMessage() const { return m_lastMessage; }

private:
    void OnToleranceTyped();
    void ShowTolerance(int value);

    wchar_t m_lastMessage[128] = {};

    bool m_updating = false;
    bool m_sliderLayout;
    int32_t m_tolerance;
    HWND m_host;
    HWND m_tooltips = nullptr;
};

class SelectionBrushOptionsPanel : public OptionPanel, public ToolPanelAccess {
public:
    static constexpr int kLabel = 3009;
    static constexpr int kSlider = 3012;
    static constexpr int kSpin = 3010;
    static constexpr int kSliderMoving = 1001;
    static constexpr int kSliderEnded = 1002;
    static constexpr int kTyped = 1003;
    static constexpr int kMinimumSize = 4;
    static constexpr int kMaximumSize = 200;

    explicit SelectionBrushOptionsPanel(HWND host);
    ~SelectionBrushOptionsPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    int32_t BrushSize() const { return m_size; }

private:
    void TakeSize(int size);

    bool m_updating = false;
    HWND m_host;
    HWND m_tooltips = nullptr;
    int32_t m_size = 20;
};

class RotateToolPanel : public OptionPanel, public ToolPanelAccess {
public:
    static constexpr int kTurnLeft = 3001;
    static constexpr int kTurnRight = 3002;
    static constexpr int kHalfTurn = 3003;
    static constexpr int kLabel = 3004;
    static constexpr int kSpin = 3005;
    static constexpr int kTyped = 3007;
    static constexpr int kFocused = 3008;

    explicit RotateToolPanel(HWND host);
    ~RotateToolPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    // The rotation of the tool (when it can turn), rounded half away from zero.
    void ShowToolRotation(Tool* tool) override;
    int32_t Rotation() const { return m_rotation; }
    // The rotation after a turn by the degrees: the remainder by 360 with the sign of the sum.
    static int32_t TurnedBy(int32_t rotation, int32_t degrees);
    const wchar_t* LastMessage() const { return m_lastMessage; }

private:
    void OnRotationTyped();
    void ShowRotation();
    void ShowMessage(const wchar_t* text);

    const wchar_t* m_lastMessage = L"";

    bool m_updating = false;
    int32_t m_rotation = 0;
    HWND m_host;
    HWND m_tooltips = nullptr;
};

class CenterGuidePanel : public OptionPanel, public ToolPanelAccess {
public:
    static constexpr int kGroup = 3000;
    static constexpr int kHorizontal = 3001;
    static constexpr int kVertical = 3002;
    static constexpr int kCentreButton = 3004;

    explicit CenterGuidePanel(HWND host);

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void SetOrientation(bool horizontal, bool centreGuideAllowed) override;
    bool IsHorizontal() const { return m_horizontal; }

private:
    void ApplyStates();
    int TextHeight() const;

    bool m_horizontal = false;
    bool m_centreGuideAllowed = false;
    HWND m_host;
};

// Sends the notification to the host window.
void SendPanelNotification(HWND host, int code, WPARAM wparam = 0);
