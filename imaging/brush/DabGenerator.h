// Turns stroke input (lines, cubic Bézier pieces, sprays) into dabs: brush-tip stamps spaced a dab
// distance apart along the stroke, each with a weight (pressure) that scales it.
#pragma once

#include <cstdint>

#include "foundation/geometry/LGeometry.h"

struct CustomBrushStyle;

struct Dab {
    float x;
    float y;
    Dab* next;
    float weight;
};

class DabGenerator {
public:
    DabGenerator() = default;
    ~DabGenerator() { Clear(); }
    DabGenerator(const DabGenerator&) = delete;
    DabGenerator& operator=(const DabGenerator&) = delete;

    // Places the first dab of a stroke at (x, y) plus the point offset.
    void Start(float x, float y, float weight);
    // Dabs along the line from the current point to (x, y) plus the point offset, weights a to b.
    void AddLine(float x, float y, float a, float b);
    // Dabs along a cubic Bézier (points shifted by the point offset), weights a to b.
    void AddBezier(LPointF p0, LPointF p1, LPointF p2, LPointF p3, float a, float b);
    // count dabs of weight 1 around (x, y): each axis offset by (random mod size) / scatter radius with a
    // random sign, drawn from the thread's shared generator (SharedRandom.h). A scatter radius of 0
    // places them on the point itself.
    void AddScatter(float x, float y, int32_t count);
    void AddDab(float x, float y, float weight);
    void Clear();
    int32_t Count() const;
    float DabDistance() const;

    Dab* head = nullptr;
    Dab* tail = nullptr;
    uint8_t* segmentFlag = nullptr;
    const float* brushSize = nullptr;
    const float* offsetX = nullptr;
    const float* offsetY = nullptr;
    const CustomBrushStyle* style = nullptr;
    int32_t scatterCount = 0;
    float scatterRadius = 0.0f;
    float spacingFactor = 0.1f;
    float carriedDistance = 0.0f;
    LPointF previous = {0.0f, 0.0f};
    LPointF current = {0.0f, 0.0f};

private:
    void MarkSegment();
    float OffsetX() const { return offsetX ? *offsetX : 0.0f; }
    float OffsetY() const { return offsetY ? *offsetY : 0.0f; }
    LPointF m_lastDab = {0.0f, 0.0f};
};
