#pragma once
// The raster target's freehand renderers, for the shadow and bevel passes that draw a stroke into
// an image of their own (RasterFreehandStrokes.cpp).
class LBrushHolder;
class LGraphics;
class LPenStyle;
class LTaskContext;
class PaintValue;
struct PathPoint;
struct PressureSamples;
struct StrokeRenderParams;

// Renders the stroke onto the graphics (through its transform): the smooth renderer (round caps when
// asked) or the tip-stamp renderer of the tip type. A draw status: 0, 1 stopped, 2 not drawn.
int RenderFreehandStrokeOnto(LGraphics& graphics, LTaskContext* task, bool smooth, bool roundCaps, int tipType,
                             PathPoint* points, const StrokeRenderParams& params, PressureSamples* pressure);

// Fills the area the anchors' closed path encloses with the brush; with an outline of a width above 0
// that is not opaque, the band the outline covers is left out. False when the path cannot be built.
bool FillStrokeInterior(LGraphics& graphics, const LBrushHolder& brush, PathPoint* points, float strokeWidth,
                        const PaintValue* stroke, const LPenStyle& penStyle);
