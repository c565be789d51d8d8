// The try-out area of the custom brush editor: a white canvas that the user paints on with the
// brush being edited. Strokes go to the Direct3D 9 compositor when the system has one; otherwise the
// stamps are laid onto the canvas by the processor and drawn with GDI+. A grey prompt stands in the
// middle until the first stroke.
#pragma once

#include "imaging/LImage.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "ui/controls/LCustomControl.h"

#include <memory>

class D3D9Compositor;
class D3D9Surface;

class BrushTestSurface : public LGdipCustomControl {
public:
    BrushTestSurface();
    ~BrushTestSurface() override;

    // Copies the style and prepares the brush tip; the canvas and compositor are made at first use.
    void SetStyle(const CustomBrushStyle& style);
    // White canvas and the prompt again.
    void Clear();

    void Paint(LGraphics& graphics) override;
    void OnSize() override;
    void OnLButtonDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonUp(int x, int y) override;

    bool IsPromptShown() const { return m_promptShown; }
    bool IsDrawing() const { return m_drawing; }
    bool UsesCompositor() const { return m_compositor != nullptr; }
    const CustomBrushStyle& Style() const { return m_style; }
    // The canvas as the user sees it (format 0): read back from the compositor, or the processor's copy.
    bool ReadCanvas(LImage& out);
    // Keeps the processor's stamping even where a compositor could be made (tests of that path).
    static void ForceProcessorStampingForTesting(bool on);

private:
    bool EnsureCanvas();
    void ReleaseCompositor();
    void UploadCanvas();
    void PresentCompositor(HDC dc);
    // The processor path: stamps from the last dab position to (x, y) at the style's spacing.
    void StampTo(float x, float y);
    void StampAt(float x, float y);

    CustomBrushStyle m_style;
    LImage m_canvas;  // 24-bit white canvas handed to the compositor
    LImage m_painted; // the processor path's canvas (format 0)
    std::unique_ptr<D3D9Compositor> m_compositor;
    std::unique_ptr<D3D9Surface> m_background;
    bool m_promptShown = true;
    bool m_drawing = false;
    bool m_strokeDrawn = false;
    float m_lastX = 0.0f;
    float m_lastY = 0.0f;
    float m_carry = 0.0f; // distance walked since the last dab
};
