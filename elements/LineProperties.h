#pragma once
// The property record of lines: a straight stroke between two points with a paint, a width, a shape at
// each end and a dash style. No fill, no effects, no blend mode, no rotation.
#include "document/records/PaintValue.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

// Cap kinds 0 flat, 1 square, 2 round and 3 triangle are the pen's own; 4 to 7 are figures drawn at
// the end point (kLineCapArrow and the others, DrawingRecords.h). Dash styles: LineDashPattern.h.
class LineProperties : public EraseMaskList {
public:
    PaintValue stroke; // black, alpha 255
    float strokeWidth = 1.0f;
    LPointF start = {0, 0};
    LPointF end = {0, 0};
    int32_t dashStyle = 0;
    int32_t endCap = 0;
    int32_t startCap = 0;

    LineProperties() = default;
    // Every field, the erase strokes deeply.
    LineProperties(const LineProperties& other);
    LineProperties& operator=(const LineProperties& other);
    ~LineProperties() override = default;

    // Turns the erase strokes about the end point by the change of the line's direction, then moves
    // the start.
    void SetStartPoint(LPointF point);
    // Turns the erase strokes about the start point by the change of direction, then moves the end.
    void SetEndPoint(LPointF point);
    // Fits the erase strokes from the box (old start, old end) to the box (new start, new end), then
    // sets both points.
    void SetPoints(LPointF newStart, LPointF newEnd);

private:
    void CopyFields(const LineProperties& other);
};
