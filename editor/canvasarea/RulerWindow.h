// RulerWindow: a ruler along the top (horizontal) or the left edge of the canvas. It shows the canvas
// position in the user's measuring unit at the canvas's zoom and scroll position, marks the pointer,
// and holds the guides of its axis: a click makes a guide, a drag moves one, a drag past the canvas
// edge deletes it. It also holds the grid lines of its axis and the centre guide (the mirror axis), and
// paints its guides, grid lines and the pixel grid over the canvas when the canvas asks.
//
// Positions are canvas pixels along the ruler's axis. The offset is the window pixel of the canvas at
// which canvas position 0 would lie negated (the canvas's scroll position), so that position p shows at
// p x zoom - offset in the canvas window; the ruler's own window is shifted from the canvas's by shift.
//
// Notifications to the parent (WM_APP + 200 + code): 60 the guides changed (wParam 1 when a guide was
// made, moved or deleted, lParam the horizontal flag; posted with 0, 0 on every move of a dragged
// guide), 92 the centre guide was removed (wParam 1 when it was dragged off).
#pragma once

#include "editor/canvasarea/RulerTicks.h"
#include "graphics/LFont.h"
#include "imaging/LImage.h"
#include "ui/controls/LCustomControl.h"

#include <vector>

class LGraphics;

constexpr int kRulerNotifyGuidesChanged = 60;
constexpr int kRulerNotifyCentreGuideRemoved = 92;

// One node of a ruler: a guide (guide set) or a grid line.
struct RulerNode {
    float position = 0.0f;
    bool guide = true;
    bool shown = true;
};

class RulerWindow : public LBufferedContentControl {
public:
    explicit RulerWindow(bool horizontal);
    ~RulerWindow() override;

    bool IsHorizontal() const { return m_horizontal; }

    // --- what the canvas area gives the ruler ---
    // Stores the zoom, rebuilds the grid lines, repaints.
    void SetZoom(float zoom);
    float Zoom() const { return m_zoom; }
    // Dots per inch (the project's); rebuilds the grid lines.
    void SetResolution(float dotsPerInch);
    float Resolution() const { return m_resolution; }
    // The canvas's scroll offset along the axis and its length (canvas pixels); the visible end is the
    // offset plus the length. Shift: window pixels from the ruler's origin to the canvas window's.
    void SetView(float offset, float canvasLength, int shift);
    float Offset() const { return m_offset; }
    float VisibleEnd() const { return m_offset + m_length; }
    // The pointer's canvas position along the axis, shown as a marker.
    void SetPointer(float position);
    float Pointer() const { return m_pointer; }

    // --- guides ---
    // Replaces every node by guides at the positions (sorted), rebuilds the grid lines, repaints.
    void SetGuides(const std::vector<float>& positions);
    // The shown guides, ascending (what the project stores and tools snap to).
    std::vector<float> GuidePositions() const;
    const std::vector<RulerNode>& Nodes() const { return m_nodes; }
    // Removes the grid-line nodes and, with "GridLines" on, appends new ones at the spacing of
    // "GridLineIncrement" hundredths of the unit.
    void RebuildGridLines();
    std::vector<float> GridLinePositions() const;

    // --- the centre guide ---
    // Made at the centre (or the existing one shown); notification 60 with the horizontal flag.
    void ShowCenterGuide();
    void RecenterCenterGuide();
    // Hides a shown centre guide; notification 92 (0).
    void HideCenterGuide();
    // True and the window position when shown; false and -1 otherwise.
    bool GetCenterGuide(float& windowPosition) const;
    bool IsCenterGuideShown() const { return m_hasCentre && m_centre.shown; }
    // The centre guide's position in canvas units; 0 while none is shown.
    float CenterGuidePosition() const { return IsCenterGuideShown() ? m_centre.position : 0.0f; }
    bool IsCenterGuideCentred() const;
    float CentrePosition() const;

    // --- the canvas overlay ---
    // Paints over the canvas (window pixels of the canvas): grid lines, the pixel grid (zoom 8 and up
    // with "PixelGridLines" on) and the guides. canvasWidth and canvasHeight are the page in canvas
    // pixels, viewWidth and viewHeight the canvas window's client size, crossOrigin the window pixel at
    // which the page begins across the lines (guides run across the whole view, grid lines across the
    // page).
    void PaintCanvasOverlay(LGraphics& graphics, float canvasWidth, float canvasHeight, float viewWidth,
                            float viewHeight, float crossOrigin);

    // Canvas position of a pointer coordinate along the ruler: (offset + coordinate - shift) / zoom.
    float PointerToCanvas(int coordinate) const;

    // --- toolkit operations ---
    void DrawContent(LGraphics& graphics) override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnSize() override;

    // The node being dragged, null when none (tests).
    const RulerNode* DraggedNode() const { return m_dragging ? &m_dragged : nullptr; }

private:
    float EffectiveZoom() const;
    void InsertGuide(float position);
    // The nearest guide within round(0.75 character widths) / zoom of the position, -1 when none.
    int FindGuideNear(float position) const;
    bool IsOverCentreMarker(float position) const;
    int Thickness() const;
    void Repaint();
    void DrawCentreMarker(LGraphics& graphics, float at, float depth);

    bool m_horizontal;
    float m_resolution = 72.0f;
    float m_zoom = 1.0f;
    float m_offset = 0.0f;
    float m_length = 0.0f;
    int m_shift = 0;
    float m_pointer = -1.0f;
    std::vector<RulerNode> m_nodes; // guides ascending, then grid lines
    bool m_hasCentre = false;
    RulerNode m_centre;
    bool m_dragging = false;
    bool m_draggingCentre = false;
    bool m_overCentre = false;
    RulerNode m_dragged;
    LImage m_mirrorPicture;
    LFont m_labelFont; // the control's font at 0.8 of its size
};

// RulerCornerWindow: the square where the two rulers meet; it only paints.
class RulerCornerWindow : public LBufferedContentControl {
public:
    void DrawContent(LGraphics& graphics) override;
};
