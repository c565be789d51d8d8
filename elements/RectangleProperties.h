#pragma once
// The property record of rectangles and rounded rectangles: one record for both kinds, with a corner
// radius that both carry.
#include "elements/FilledShapeProperties.h"

// The filled shapes' record with the background mark and the corner radius; copies take both.
class RectangleProperties : public FilledShapeProperties {
public:
    uint8_t background = 0; // the project's background picture: crop refits it
    float cornerRadius = 0.0f;

    RectangleProperties() = default;
};

// Adds nothing: the rounded rectangle keeps the rectangle's record.
class RoundedRectangleProperties : public RectangleProperties {
public:
    RoundedRectangleProperties() = default;
};
