// Paints live brush strokes on the GPU: stroke input becomes dabs (stamps of a brush-tip texture)
// spaced along the stroke, the dabs accumulate in a stroke texture, and the stroke texture is composed
// over a background texture. Serves the built-in brushes and the custom (stamp) brush. Scatter, turns
// and jitter draw from the thread's shared generator (SharedRandom.h), so a stroke drawn after the
// same seed comes out the same.
#pragma once

#include <cstdint>

#include "foundation/geometry/LGeometry.h"
#include "imaging/brush/D3D9Surface.h"
#include "imaging/brush/D3D9View.h"
#include "imaging/brush/DabGenerator.h"
#include "imaging/brush/StrokeSmoother.h"

struct CustomBrushStyle;

// A brush-tip texture with the dabs waiting to be stamped with it.
class StrokeLayer : public D3D9Surface {
public:
    explicit StrokeLayer(D3D9View* owner) : D3D9Surface(owner) {}

    uint8_t straightAlpha = 0; // the tip's colour is not premultiplied
    uint8_t randomRotation = 0;
    DabGenerator generator;
    const CustomBrushStyle* style = nullptr; // not owned; none for built-in brushes
    float carriedScatter = -1.0f;            // the custom brush's tapering scatter; -1 at a stroke start
};

// One cubic piece of a stroke path: start, two controls, end.
struct StrokePathSegment {
    LPointF start;
    LPointF control1;
    LPointF control2;
    LPointF end;
};

class D3D9Compositor : public D3D9View, private StrokeSmoother::PieceSink {
public:
    // Draws with the given views (frames are begun on ownerView, dabs drawn with deviceView's device).
    D3D9Compositor(D3D9View* ownerView, D3D9View* deviceView);
    // Standalone: owns a device of width x height.
    D3D9Compositor(int32_t width, int32_t height, float offsetX, float offsetY);
    ~D3D9Compositor() override;

    void SetBrush(COLORREF colour, uint8_t alpha, float size, int32_t kind, float scale);
    void PrepareBrushTip(const CustomBrushStyle& style, float scale);
    void SetBackground(D3D9Surface* holder);
    void ResetStroke();
    void BeginStroke(float x, float y, float pressure);
    void AddPoint(float x, float y, float startPressure, float endPressure);
    // pressures: one per anchor (count + 1 values) or null.
    void AddPath(const StrokePathSegment* segments, int32_t count, const float* pressures);
    void EndStroke(float pressure);
    // Null unless detach is asked and the stroke was finished; the caller then owns the holder.
    D3D9Surface* FinishStroke(bool skipCompose, bool detach);
    bool FinishAndDiscard();
    // dirty: the union of the drawn dabs' pixel squares (empty when nothing was drawn).
    void DrawLayers(LRectF& dirty);
    void Compose();
    void SetBrushSize(float size);

    D3D9View* frameView;
    D3D9View* deviceView;
    bool overlayShown = false;
    StrokeLayer mainLayer;
    StrokeLayer overlayLayer;
    float brushSize = 128.0f;
    COLORREF brushColour = 0;
    uint8_t brushAlpha = 255;
    bool firstFrame = true;
    uint8_t segmentFlag = 0;
    D3D9Surface* strokeHolder = nullptr;
    int32_t strokeWidth = -1;
    int32_t strokeHeight = -1;
    D3D9Surface* background = nullptr;
    int32_t frameWidth = -1;
    int32_t frameHeight = -1;
    float pointOffsetX = 0.0f;
    float pointOffsetY = 0.0f;
    StrokeSmoother smoother; // its factor is the smoothing, its scale the stroke scale
    float carriedStampCount = -1.0f;

private:
    void AddPiece(const LPointF& p0, const LPointF& p1, const LPointF& p2, const LPointF& p3, float weight) override;
    void ConfigureLayer(StrokeLayer& layer, int32_t kind, float size, float scale);
    void LinkLayer(StrokeLayer& layer);
    void SetDabBlendStates();
    void Spray();
    void DrawLayer(StrokeLayer& layer, LRectF& dirty, bool& anyDrawn);
    bool IsCustomBrush() const { return mainLayer.style != nullptr; }
};

// True when the compositor can have a Direct3D 9 device: the runtime loads and a small device can be
// made. Asked once per process; the answer is kept.
bool IsD3D9CompositorUsable();

// The stroke smoothing of new compositors: 0.25 when its feature flag is on, else 0.
float DefaultStrokeSmoothing();
