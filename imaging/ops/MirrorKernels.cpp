#include "imaging/ops/MirrorKernels.h"

#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/gpu/GpuImagePass.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/ImageRowCursor.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <cstring>

namespace {

// Below this many pixels starting the workers costs more than it saves.
constexpr int64_t kParallelPixels = 256 * 256;

template <int Size>
struct Pixel {
    uint8_t bytes[Size];
};

template <int Size>
inline Pixel<Size> Load(const uint8_t* p)
{
    Pixel<Size> v;
    std::memcpy(&v, p, Size);
    return v;
}

template <int Size>
inline void Store(uint8_t* p, const Pixel<Size>& v)
{
    std::memcpy(p, &v, Size);
}

// destination pixel i = source pixel (width - 1 - i).
template <int Size>
void ReverseRow(const uint8_t* source, uint8_t* destination, int32_t width)
{
    const uint8_t* from = source + intptr_t(width - 1) * Size;
    for (int32_t i = 0; i < width; ++i, from -= Size, destination += Size)
        Store<Size>(destination, Load<Size>(from));
}

// Swaps pixel i of a with pixel (width - 1 - i) of b for i below count.
template <int Size>
void SwapReversed(uint8_t* a, uint8_t* b, int32_t width, int32_t count)
{
    uint8_t* back = b + intptr_t(width - 1) * Size;
    for (int32_t i = 0; i < count; ++i, a += Size, back -= Size) {
        Pixel<Size> held = Load<Size>(a);
        Store<Size>(a, Load<Size>(back));
        Store<Size>(back, held);
    }
}

// The work of one transform over a range of rows (copies, in-place mirror) or of row pairs (in-place
// flip and half turn), run on the caller or on band workers.
struct TransformJob : LParallelJob {
    int32_t operation = 0;
    int32_t size = 4; // bytes per pixel
    bool inPlace = false;
    const uint8_t* source = nullptr;
    uint8_t* destination = nullptr;
    intptr_t sourceStride = 0;
    intptr_t destinationStride = 0;
    size_t rowBytes = 0; // bytes a flip moves per row
    int32_t width = 0;
    int32_t height = 0;
    bool failed = false;

    LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
    {
        switch (size) {
        case 4:
            Run<4>(first, end);
            break;
        case 3:
            Run<3>(first, end);
            break;
        case 2:
            Run<2>(first, end);
            break;
        default:
            Run<1>(first, end);
            break;
        }
        return LWaitDone;
    }

