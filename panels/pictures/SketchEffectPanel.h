// "Sketch Effect": the brightness of a sketched picture's strokes, -100 to 100, set with a slider.
// While the thumb is dragged only the value label follows it; the brightness is taken, and the host
// told (notification 2 with the panel's identifier), once at the end of the drag.
#pragma once

#include "elements/sketch/SketchEffectJob.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

#include <cstdint>

constexpr int kSketchEffectPanelId = 4042;

class SketchEffectPanel : public OptionPanel, public ToolPanelAccess {
public:
    static constexpr int kLabel = 3000;
    static constexpr int kSlider = 3001;
    static constexpr int kValueLabel = 3002;
    static constexpr int kDragEnded = 4001;
    static constexpr int kThumbMoved = 4002;
    static constexpr int kMinimum = -100;
    static constexpr int kMaximum = 100;

    // host: the window told of a new brightness.
    explicit SketchEffectPanel(HWND host);
    ~SketchEffectPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // Shows the value (slider and label) and keeps it; sends nothing.
    void SetBrightness(int32_t value);
    int32_t Brightness() const { return m_settings.strength; }

    // ToolPanelAccess: the element side reads and loads the brightness through these.
    int32_t SketchValue() const override { return Brightness(); }
    void SetSketchValue(int32_t value) override { SetBrightness(value); }

private:
    void UpdateBrightnessLabel(int value);

    HWND m_host;
    SketchEffectJob m_settings; // only its strength (the brightness) is used here
    HWND m_tooltips = nullptr;
};
