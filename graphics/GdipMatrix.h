#pragma once
// GDI+ matrices made from the program's 4 x 4 row-vector matrices (their 2-D part: rows 0 and 1 and
// the translation row).
#include "foundation/geometry/LMatrix4.h"
#include "graphics/GdipFlat.h"

// Null when GDI+ refuses to make it.
GpMatrix* MakeGdipMatrix(const LMatrix4& matrix);

// Calls use(native) with such a matrix and deletes it afterwards; nothing happens when it cannot be made.
template <class Use>
void WithGdipMatrix(const LMatrix4& matrix, Use use)
{
    if (GpMatrix* native = MakeGdipMatrix(matrix)) {
        use(native);
        GdipDeleteMatrix(native);
    }
}
