// The bounding box of a box taken back through an affine map: what a clip in device pixels lets
// through in the coordinates the map starts from.
#pragma once

#include <cmath>

// (u, v) goes to (u m11 + v m21 + dx, u m12 + v m22 + dy), as GDI+'s world transform does.
struct AffineMap2D {
    double m11, m12, m21, m22, dx, dy;

    double Determinant() const { return m11 * m22 - m12 * m21; }
};

// The bounds of the four corners of the box (left, top, right, bottom in the map's destination) taken
// back through the inverse map. False, the out values untouched, when the map cannot be inverted (its
// determinant is not finite or below 1e-12 in size).
inline bool InverseAffineBox(const AffineMap2D& map, double left, double top, double right, double bottom,
                             double& outLeft, double& outTop, double& outRight, double& outBottom)
{
    const double determinant = map.Determinant();
    if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-12)
        return false;
    const double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    double minU = INFINITY, minV = INFINITY, maxU = -INFINITY, maxV = -INFINITY;
    for (const auto& corner : corners) {
        const double px = corner[0] - map.dx;
        const double py = corner[1] - map.dy;
        const double u = (px * map.m22 - py * map.m21) / determinant;
        const double v = (py * map.m11 - px * map.m12) / determinant;
        minU = std::fmin(minU, u);
        minV = std::fmin(minV, v);
        maxU = std::fmax(maxU, u);
        maxV = std::fmax(maxV, v);
    }
    outLeft = minU;
    outTop = minV;
    outRight = maxU;
    outBottom = maxV;
    return true;
}
