// BevelEmbossPanel ("Bevel/Emboss", panel 4028): the bevel size of the selected element or of the next
// one, a slider 0-100 in tenths of the size. Moving the slider sends the host notification 74; the end of
// a drag sends 2 with the panel's identifier, after which the host's registry writes the size.
#pragma once

#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

constexpr int kBevelEmbossPanelIdentifier = 4028;
constexpr int kBevelSizeLabel = 3000;
constexpr int kBevelSizeSlider = 3001;
// Commands: the end of a drag, and every move of the slider.
constexpr int kBevelSizeReleased = 4000;
constexpr int kBevelSizeMoving = 4001;

class BevelEmbossPanel : public OptionPanel, public ToolPanelAccess {
public:
    // notify: the window that receives the panel's notifications (the tool panel host).
    BevelEmbossPanel(int panelId, const wchar_t* title, HWND notify = nullptr)
            : OptionPanel(panelId, title, 0), m_notify(notify)
    {}
    // Destroys the window the panel holds, when there is one.
    ~BevelEmbossPanel() override;

    // The size becomes the value, or 2.0 without one; the slider shows round(size x 10).
    void LoadSize(const float* value);
    float Size() const { return m_size; }
    // A window the panel keeps alive (a preview or popup), destroyed with the panel.
    void HoldWindow(HWND window) { m_held = window; }

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    void LoadBevel(const float* size) override { LoadSize(size); }
    bool ShownBevel(float& size) const override
    {
        size = m_size;
        return true;
    }

private:
    HWND m_notify;
    float m_size = 2.0f;
    HWND m_tooltips = nullptr;
    HWND m_held = nullptr;
};
