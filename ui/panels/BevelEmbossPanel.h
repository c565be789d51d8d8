// The Bevel/Emboss effect panel's size slider (item 3001, tenths of the size).
#pragma once

#include "ui/panels/OptionPanel.h"

constexpr int kBevelSizeSlider = 3001;

class BevelEmbossPanel : public OptionPanel {
public:
    BevelEmbossPanel(int panelId, const wchar_t* title) : OptionPanel(panelId, title, 0) {}
    // Destroys the window the panel holds, when there is one.
    ~BevelEmbossPanel() override;

    // The size becomes the value, or 2.0 without one; the slider shows round(size x 10).
    void LoadSize(const float* value);
    float Size() const { return m_size; }
    // A window the panel keeps alive (a preview or popup), destroyed with the panel.
    void HoldWindow(HWND window) { m_held = window; }

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;

private:
    float m_size = 2.0f;
    HWND m_held = nullptr;
};
