#include "foundation/geometry/LMatrix4.h"

#include <cmath>
#include <cstring>

namespace {

// One implementation of every operation for both precisions; m is the 16-value row-order array.
template <typename T>
struct MatrixOps {
    static void SetIdentity(T* m)
    {
        for (int i = 0; i < 16; ++i)
            m[i] = (i % 5 == 0) ? T(1) : T(0);
    }

    static void Multiply(const T* a, const T* b, T* out)
    {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                T sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += a[i * 4 + k] * b[k * 4 + j];
                out[i * 4 + j] = sum;
            }
        }
    }

    // Fourth row += tx * first row + ty * second row, which is T x M for a translation T.
    static void Translate(T* m, T tx, T ty)
    {
        for (int j = 0; j < 4; ++j)
            m[12 + j] += m[j] * tx + m[4 + j] * ty;
    }

    static void PreScale(T* m, T sx, T sy)
    {
        for (int j = 0; j < 4; ++j) {
            m[j] *= sx;
            m[4 + j] *= sy;
        }
    }

    static void Scale(T* m, T sx, T sy)
    {
        for (int i = 0; i < 4; ++i) {
            m[i * 4] *= sx;
            m[i * 4 + 1] *= sy;
        }
    }

    static void Rotate(T* m, T angle)
    {
        const T c = static_cast<T>(std::cos(static_cast<double>(angle)));
        const T s = static_cast<T>(std::sin(static_cast<double>(angle)));
        for (int j = 0; j < 4; ++j) {
            const T row1 = m[j];
            const T row2 = m[4 + j];
            m[j] = c * row1 + s * row2;
            m[4 + j] = -s * row1 + c * row2;
        }
    }

    static void MultiplyInPlace(T* m, const T* n)
    {
        T product[16];
        Multiply(m, n, product);
        std::memcpy(m, product, sizeof(product));
    }

    static void GetScale(const T* m, T& scaleX, T& scaleY)
    {
        scaleX = static_cast<T>(std::sqrt(static_cast<double>(m[0] * m[0] + m[1] * m[1] + m[2] * m[2])));
        scaleY = static_cast<T>(std::sqrt(static_cast<double>(m[4] * m[4] + m[5] * m[5] + m[6] * m[6])));
    }

    static void TransformPoint(const T* m, T& x, T& y)
    {
        const T px = x;
        const T py = y;
        x = px * m[0] + py * m[4] + m[12];
        y = px * m[1] + py * m[5] + m[13];
    }

    static void TransformRectBounds(const T* m, T& x0, T& y0, T& x1, T& y1)
    {
        T xs[4] = {x0, x1, x1, x0};
        T ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i)
            TransformPoint(m, xs[i], ys[i]);
        T minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
        for (int i = 1; i < 4; ++i) {
            if (xs[i] < minX)
                minX = xs[i];
            if (xs[i] > maxX)
                maxX = xs[i];
            if (ys[i] < minY)
                minY = ys[i];
            if (ys[i] > maxY)
                maxY = ys[i];
        }
        x0 = minX;
        y0 = minY;
        x1 = maxX;
        y1 = maxY;
    }
};

using OpsF = MatrixOps<float>;
using OpsD = MatrixOps<double>;

} // namespace

void LMatrix4::SetIdentity()
{
    OpsF::SetIdentity(m);
}
void LMatrix4::Translate(float tx, float ty)
{
    OpsF::Translate(m, tx, ty);
}
void LMatrix4::PreScale(float sx, float sy)
{
    OpsF::PreScale(m, sx, sy);
}
void LMatrix4::Scale(float sx, float sy)
{
    OpsF::Scale(m, sx, sy);
}
void LMatrix4::Rotate(float angle)
{
    OpsF::Rotate(m, angle);
}
void LMatrix4::Multiply(const LMatrix4& n)
{
    OpsF::MultiplyInPlace(m, n.m);
}
void LMatrix4::GetScale(float& scaleX, float& scaleY) const
{
    OpsF::GetScale(m, scaleX, scaleY);
}
void LMatrix4::TransformPoint(float& x, float& y) const
{
    OpsF::TransformPoint(m, x, y);
}
void LMatrix4::TransformRectBounds(float& x0, float& y0, float& x1, float& y1) const
{
    OpsF::TransformRectBounds(m, x0, y0, x1, y1);
}

void LMatrix4D::SetIdentity()
{
    OpsD::SetIdentity(m);
}
void LMatrix4D::Translate(double tx, double ty)
{
    OpsD::Translate(m, tx, ty);
}
void LMatrix4D::PreScale(double sx, double sy)
{
    OpsD::PreScale(m, sx, sy);
}
void LMatrix4D::Scale(double sx, double sy)
{
    OpsD::Scale(m, sx, sy);
}
void LMatrix4D::Rotate(double angle)
{
    OpsD::Rotate(m, angle);
}
void LMatrix4D::Multiply(const LMatrix4D& n)
{
    OpsD::MultiplyInPlace(m, n.m);
}
void LMatrix4D::GetScale(double& scaleX, double& scaleY) const
{
    OpsD::GetScale(m, scaleX, scaleY);
}
void LMatrix4D::TransformPoint(double& x, double& y) const
{
    OpsD::TransformPoint(m, x, y);
}
void LMatrix4D::TransformRectBounds(double& x0, double& y0, double& x1, double& y1) const
{
    OpsD::TransformRectBounds(m, x0, y0, x1, y1);
}

void MultiplyMatrix4x4F(const float* a, const float* b, float* out)
{
    OpsF::Multiply(a, b, out);
}

void MultiplyMatrix4x4D(const double* a, const double* b, double* out)
{
    OpsD::Multiply(a, b, out);
}

void CopyMatrix4x4F(float* dst, const float* src)
{
    std::memcpy(dst, src, 16 * sizeof(float));
}

void CopyMatrix4x4D(double* dst, const double* src)
{
    std::memcpy(dst, src, 16 * sizeof(double));
}

void RotateQuadCorners(float* corners, float angle)
{
    const double c = std::cos(static_cast<double>(angle));
    const double s = std::sin(static_cast<double>(angle));
    for (int i = 0; i < 4; ++i) {
        float* corner = corners + i * 4;
        const double x = corner[0];
        const double y = corner[1];
        corner[0] = static_cast<float>(x * c - y * s);
        corner[1] = static_cast<float>(y * c + x * s);
    }
}
