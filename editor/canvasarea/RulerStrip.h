// RulerStrip: a ruler beside the canvas (or the corner where the two meet): ticks and numbers in canvas
// units that follow the canvas's zoom and scroll position. Guides and the mirror axis come later; the
// strip only reads the canvas when it paints.
#pragma once

#include "ui/controls/LCustomControl.h"

class CanvasView;

class RulerStrip : public LBufferedContentControl {
public:
    enum Edge : int { Horizontal = 0, Vertical = 1, Corner = 2 };

    RulerStrip(Edge edge, const CanvasView* canvas) : m_edge(edge), m_canvas(canvas) {}

    void DrawContent(LGraphics& graphics) override;
    // The canvas's origin and zoom changed: the strip repaints.
    void Refresh();

    // Ticks in canvas units for a zoom: the numbered step (1, 2 or 5 times a power of ten, at least
    // 50 screen pixels apart) and the small step between (at least 5 pixels apart, or none: 0).
    static void ChooseSteps(float zoom, float& major, float& minor);

private:
    // Window pixels of the strip at which canvas unit 0 lies (the canvas's page origin, shifted by the
    // strip's offset from the canvas).
    float OriginPixels() const;

    Edge m_edge;
    const CanvasView* m_canvas;
};
