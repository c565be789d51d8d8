// The gradient options window of the colour panel: a preview with the gradient's end points, a strip
// of the gradient's stop markers and the "Radial" check box, on a child dialog panel. It edits a copy
// of the gradient; dragging and marker editing are the colour panel's.
#pragma once

#include "document/records/PaintValue.h"
#include "ui/controls/LCustomControl.h"
#include "ui/dialogs/LChildDialog.h"

constexpr int kGradientPreviewId = 2001;
constexpr int kGradientMarkerStripId = 2002;
constexpr int kGradientRadialCheck = 2006;

class GradientPreviewControl : public LCustomControl {
public:
    void Paint(LGraphics& graphics) override;
    // The gradient's points (box units) in preview pixels.
    void SetPoints(LPointF start, LPointF end);

    POINT start = {0, 100};
    POINT end = {200, 100};
    uint8_t radial = 0;
    uint8_t dragState[5] = {};
    COLORREF frameColour = 0x4B4B4B;
    COLORREF secondColour = 0x808080;
};

class GradientMarkerStrip : public LCustomControl {
public:
    void Paint(LGraphics& graphics) override;

    LColor colour = {0, 255};
    COLORREF frameColour = 0x4B4B4B;
    GradientStyle* gradient = nullptr;
    LWindow* notify = nullptr;
    int selected = -1;
    int second = -1;
    uint8_t state[2] = {};
    int32_t value = 0;
};

class GradientOptionsDialog : public LChildDialog {
public:
    explicit GradientOptionsDialog(bool style);
    ~GradientOptionsDialog() override;

    void OnInitDialog() override;
    // Copies the gradient into the window and shows it.
    void SetGradient(const GradientStyle& gradient);
    // The preview's tooltip for the gradient's kind.
    void UpdateTooltip();
    const wchar_t* TooltipText() const;
    // The height the window needs, in pixels.
    int GetPanelHeight() const;

    const GradientStyle& Gradient() const { return m_gradient; }
    GradientPreviewControl& Preview() { return m_preview; }
    GradientMarkerStrip& Markers() { return m_markers; }
    bool Style() const { return m_style; }

private:
    bool m_style;
    GradientStyle m_gradient;
    GradientPreviewControl m_preview;
    GradientMarkerStrip m_markers;
    HWND m_tooltip = nullptr;
};
