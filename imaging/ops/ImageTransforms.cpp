// Mirroring, flipping and turning images: the RGB-class formats through the mirror kernels, the
// packed 4:2:2 and planar 4:2:0 formats here, and turns by quarters through pixel walks.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/ops/ImageTransforms.h"
#include "imaging/LImage.h"
#include "imaging/ops/MirrorKernels.h"
#include "imaging/PixelFormat.h"

void ReverseBytes(uint8_t* buffer, size_t length)
{
    for (size_t i = 0, j = length; i + 1 < j; ++i, --j) {
        uint8_t t = buffer[i];
        buffer[i] = buffer[j - 1];
        buffer[j - 1] = t;
    }
}

namespace {

int KernelTransform(LImage& destination, LImage& source, int32_t operation, int bytes)
{
    bool same = &destination == &source;
    switch (operation) {
    case kImageOperationNone:
        return same || destination.CopyPixelsFrom(source) ? kTaskDone : kTaskFailed;
    case kImageOperationMirror:
        return same ? (bytes == 4   ? MirrorInPlace32(source)
                       : bytes == 3 ? MirrorInPlace24(source)
                                    : MirrorInPlace16(source))
                    : (bytes == 4   ? MirrorImage32(source, destination)
                       : bytes == 3 ? MirrorImage24(source, destination)
                                    : MirrorImage16(source, destination));
    case kImageOperationFlip:
        return same ? FlipInPlace(source) : FlipImage(source, destination);
    case kImageOperationHalfTurn:
        return same ? (bytes == 4   ? HalfTurnInPlace32(source)
                       : bytes == 3 ? HalfTurnInPlace24(source)
                                    : HalfTurnInPlace16(source))
                    : (bytes == 4   ? HalfTurnImage32(source, destination)
                       : bytes == 3 ? HalfTurnImage24(source, destination)
                                    : HalfTurnImage16(source, destination));
    default:
        return kTaskFailed;
    }
}

// Mirrors a 4:2:2 row in two-pixel groups: groups in reverse order, Y0 and Y1 swapped in each.
void MirrorPackedRow(uint8_t* to, const uint8_t* from, int32_t groups)
{
    for (int32_t g = 0; g < groups; ++g) {
        const uint8_t* s = from + 4 * (groups - 1 - g);
        uint8_t group[4] = {s[2], s[1], s[0], s[3]};
        memcpy(to + 4 * g, group, 4);
    }
}

int PackedTransform(LImage& destination, LImage& source, int32_t operation)
{
    int32_t height = source.format.height;
    int32_t groups = source.format.width / 2;
    uint32_t stride = source.rowStride0;
    uint8_t* from = source.GetPixels();
    if (&destination == &source) {
        if (!from)
            return kTaskFailed;
        if ((operation == 2 || operation == 3) && height > 1) {
            auto* row = static_cast<uint8_t*>(LMalloc(stride));
            if (!row)
                return kTaskFailed;
            for (int32_t i = 0; i < height / 2; ++i) {
                uint8_t* a = from + size_t(stride) * i;
                uint8_t* b = from + size_t(stride) * (height - 1 - i);
                memcpy(row, a, stride);
                memcpy(a, b, stride);
                memcpy(b, row, stride);
            }
            LFree(row);
        }
        if (operation == 1 || operation == 3) {
            auto* row = static_cast<uint8_t*>(LMalloc(size_t(groups) * 4 + 4));
            if (!row)
                return kTaskFailed;
            for (int32_t y = 0; y < height; ++y) {
                uint8_t* line = from + size_t(stride) * y;
                MirrorPackedRow(row, line, groups);
                memcpy(line, row, size_t(groups) * 4);
            }
            LFree(row);
        }
        return operation >= 0 && operation <= 3 ? kTaskDone : kTaskFailed;
    }
    if (operation == 0)
        return destination.CopyPixelsFrom(source) ? kTaskDone : kTaskFailed;
    if (operation < 1 || operation > 3 || !LImage::SameSize(destination, source) ||
        destination.format.format != source.format.format)
        return kTaskFailed;
    uint8_t* to = destination.GetPixels();
    if (!from || !to)
        return kTaskFailed;
    for (int32_t y = 0; y < height; ++y) {
        int32_t sourceRow = operation == 1 ? y : height - 1 - y;
        const uint8_t* line = from + size_t(stride) * sourceRow;
        uint8_t* out = to + size_t(destination.rowStride0) * y;
        if (operation == 2)
            memcpy(out, line, stride < destination.rowStride0 ? stride : destination.rowStride0);
        else
            MirrorPackedRow(out, line, groups);
    }
    return kTaskDone;
}

int PlanarTransform(LImage& destination, LImage& source, int32_t operation)
{
    int32_t height = source.format.height, width = source.format.width;
    int32_t chromaHeight = source.format.GetPlaneHeight();
    int32_t chromaWidth = (width + 1) / 2;
    uint8_t* planes[3] = {source.GetPixels(), source.GetPlane1(), source.GetPlane2()};
    uint32_t strides[3] = {source.rowStride0, source.rowStride1, source.rowStride2};
    int32_t rows[3] = {height, chromaHeight, chromaHeight};
    int32_t bytes[3] = {width, chromaWidth, chromaWidth};
    if (!planes[0] || !planes[1] || !planes[2])
        return kTaskFailed;
    if (&destination == &source) {
        if (operation < 0 || operation > 3)
            return kTaskFailed;
        for (int p = 0; p < 3; ++p) {
            if (operation == 2 || operation == 3) {
                auto* row = static_cast<uint8_t*>(LMalloc(size_t(bytes[p])));
                if (!row)
                    return kTaskFailed;
                for (int32_t i = 0; i < rows[p] / 2; ++i) {
                    uint8_t* a = planes[p] + size_t(strides[p]) * i;
                    uint8_t* b = planes[p] + size_t(strides[p]) * (rows[p] - 1 - i);
                    memcpy(row, a, size_t(bytes[p]));
                    memcpy(a, b, size_t(bytes[p]));
                    memcpy(b, row, size_t(bytes[p]));
                }
                LFree(row);
            }
            if (operation == 1 || operation == 3)
                for (int32_t y = 0; y < rows[p]; ++y)
                    ReverseBytes(planes[p] + size_t(strides[p]) * y, size_t(bytes[p]));
        }
        return kTaskDone;
    }
    if (operation == 0)
        return destination.CopyPixelsFrom(source) ? kTaskDone : kTaskFailed;
    if (operation != 2 && operation != 3)
        return kTaskFailed;
    if (!LImage::SameSize(destination, source) || destination.format.format != source.format.format)
        return kTaskFailed;
    uint8_t* targets[3] = {destination.GetPixels(), destination.GetPlane1(), destination.GetPlane2()};
    uint32_t targetStrides[3] = {destination.rowStride0, destination.rowStride1, destination.rowStride2};
    if (!targets[0] || !targets[1] || !targets[2])
        return kTaskFailed;
    for (int p = 0; p < 3; ++p)
        for (int32_t y = 0; y < rows[p]; ++y)
            memcpy(targets[p] + size_t(targetStrides[p]) * y, planes[p] + size_t(strides[p]) * (rows[p] - 1 - y),
                   size_t(bytes[p]));
    return operation == 2 ? kTaskDone : kTaskFailed; // the mirror of a half turn is not done for planar images
}

int Dispatch(LImage& destination, LImage& source, int32_t operation)
{
    if (!source.IsValid() || !destination.IsValid())
        return kTaskFailed;
    switch (source.format.format) {
    case 0:
    case 5:
        return KernelTransform(destination, source, operation, 4);
    case 1:
        return KernelTransform(destination, source, operation, 3);
    case 2:
    case 3:
    case 4:
        return KernelTransform(destination, source, operation, 2);
    case 7:
        return PackedTransform(destination, source, operation);
    case 8:
    case 9:
        return PlanarTransform(destination, source, operation);
    default:
        return kTaskFailed;
    }
}

// Any other angle: GDI+ (started by the application) draws the source turned about the centre of
// a transparent format-0 image large enough for the turned corners.
int RotateByAngle(LImage& source, double degrees, LTaskContext* task, LImage& destination)
{
    using namespace Gdiplus;
    double radians = degrees * 3.14159265358979323846 / 180.0;
    double c = std::cos(radians), s = std::sin(radians);
    double halfW = source.format.width / 2.0, halfH = source.format.height / 2.0;
    double spanX = 2.0 * std::max(std::fabs(halfW * c - halfH * s), std::fabs(halfW * c + halfH * s));
    double spanY = 2.0 * std::max(std::fabs(halfW * s + halfH * c), std::fabs(halfW * s - halfH * c));
    int32_t width = int32_t(std::ceil(spanX - 1e-9)), height = int32_t(std::ceil(spanY - 1e-9));
    destination.Create(kPixelFormatBGRA32, width, height);
    if (task && task->IsStopRequested())
        return kTaskStopped;
    if (!destination.IsValid())
        return kTaskFailed;
    destination.Clear();
    static const PixelFormat formats[4] = {PixelFormat32bppARGB, PixelFormat24bppRGB, PixelFormat16bppRGB565,
                                           PixelFormat16bppARGB1555};
    int32_t from = source.format.format;
    if (from < 0 || from > 3)
        return kTaskFailed;
    uint8_t* sourcePixels = source.GetPixels();
    uint8_t* targetPixels = destination.GetPixels();
    if (!sourcePixels || !targetPixels)
        return kTaskFailed;
    GpBitmap* sourceBitmap = nullptr;
    GpBitmap* targetBitmap = nullptr;
    GpGraphics* graphics = nullptr;
    Status status =
            DllExports::GdipCreateBitmapFromScan0(source.format.width, source.format.height, INT(source.rowStride0),
                                                  formats[from], sourcePixels, &sourceBitmap);
    if (status == Ok)
        status = DllExports::GdipCreateBitmapFromScan0(width, height, INT(destination.rowStride0), PixelFormat32bppARGB,
                                                       targetPixels, &targetBitmap);
    if (status == Ok)
        status = DllExports::GdipGetImageGraphicsContext(targetBitmap, &graphics);
    if (status == Ok) {
        DllExports::GdipSetCompositingMode(graphics, CompositingModeSourceCopy);
        DllExports::GdipSetPixelOffsetMode(graphics, PixelOffsetModeHighQuality);
        DllExports::GdipTranslateWorldTransform(graphics, REAL(width / 2.0), REAL(height / 2.0), MatrixOrderPrepend);
        DllExports::GdipRotateWorldTransform(graphics, REAL(degrees), MatrixOrderPrepend);
        DllExports::GdipTranslateWorldTransform(graphics, REAL(-width / 2.0), REAL(-height / 2.0), MatrixOrderPrepend);
        status = DllExports::GdipDrawImageRect(graphics, sourceBitmap, REAL((width - source.format.width) / 2.0),
                                               REAL((height - source.format.height) / 2.0), REAL(source.format.width),
                                               REAL(source.format.height));
    }
    if (graphics)
        DllExports::GdipDeleteGraphics(graphics);
    if (targetBitmap)
        DllExports::GdipDisposeImage(targetBitmap);
    if (sourceBitmap)
        DllExports::GdipDisposeImage(sourceBitmap);
    return status == Ok ? kTaskDone : kTaskFailed;
}

} // namespace

