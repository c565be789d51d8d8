#pragma once
// FreehandProperties: the base record of every stroke drawn by hand (pen and the shapes built on it,
// brush, crayon, pencil, marker, spray): the input path as drawn, the smoothed path derived from it
// (the one drawn, edited and saved), the smoothing amount, the flips, the stroke seed, the glows and
// the erase strokes. Copies are deep; the two paths are never shared.
#include "document/records/EffectStyles.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class EditablePath;
struct PathPoint;
class StrokeEditTool;

class FreehandProperties : public EraseMaskList, public GlowHolder {
public:
    uint8_t drawn = 0;       // built from a drawn path by the editor
    uint8_t lineEditing = 0; // "Allow line editing"
    uint8_t flippedHorizontally = 0;
    uint8_t flippedVertically = 0;
    uint32_t seed = 0;                // seeds the target's random texture of the stroke
    float smoothing = 0.0f;           // 0.25 or 0 by the "Newdefsmooth" feature flag
    float spacingFactor = 1.0f;       // the smallest width scaling leaves; not stored in files
    EditablePath* smoothed = nullptr; // owned; drawn, edited and saved
    EditablePath* input = nullptr;    // owned; the anchors as drawn

    // The defaults; the smoothing default asks the feature flag.
    FreehandProperties();
    FreehandProperties(const FreehandProperties& other);
    FreehandProperties& operator=(const FreehandProperties& other);
    ~FreehandProperties() override;

    // A copy of path becomes the input path when there is none yet.
    void SetInputPath(const EditablePath& path);
    // The smoothed path becomes a copy of the input path, thinned (with simplify) and curve-fitted by
    // the smoothing amount. Nothing without an input path.
    void RebuildSmoothedPath(bool simplify);
    // Every position and control point of both paths multiplied by (sx, sy).
    void ScalePaths(float sx, float sy);
    // Maps both paths from the old rectangle onto the new one; a factor is exactly 1 when the sizes
    // are equal or the old size is 0.
    void FitPathsToRect(const LRectF& from, const LRectF& to);
    // Relative: moves both paths by (x, y); otherwise puts the top-left of the smoothed path's bounds
    // at width 1 on (x, y). Nothing without a smoothed path.
    void MovePaths(float x, float y, bool relative);
    // Turns both paths by degrees about (cx, cy), clockwise on the canvas.
    void RotatePaths(float degrees, float cx, float cy);
    // Mirrors both paths about cx (horizontal) or cy and toggles that flip flag.
    void Flip(bool horizontal, float cx, float cy);
    // The smoothed path's bounds drawn with the width; all zero without one.
    LRectF GetPathBounds(float strokeWidth) const;
    // Twice the outer glow's size, at least 0; 0 without one.
    float GetEffectMargin() const;
    // Copies the tool's anchors over those of the smoothed path, then over those of the input path,
    // as far as both lists reach, then lets the tool reset its drag state.
    void TakeEditedPoints(StrokeEditTool& tool);
    // The anchor goes to the smoothed path, a copy to the input path; null does nothing.
    void AppendPoint(PathPoint* anchor);
    // Inserts the anchor (owned from here) after the smoothed anchor at index, and a copy after the
    // input anchor at the same place.
    void InsertPointAfter(PathPoint* anchor, uint32_t index);
    // Moves the smoothed anchor at index and its input anchor to the given anchor's position, or
    // takes over its control points when the position is the same.
    void MovePoint(uint32_t index, const PathPoint& anchor);
    // Removes the smoothed anchor at index and the first input anchor at its position.
    void DeletePoint(uint32_t index);

private:
    void CopyFrom(const FreehandProperties& other);
    // Calls visit on every point (position and control points) of both paths.
    template <typename Visit>
    void ForEachPoint(Visit visit);
};
