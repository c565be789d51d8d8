// The gradient options editor: the direction box, the marker strip of the gradient's stops, the "Radial"
// check box and the "Remove Marker" and "Flip Markers" buttons, on a child dialog panel. It edits a
// gradient of its own and tells its owner window of every completed change (code 81) and of every move
// of a direction handle during a drag (code 2010).
#pragma once

#include "document/records/PaintValue.h"
#include "panels/GradientMarkerStrip.h"
#include "panels/GradientPreviewControl.h"
#include "ui/dialogs/LChildDialog.h"

constexpr int kGradientPreviewId = 2001;
constexpr int kGradientMarkerStripId = 2002;
constexpr int kGradientRadialCheck = 2006;
constexpr int kGradientRemoveMarker = 2008;
constexpr int kGradientFlipMarkers = 2009;
// Notification codes to the owner window (both parameters 0).
constexpr int kGradientChangedCode = 81;
constexpr int kGradientDraggingCode = 2010;

class GradientOptionsDialog : public LChildDialog {
public:
    // Black at 0 to white at 1 from (0, 0.5) to (1, 0.5). The owner receives the notifications (null:
    // the panel's parent); embedded is set inside the colour panel.
    GradientOptionsDialog(LWindow* owner, bool embedded);
    explicit GradientOptionsDialog(bool embedded) : GradientOptionsDialog(nullptr, embedded) {}
    ~GradientOptionsDialog() override;

    void OnInitDialog() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void Layout(int x, int y, int width, int height) override;
    // Copies the gradient into the editor and shows it.
    void SetGradient(const GradientStyle& gradient);
    // The direction box's tooltip for the gradient's kind.
    void UpdatePreviewTooltip();
    const wchar_t* TooltipText() const;
    // The height inside the colour panel, in pixels.
    int GetPanelHeight() const;
    // Embedded: the panel height; otherwise the height for the box of round(0.6 x width).
    int GetHeightForWidth(int width) const;

    const GradientStyle& Gradient() const { return m_gradient; }
    GradientPreviewControl& Preview() { return m_preview; }
    GradientMarkerStrip& Markers() { return m_markers; }
    bool IsEmbedded() const { return m_embedded; }
    void SetOwner(LWindow* owner) { m_owner = owner; }

private:
    void Notify(int code);
    void Redraw();
    int ButtonWidth() const;

    bool m_embedded;
    GradientStyle m_gradient;
    GradientPreviewControl m_preview;
    GradientMarkerStrip m_markers;
    LWindow* m_owner;
    HWND m_tooltip = nullptr;
};
