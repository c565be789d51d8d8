#include "pdf/render/PdfGraphicsState.h"

#include <cfloat>
#include <cmath>

LMatrix4D PdfMatrix(double a, double b, double c, double d, double e, double f)
{
    LMatrix4D m;
    m.SetIdentity();
    m.m[0] = a;
    m.m[1] = b;
    m.m[4] = c;
    m.m[5] = d;
    m.m[12] = e;
    m.m[13] = f;
    return m;
}

LMatrix4D PdfMultiply(const LMatrix4D& a, const LMatrix4D& b)
{
    LMatrix4D out;
    MultiplyMatrix4x4D(a.m, b.m, out.m);
    return out;
}

bool PdfInvert(const LMatrix4D& matrix, LMatrix4D& out)
{
    const double* m = matrix.m;
    const double det = m[0] * m[5] - m[1] * m[4];
    if (!std::isfinite(det) || std::fabs(det) < 1e-300)
        return false;
    const double a = m[5] / det;
    const double b = -m[1] / det;
    const double c = -m[4] / det;
    const double d = m[0] / det;
    out = PdfMatrix(a, b, c, d, -(m[12] * a + m[13] * c), -(m[12] * b + m[13] * d));
    return true;
}

bool PdfIsIdentity(const LMatrix4D& matrix)
{
    const double* m = matrix.m;
    return m[0] == 1 && m[1] == 0 && m[4] == 0 && m[5] == 1 && m[12] == 0 && m[13] == 0;
}

bool PdfValuesDiffer(double a, double b)
{
    return std::fabs(a - b) > DBL_MIN;
}