    template <int Size>
    void Run(int32_t first, int32_t end)
    {
        if (!inPlace) {
            for (int32_t r = first; r < end; ++r) {
                const uint8_t* from = source + r * sourceStride;
                uint8_t* to = operation == kImageOperationMirror ? destination + r * destinationStride
                                                                 : destination + (height - 1 - r) * destinationStride;
                if (operation == kImageOperationFlip)
                    std::memcpy(to, from, rowBytes);
                else
                    ReverseRow<Size>(from, to, width);
            }
            return;
        }
        if (operation == kImageOperationMirror) {
            for (int32_t r = first; r < end; ++r) {
                uint8_t* row = destination + r * destinationStride;
                SwapReversed<Size>(row, row, width, width / 2);
            }
            return;
        }
        if (operation == kImageOperationFlip) {
            auto* held = static_cast<uint8_t*>(LMalloc(rowBytes ? rowBytes : 1));
            if (!held) {
                failed = true;
                return;
            }
            for (int32_t r = first; r < end; ++r) {
                uint8_t* a = destination + r * destinationStride;
                uint8_t* b = destination + (height - 1 - r) * destinationStride;
                std::memcpy(held, a, rowBytes);
                std::memcpy(a, b, rowBytes);
                std::memcpy(b, held, rowBytes);
            }
            LFree(held);
            return;
        }
        for (int32_t r = first; r < end; ++r)
            SwapReversed<Size>(destination + r * destinationStride, destination + (height - 1 - r) * destinationStride,
                               width, width);
    }
};

void RunJob(TransformJob& job, int32_t items)
{
    LNullTaskContext context;
    if (int64_t(job.width) * job.height >= kParallelPixels)
        RunParallelFor(context, job, items);
    else
        job.Process(context, 0, items);
}

// The pass draws the whole target from a source rectangle whose texture coordinates run backwards
// along the reversed axes: (x0, y0, x1, y1), the target in clip space (y up).
const double kWholeTarget[4] = {-1, 1, 1, -1};
const double kMirrorSource[4] = {1, 0, 0, 1};
const double kFlipSource[4] = {0, 1, 1, 0};
const double kHalfTurnSource[4] = {1, 1, 0, 0};

const double* SourceRectOf(int32_t operation)
{
    switch (operation) {
    case kImageOperationMirror:
        return kMirrorSource;
    case kImageOperationFlip:
        return kFlipSource;
    default:
        return kHalfTurnSource;
    }
}

// The transform of a GPU-held source (or into a GPU-held destination) by the copy pass. The result
// is made on the source's device when the source is GPU-held, else on the destination's; the
// destination takes it over only when the pass succeeded.
bool TransformOnGpu(LImage& source, LImage& destination, int32_t operation)
{
    if (!source.IsGpuHeld() && !destination.IsGpuHeld())
        return false;
    if (&source == &destination || source.IsGpuHeld()) {
        LImage result;
        if (!DrawImageRectOnGpu(result, source, SourceRectOf(operation), kWholeTarget, source))
            return false;
        destination.TakeFrom(result);
        return destination.IsGpuHeld();
    }
    return DrawImageRectOnGpu(destination, source, SourceRectOf(operation), kWholeTarget, source);
}

bool HasPixelSize(const LImage& image, int32_t size)
{
    return image.format.IsValid() && GetWalkBytesPerPixel(image.format.format) == size;
}

// Flips one plane given by two row cursors (the same cursor twice in place).
bool FlipPlane(ImageRowCursor& from, ImageRowCursor& to, int32_t rows, int32_t width, bool inPlace)
{
    if (!from.IsInRange() || !to.IsInRange())
        return false;
    TransformJob job;
    job.operation = kImageOperationFlip;
    job.size = 1;
    job.inPlace = inPlace;
    job.source = from.first;
    job.destination = to.first;
    job.sourceStride = from.stride;
    job.destinationStride = to.stride;
    job.rowBytes = size_t(from.stride < to.stride ? from.stride : to.stride);
    job.width = width ? width : from.stride; // only weighs whether workers pay off
    job.height = rows;
    RunJob(job, inPlace ? rows / 2 : rows);
    return !job.failed;
}

int InPlace(LImage& image, int32_t operation, int32_t size)
{
    if (TransformOnGpu(image, image, operation))
        return kTaskDone;
    if (!image.IsValid())
        return kTaskFailed;
    if (operation == kImageOperationFlip) {
        ImageRowCursor rows;
        rows.Init(image, 0);
        if (!FlipPlane(rows, rows, image.format.height, image.format.width, true))
            return kTaskFailed;
        if (IsPlanarFormat(image.format.format)) {
            ImageRowCursor plane;
            plane.InitPlane1(image);
            if (!FlipPlane(plane, plane, image.format.GetPlaneHeight(), 0, true))
                return kTaskFailed;
            if (image.rowStride2) {
                plane.InitPlane2(image);
                if (!FlipPlane(plane, plane, image.format.GetPlaneHeight(), 0, true))
                    return kTaskFailed;
            }
        }
        return kTaskDone;
    }
    if (!HasPixelSize(image, size))
        return kTaskFailed;
    ImageRowCursor rows;
    rows.Init(image, 0);
    if (!rows.IsInRange())
        return kTaskFailed;
    TransformJob job;
    job.operation = operation;
    job.size = size;
    job.inPlace = true;
    job.destination = rows.first;
    job.destinationStride = rows.stride;
    job.width = image.format.width;
    job.height = image.format.height;
    if (operation == kImageOperationMirror) {
        RunJob(job, job.height);
        return kTaskDone;
    }
    RunJob(job, job.height / 2);
    if (job.height % 2) {
        uint8_t* middle = rows.first + intptr_t(job.height / 2) * rows.stride;
        switch (size) {
        case 4:
            SwapReversed<4>(middle, middle, job.width, job.width / 2);
            break;
        case 3:
            SwapReversed<3>(middle, middle, job.width, job.width / 2);
            break;
        default:
            SwapReversed<2>(middle, middle, job.width, job.width / 2);
            break;
        }
    }
    return kTaskDone;
}

int Copy(LImage& source, LImage& destination, int32_t operation, int32_t size)
{
    if (&source == &destination)
        return InPlace(source, operation, size);
    if (operation == kImageOperationFlip && (!source.IsValid() || !destination.IsValid()))
        return kTaskFailed;
    if (source.IsGpuHeld() || destination.IsGpuHeld()) {
        if (TransformOnGpu(source, destination, operation))
            return kTaskDone;
        destination.CreateWithFormat(source.format);
        if (operation == kImageOperationFlip && !destination.IsValid())
            return kTaskFailed;
    }
    if (!source.IsValid())
        return kTaskFailed;
    // Writing rows into an image of another layout would run past its pixels.
    if (!destination.IsValid() || destination.format.format != source.format.format ||
        !LImage::SameSize(source, destination) || destination.format.indirectPlanes)
        destination.CreateWithFormat(source.format);
    if (!destination.IsValid())
        return kTaskFailed;
    ImageRowCursor from, to;
    from.Init(source, 0);
    to.InitForWrite(destination, 0);
    if (!from.IsInRange() || !to.IsInRange())
        return kTaskFailed;
    if (operation == kImageOperationFlip) {
        if (!FlipPlane(from, to, source.format.height, source.format.width, false))
            return kTaskFailed;
        if (IsPlanarFormat(source.format.format)) {
            from.InitPlane1(source);
            to.InitPlane1(destination);
            if (!FlipPlane(from, to, source.format.GetPlaneHeight(), 0, false))
                return kTaskFailed;
            if (source.rowStride2 && destination.rowStride2) {
                from.InitPlane2(source);
                to.InitPlane2(destination);
                if (!FlipPlane(from, to, source.format.GetPlaneHeight(), 0, false))
                    return kTaskFailed;
            }
        }
        return kTaskDone;
    }
    if (!HasPixelSize(source, size))
        return kTaskFailed;
    TransformJob job;
    job.operation = operation;
    job.size = size;
    job.source = from.first;
    job.destination = to.first;
    job.sourceStride = from.stride;
    job.destinationStride = to.stride;
    job.width = source.format.width;
    job.height = source.format.height;
    RunJob(job, job.height);
    return kTaskDone;
}

} // namespace