int LImage::TransformTo(LImage& destination, LImage& source, int32_t operation)
{
    return Dispatch(destination, source, operation);
}

int LImage::TransformInPlace(LImage& image, int32_t operation)
{
    return Dispatch(image, image, operation);
}

int LImage::Rotate(LImage& source, double turns, LTaskContext* task, LImage& destination)
{
    float fraction = float(turns - std::floor(turns));
    int quarter = fraction == 0.0f ? 0 : fraction == 0.25f ? 1 : fraction == 0.5f ? 2 : fraction == 0.75f ? 3 : -1;
    if (!source.IsValid() || &source == &destination)
        return kTaskFailed;
    if (quarter < 0)
        return RotateByAngle(source, double(fraction) * 360.0, task, destination);
    bool swap = quarter == 1 || quarter == 3;
    destination.Create(source.format.format, swap ? source.format.height : source.format.width,
                       swap ? source.format.width : source.format.height);
    if (task && task->IsStopRequested())
        return kTaskStopped;
    if (!destination.IsValid())
        return kTaskFailed;
    ImagePixelIterator from, to;
    if (!source.BeginPixelReadWrite(0, from) || !destination.BeginPixelReadWrite(quarter, to))
        return kTaskFailed;
    uint8_t bgra[4];
    for (; !from.AtEnd() && !to.AtEnd(); from.Next(), to.Next()) {
        from.Read(bgra);
        to.Write(bgra);
    }
    return kTaskDone;
}

int LImage::RotateSilently(LImage& source, double turns, LImage& destination)
{
    LNullTaskContext task;
    return Rotate(source, turns, &task, destination);
}
