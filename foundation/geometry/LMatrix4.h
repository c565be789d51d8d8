#pragma once
// 4 by 4 matrices in float and double precision with the row-vector convention:
// a point (x, y) maps to x' = x*m0 + y*m4 + m12, y' = x*m1 + y*m5 + m13, so the translation sits in
// the fourth row. The product A x B applies A first, then B.

struct LMatrix4 {
    float m[16]; // row order: m[0..3] is the first row

    void SetIdentity();
    // M = T x M: translation in the matrix's local frame.
    void Translate(float tx, float ty);
    // M = S x M: scales the local frame (first and second rows).
    void PreScale(float sx, float sy);
    // M = M x S: scales the output axes (first and second columns, translation included).
    void Scale(float sx, float sy);
    // M = R x M, angle in radians; R holds (cos, sin) in its first row and (-sin, cos) in its second.
    void Rotate(float angle);
    // M = M x n.
    void Multiply(const LMatrix4& n);
    // Lengths of the first row (m0, m1, m2) and of the second row (m4, m5, m6).
    void GetScale(float& scaleX, float& scaleY) const;
    void TransformPoint(float& x, float& y) const;
    // Replaces the rectangle by the bounding box of its four transformed corners, x0 <= x1, y0 <= y1.
    void TransformRectBounds(float& x0, float& y0, float& x1, float& y1) const;
};

// The same operations and rules with doubles.
struct LMatrix4D {
    double m[16];

    void SetIdentity();
    void Translate(double tx, double ty);
    void PreScale(double sx, double sy);
    void Scale(double sx, double sy);
    void Rotate(double angle);
    void Multiply(const LMatrix4D& n);
    void GetScale(double& scaleX, double& scaleY) const;
    void TransformPoint(double& x, double& y) const;
    void TransformRectBounds(double& x0, double& y0, double& x1, double& y1) const;
};

// out = a x b. out must not alias a or b.
void MultiplyMatrix4x4F(const float* a, const float* b, float* out);
void MultiplyMatrix4x4D(const double* a, const double* b, double* out);
// Copies all 16 values from src to dst.
void CopyMatrix4x4F(float* dst, const float* src);
void CopyMatrix4x4D(double* dst, const double* src);

// Rotates the (x, y) at the start of each of four corner records of four floats about the origin:
// x' = x*cos a - y*sin a, y' = y*cos a + x*sin a.
void RotateQuadCorners(float* corners, float angle);