int MirrorImage32(LImage& source, LImage& destination)
{
    return Copy(source, destination, kImageOperationMirror, 4);
}
int MirrorImage24(LImage& source, LImage& destination)
{
    return Copy(source, destination, kImageOperationMirror, 3);
}
int MirrorImage16(LImage& source, LImage& destination)
{
    return Copy(source, destination, kImageOperationMirror, 2);
}
int FlipImage(LImage& source, LImage& destination)
{
    return Copy(source, destination, kImageOperationFlip, 0);
}
int HalfTurnImage32(LImage& source, LImage& destination)
{
    return Copy(source, destination, kImageOperationHalfTurn, 4);
}
int HalfTurnImage24(LImage& source, LImage& destination)
{
    return Copy(source, destination, kImageOperationHalfTurn, 3);
}
int HalfTurnImage16(LImage& source, LImage& destination)
{
    return Copy(source, destination, kImageOperationHalfTurn, 2);
}

int MirrorInPlace32(LImage& image)
{
    return InPlace(image, kImageOperationMirror, 4);
}
int MirrorInPlace24(LImage& image)
{
    return InPlace(image, kImageOperationMirror, 3);
}
int MirrorInPlace16(LImage& image)
{
    return InPlace(image, kImageOperationMirror, 2);
}
int FlipInPlace(LImage& image)
{
    return InPlace(image, kImageOperationFlip, 0);
}
int HalfTurnInPlace32(LImage& image)
{
    return InPlace(image, kImageOperationHalfTurn, 4);
}
int HalfTurnInPlace24(LImage& image)
{
    return InPlace(image, kImageOperationHalfTurn, 3);
}
int HalfTurnInPlace16(LImage& image)
{
    return InPlace(image, kImageOperationHalfTurn, 2);
}
