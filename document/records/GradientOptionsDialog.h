// The gradient options window: a child panel that shows one GradientStyle in a direction box
// (GradientPreviewControl) and a strip of colour-stop markers (GradientMarkerStrip), with a "Radial"
// check box. The colour panel keeps one for the stroke and one for the fill, the banner background
// chooser one of its own. This unit builds and loads the window; dragging, marker editing and the
// notifications that hand the gradient back come with the colour panel.
#pragma once

#include "document/records/GradientMarkerStrip.h"
#include "document/records/GradientPreviewControl.h"
#include "document/records/PaintValue.h"
#include "ui/dialogs/LChildDialog.h"

// Items of the window.
constexpr int kGradientPreviewId = 2001;
constexpr int kGradientMarkerStripId = 2002;
constexpr int kGradientRadialId = 2006;

class GradientOptionsDialog : public LChildDialog {
public:
    // The gradient starts as black to white from (0, 0.5) to (1, 0.5). The owner is the window the
    // marker strip tells of changes; embedded is set when the window sits inside the colour panel.
    GradientOptionsDialog(HWND owner, bool embedded);
    // Destroys the tooltip and a panel window that still exists, then the strip, the preview and the
    // gradient's stops.
    ~GradientOptionsDialog() override;

    // Creates the direction box, the marker strip and the "Radial" check box, and shows the gradient.
    void OnInitDialog() override;
    // The tooltip goes with the panel window.
    void OnDestroy() override;

    // Takes a copy of the gradient and shows it: the box's points and radial flag, no marker
    // selected, the check box, and the box's tooltip. Works before the window exists as well (the
    // window then shows the gradient when it is created).
    void SetGradient(const GradientStyle& gradient);
    // The direction box's tooltip for the kind of gradient; the tooltip is made at first use.
    void UpdateTooltip();
    // The height in pixels inside the colour panel: 7 dialog units, 10.167 character heights, 10,
    // 3 x 4 and 2 x 14 dialog units, each converted on its own.
    int GetPanelHeight() const;

    const GradientStyle& Gradient() const { return m_gradient; }
    GradientPreviewControl& Preview() { return m_preview; }
    GradientMarkerStrip& MarkerStrip() { return m_strip; }
    HWND TooltipWindow() const { return m_tooltip; }
    HWND NotifyOwner() const { return m_owner; }
    bool IsEmbedded() const { return m_embedded; }

private:
    void ShowGradient();
    void DestroyTooltip();

    bool m_embedded;
    GradientStyle m_gradient;
    GradientPreviewControl m_preview;
    GradientMarkerStrip m_strip;
    HWND m_tooltip = nullptr;
    HWND m_owner;
};
