#include "graphics/LGdipPath.h"

#include "graphics/GdipFlat.h"

#include "foundation/memory/LMemory.h"

LGdipPathIterator::LGdipPathIterator(const LGdipPath* source)
{
    const int n = source ? source->PointCount() : 0;
    if (n <= 0)
        return;
    types = static_cast<uint8_t*>(LMalloc(static_cast<size_t>(n)));
    points = static_cast<LPointF*>(LMalloc(static_cast<size_t>(n) * sizeof(LPointF)));
    if (!types || !points || GdipGetPathTypes(source->path, types, n) != Ok ||
        GdipGetPathPoints(source->path, reinterpret_cast<GpPointF*>(points), n) != Ok) {
        LFree(types);
        LFree(points);
        types = nullptr;
        points = nullptr;
        return;
    }
    count = n;
}

LGdipPathIterator::~LGdipPathIterator()
{
    LFree(types);
    LFree(points);
}

void LGdipPathIterator::Next()
{
    if (position >= count)
        return;
    if (closePending) {
        // The close step of a figure: on to the next figure.
        closePending = false;
        ++position;
        return;
    }
    if ((types[position] & TypeMask) == TypeBezier)
        position += 2; // to the last point of the segment
    if (position < count && (types[position] & CloseBit)) {
        closePending = true;
        return;
    }
    ++position;
}

int LGdipPathIterator::GetSegmentType() const
{
    if (closePending)
        return 128;
    if (position >= count)
        return 0;
    const int type = types[position] & TypeMask;
    return type == TypeLine || type == TypeBezier ? type : 0;
}

int LGdipPathIterator::GetDrawKind() const
{
    if (closePending || position >= count)
        return 0;
    const int type = types[position] & TypeMask;
    if (type == TypeStart || type == TypeLine)
        return 1;
    return type == TypeBezier ? 3 : 0;
}
