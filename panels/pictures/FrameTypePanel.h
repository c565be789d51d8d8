// "Frame Type": the picture-frame style of the frame tool, "Wooden" (0) or "Decorative" (1). A click on
// the other style stores it and tells the host (notification 2); a click on the stored one sends nothing.
#pragma once

#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

#include <cstdint>

constexpr int kFrameTypePanelId = 4035;

class FrameTypePanel : public OptionPanel, public ToolPanelAccess {
public:
    static constexpr int kGroup = 3000;
    static constexpr int kWooden = 3001;
    static constexpr int kDecorative = 3002;

    explicit FrameTypePanel(HWND host);

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // ToolPanelAccess: the style a new frame takes. A selected frame's style is checked and stored, so
    // that a click on the other button afterwards is a change for that frame.
    int32_t FrameType() const override { return m_frameType; }
    void SetFrameType(int32_t type) override;

private:
    void CheckStoredType();
    int TextHeight() const;

    int32_t m_frameType = 0;
    HWND m_host;
};
