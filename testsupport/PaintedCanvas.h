#pragma once
// The canvas view painted as its window would be, into a 32-bit DIB of its client size, for reading
// pixels back, and a white page given to a canvas for tests that need one shown.
#include "editor/canvas/CanvasView.h"
#include "testsupport/DibCanvas.h"

#include <cstdint>

// Gives the canvas a white page of the size at zoom 1 (the caller pumps its messages afterwards).
inline void ShowWhitePage(CanvasView& canvas, int width, int height)
{
    LImage page;
    page.Create(0, width, height);
    page.Fill(0xFFFFFFFFu);
    canvas.SetPendingZoom(1.0f);
    canvas.SetCanvasImage(page, nullptr);
}

class PaintedCanvas : public DibCanvas {
public:
    explicit PaintedCanvas(CanvasView& canvas) : DibCanvas(canvas.width, canvas.height) { Repaint(canvas); }
    // Paints the canvas again (its client size unchanged).
    void Repaint(CanvasView& canvas)
    {
        canvas.PaintTo(dc);
        GdiFlush();
    }
    // The pixel as 0xRRGGBB.
    uint32_t Rgb(int x, int y) const { return bits[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};
