#include "graphics/GdipMatrix.h"

GpMatrix* MakeGdipMatrix(const LMatrix4& matrix)
{
    const float* m = matrix.m;
    GpMatrix* native = nullptr;
    if (GdipCreateMatrix2(m[0], m[1], m[4], m[5], m[12], m[13], &native) != Ok)
        return nullptr;
    return native;
}
