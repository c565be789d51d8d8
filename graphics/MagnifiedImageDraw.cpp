#include "graphics/MagnifiedImageDraw.h"

#include "foundation/geometry/LMatrix4.h"
#include "graphics/GdipFlat.h"
#include "graphics/InverseAffineBox.h"
#include "graphics/LGraphics.h"
#include "imaging/LImage.h"
#include "imaging/ops/CompositeRows.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

std::atomic<uint64_t> g_resampledArea{0};
std::atomic<uint64_t> g_directArea{0};

// Beyond this a part is not made: the caller's GDI+ draw takes it (never reached with a real clip).
constexpr double kLargestPart = 16384.0;
constexpr float kAxisTolerance = 1e-6f;

struct DeviceBox {
    double left, top, right, bottom;
};

// The device rectangle the clip lets through: GDI+'s visible clip with the world transform set aside,
// and the device context's clip box when there is one. False when it cannot be read.
bool VisibleDeviceBox(LGraphics& graphics, DeviceBox& box)
{
    LMatrix4 world;
    world.SetIdentity();
    graphics.GetTransform(world);
    graphics.ResetTransform();
    GpRect visible = {};
    const GpStatus status = GdipGetVisibleClipBoundsI(graphics.graphics, &visible);
    graphics.SetTransform(world);
    if (status != Ok)
        return false;
    box = {static_cast<double>(visible.X), static_cast<double>(visible.Y),
           static_cast<double>(visible.X) + visible.Width, static_cast<double>(visible.Y) + visible.Height};
    RECT clip = {};
    if (graphics.dc) {
        const int kind = GetClipBox(graphics.dc, &clip);
        if (kind == NULLREGION) {
            box.right = box.left;
        } else if (kind != ERROR) {
            box.left = std::max(box.left, static_cast<double>(clip.left));
            box.top = std::max(box.top, static_cast<double>(clip.top));
            box.right = std::min(box.right, static_cast<double>(clip.right));
            box.bottom = std::min(box.bottom, static_cast<double>(clip.bottom));
        }
    }
    return true;
}

// The world transform as (m11, m12, m21, m22, dx, dy).
void WorldElements(LGraphics& graphics, double e[6])
{
    LMatrix4 world;
    world.SetIdentity();
    graphics.GetTransform(world);
    e[0] = world.m[0];
    e[1] = world.m[1];
    e[2] = world.m[4];
    e[3] = world.m[5];
    e[4] = world.m[12];
    e[5] = world.m[13];
}

// For each of count device pixels from first, the image pixel whose square holds the pixel's centre
// (-1 outside the image): origin is the image's device edge, step the device pixels per image pixel.
void MapNearest(int first, int count, double origin, double step, int limit, std::vector<int>& map)
{
    map.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double at = std::floor((first + i + 0.5 - origin) / step);
        map[static_cast<size_t>(i)] = at >= 0.0 && at < limit ? static_cast<int>(at) : -1;
    }
}

// The pixels of a 32-bit DIB section selected into the graphics' memory DC, when GDI+ draws on it one
// to one (no DC mapping, source-over, pixel units) and both clips are rectangles: the draw can then be
// laid straight on its pixels. Rows are counted from the top.
struct DibTarget {
    uint8_t* bits = nullptr;
    ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;

    uint8_t* Row(int y) const { return bits + stride * y; }
};

bool RectangularGdipClip(GpGraphics* graphics)
{
    GpRegion* region = nullptr;
    if (GdipCreateRegion(&region) != Ok)
        return false;
    bool rectangular = false;
    BOOL infinite = FALSE;
    UINT scans = 0;
    GpMatrix* identity = nullptr;
    if (GdipGetClip(graphics, region) == Ok) {
        if (GdipIsInfiniteRegion(region, graphics, &infinite) == Ok && infinite)
            rectangular = true;
        else if (GdipCreateMatrix(&identity) == Ok && GdipGetRegionScansCount(region, &scans, identity) == Ok)
            rectangular = scans <= 1;
    }
    if (identity)
        GdipDeleteMatrix(identity);
    GdipDeleteRegion(region);
    return rectangular;
}

// Called with the world transform reset.
bool FindDibTarget(LGraphics& graphics, DibTarget& target)
{
    HDC dc = graphics.dc;
    if (!dc || GetObjectType(dc) != OBJ_MEMDC)
        return false;
    DIBSECTION section = {};
    auto* bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != static_cast<int>(sizeof(section)) ||
        !section.dsBm.bmBits || section.dsBmih.biBitCount != 32 || section.dsBmih.biCompression != BI_RGB)
        return false;
    POINT viewport = {}, window = {};
    RECT box = {};
    if (GetMapMode(dc) != MM_TEXT || GetGraphicsMode(dc) != GM_COMPATIBLE || !GetViewportOrgEx(dc, &viewport) ||
        !GetWindowOrgEx(dc, &window) || viewport.x || viewport.y || window.x || window.y ||
        GetClipBox(dc, &box) == COMPLEXREGION)
        return false;
    CompositingMode mode = CompositingModeSourceCopy;
    Unit unit = UnitWorld;
    REAL pageScale = 0.0f;
    if (GdipGetCompositingMode(graphics.graphics, &mode) != Ok || mode != CompositingModeSourceOver ||
        GdipGetPageUnit(graphics.graphics, &unit) != Ok || (unit != UnitPixel && unit != UnitDisplay) ||
        GdipGetPageScale(graphics.graphics, &pageScale) != Ok || pageScale != 1.0f ||
        !RectangularGdipClip(graphics.graphics))
        return false;
    target.width = section.dsBm.bmWidth;
    target.height = section.dsBm.bmHeight < 0 ? -section.dsBm.bmHeight : section.dsBm.bmHeight;
    target.stride = section.dsBm.bmWidthBytes;
    target.bits = static_cast<uint8_t*>(section.dsBm.bmBits);
    if (target.width <= 0 || target.height <= 0)
        return false;
    if (target.height == 1)
        return true;
    // The section's header reports a positive height for top-down rows too: a marked pixel read back
    // through GDI tells which row in memory is the top one.
    GdiFlush();
    auto* first = reinterpret_cast<uint32_t*>(target.bits);
    auto* last = reinterpret_cast<uint32_t*>(target.bits + target.stride * (target.height - 1));
    const uint32_t keptFirst = *first;
    const uint32_t keptLast = *last;
    *first = 0x00123456u;
    *last = 0x00654321u;
    const COLORREF top = GetPixel(dc, 0, 0);
    *first = keptFirst;
    *last = keptLast;
    if (top == RGB(0x65, 0x43, 0x21)) {
        // Bottom-up rows: the top row is the last in memory.
        target.bits = reinterpret_cast<uint8_t*>(last);
        target.stride = -target.stride;
        return true;
    }
    return top == RGB(0x12, 0x34, 0x56);
}

// The part of the enlarged image at (px, py) laid over the DIB's pixels: each image row is
// premultiplied with the opacity once (rounded down: the kernel's division by 256 rounds the other
// way), spread over the part's columns and composited row by row.
void CompositeOnDib(const DibTarget& target, const LImage& image, int px, int py, int pw, int ph,
                    const std::vector<int>& columns, const std::vector<int>& rows, float opacity)
{
    const uint32_t alphaScale = static_cast<uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    const int imageWidth = image.format.width;
    const auto* pixels = const_cast<LImage&>(image).GetBuffer();
    const size_t sourceStride = image.rowStride0 ? image.rowStride0 : static_cast<size_t>(image.format.stride0);
    std::vector<uint8_t> premultiplied(static_cast<size_t>(imageWidth) * 4);
    std::vector<uint32_t> line(static_cast<size_t>(pw));
    // Each line in runs: transparent pixels leave the target, opaque ones are copied exactly, the others
    // are blended.
    enum { kSkip, kCopy, kBlend };
    struct Run {
        int first, count, kind;
    };
    std::vector<Run> runs;
    int madeFrom = -1;
    for (int row = 0; row < ph; ++row) {
        const int sourceRow = rows[static_cast<size_t>(row)];
        if (sourceRow < 0)
            continue;
        if (sourceRow != madeFrom) {
            const uint8_t* in = pixels + static_cast<size_t>(sourceRow) * sourceStride;
            uint8_t* out = premultiplied.data();
            for (int i = 0; i < imageWidth; ++i, in += 4, out += 4) {
                const uint32_t alpha = (in[3] * alphaScale + 127) / 255;
                out[0] = static_cast<uint8_t>(in[0] * alpha / 255);
                out[1] = static_cast<uint8_t>(in[1] * alpha / 255);
                out[2] = static_cast<uint8_t>(in[2] * alpha / 255);
                out[3] = static_cast<uint8_t>(alpha);
            }
            const auto* words = reinterpret_cast<const uint32_t*>(premultiplied.data());
            runs.clear();
            for (int column = 0; column < pw; ++column) {
                const int sourceColumn = columns[static_cast<size_t>(column)];
                const uint32_t word = sourceColumn >= 0 ? words[sourceColumn] : 0u;
                line[static_cast<size_t>(column)] = word;
                const int kind = word >> 24 == 0 ? kSkip : word >> 24 == 255 ? kCopy : kBlend;
                if (!runs.empty() && runs.back().kind == kind)
                    ++runs.back().count;
                else
                    runs.push_back({column, 1, kind});
            }
            madeFrom = sourceRow;
        }
        uint8_t* out = target.Row(py + row) + px * 4;
        const auto* in = reinterpret_cast<const uint8_t*>(line.data());
        for (const Run& run : runs) {
            if (run.kind == kCopy)
                std::memcpy(out + run.first * 4, in + run.first * 4, static_cast<size_t>(run.count) * 4);
            else if (run.kind == kBlend)
                OverPremultipliedRow(in + run.first * 4, out + run.first * 4, run.count);
        }
    }
    g_directArea += static_cast<uint64_t>(pw) * static_cast<uint64_t>(ph);
}

} // namespace

bool VisibleDeviceRect(LGraphics& graphics, double& left, double& top, double& right, double& bottom)
{
    DeviceBox box;
    if (!graphics.graphics || !VisibleDeviceBox(graphics, box))
        return false;
    left = box.left;
    top = box.top;
    right = box.right;
    bottom = box.bottom;
    return true;
}

uint64_t DirectlyCompositedAreaForTesting()
{
    return g_directArea.load();
}

uint64_t GdipResampledAreaForTesting()
{
    return g_resampledArea.load();
}

void CountGdipResampledArea(double area)
{
    if (area > 0.0)
        g_resampledArea += static_cast<uint64_t>(area);
}

bool DrawMagnifiedNearest(LGraphics& graphics, const LImage& image, float x, float y, float width, float height,
                          float opacity)
{
    if (!graphics.graphics || !image.IsValid() || image.format.format != 0)
        return false;
    const int imageWidth = image.format.width;
    const int imageHeight = image.format.height;
    if (imageWidth <= 0 || imageHeight <= 0 || !(width > 0.0f) || !(height > 0.0f))
        return false;
    double e[6];
    WorldElements(graphics, e);
    if (std::fabs(e[1]) > kAxisTolerance || std::fabs(e[2]) > kAxisTolerance || e[0] <= 0.0 || e[3] <= 0.0)
        return false;
    // Device pixels per image pixel on each axis.
    const double stepX = e[0] * width / imageWidth;
    const double stepY = e[3] * height / imageHeight;
    if (stepX < 1.0 || stepY < 1.0 || (stepX < 1.0 + 1e-6 && stepY < 1.0 + 1e-6))
        return false;
    const double left = e[0] * x + e[4];
    const double top = e[3] * y + e[5];
    const double right = left + stepX * imageWidth;
    const double bottom = top + stepY * imageHeight;
    DeviceBox clip;
    if (!VisibleDeviceBox(graphics, clip))
        return false;
    const double partLeft = std::floor(std::max(left, clip.left));
    const double partTop = std::floor(std::max(top, clip.top));
    const double partRight = std::ceil(std::min(right, clip.right));
    const double partBottom = std::ceil(std::min(bottom, clip.bottom));
    if (partRight <= partLeft || partBottom <= partTop)
        return true; // the clip shows nothing of it
    if (partRight - partLeft > kLargestPart || partBottom - partTop > kLargestPart)
        return false;
    int px = static_cast<int>(partLeft);
    int py = static_cast<int>(partTop);
    int pw = static_cast<int>(partRight - partLeft);
    int ph = static_cast<int>(partBottom - partTop);
    std::vector<int> columns;
    std::vector<int> rows;
    // On a memory DIB the part is laid over its pixels with the row kernels: GDI+'s one-to-one draw
    // with an alpha costs tens of milliseconds for a view-sized part under Wine.
    DibTarget target;
    LMatrix4 world;
    world.SetIdentity();
    graphics.GetTransform(world);
    graphics.ResetTransform();
    const bool direct = FindDibTarget(graphics, target);
    graphics.SetTransform(world);
    if (direct) {
        const int right = std::min(px + pw, target.width);
        const int bottom = std::min(py + ph, target.height);
        px = std::max(px, 0);
        py = std::max(py, 0);
        if (right <= px || bottom <= py)
            return true;
        pw = right - px;
        ph = bottom - py;
        MapNearest(px, pw, left, stepX, imageWidth, columns);
        MapNearest(py, ph, top, stepY, imageHeight, rows);
        // What GDI+ drew before must be in the pixels first.
        GdipFlush(graphics.graphics, FlushIntentionSync);
        GdiFlush();
        CompositeOnDib(target, image, px, py, pw, ph, columns, rows, opacity);
        return true;
    }
    MapNearest(px, pw, left, stepX, imageWidth, columns);
    MapNearest(py, ph, top, stepY, imageHeight, rows);
    LImage part;
    part.Create(0, pw, ph);
    auto& source = const_cast<LImage&>(image);
    const uint8_t* pixels = source.GetBuffer();
    uint8_t* out = part.IsValid() ? part.GetBuffer() : nullptr;
    if (!pixels || !out)
        return false;
    const size_t sourceStride = image.rowStride0 ? image.rowStride0 : static_cast<size_t>(image.format.stride0);
    const size_t partStride = part.rowStride0 ? part.rowStride0 : static_cast<size_t>(part.format.stride0);
    for (int row = 0; row < ph; ++row) {
        auto* line = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(row) * partStride);
        const int sourceRow = rows[static_cast<size_t>(row)];
        if (sourceRow < 0) {
            std::memset(line, 0, static_cast<size_t>(pw) * 4);
            continue;
        }
        // Consecutive rows from one image row are the same: copy the row just made.
        if (row > 0 && rows[static_cast<size_t>(row - 1)] == sourceRow) {
            std::memcpy(line, out + static_cast<size_t>(row - 1) * partStride, static_cast<size_t>(pw) * 4);
            continue;
        }
        const auto* in = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(sourceRow) * sourceStride);
        for (int column = 0; column < pw; ++column) {
            const int sourceColumn = columns[static_cast<size_t>(column)];
            line[column] = sourceColumn >= 0 ? in[sourceColumn] : 0u;
        }
    }
    // One to one with the world transform set aside: GDI+ resamples nothing.
    graphics.ResetTransform();
    graphics.DrawImage(part, static_cast<float>(px), static_cast<float>(py), static_cast<float>(pw),
                       static_cast<float>(ph), opacity, LGraphics::QualityNearest);
    graphics.SetTransform(world);
    return true;
}

bool VisibleSourcePart(LGraphics& graphics, int imageWidth, int imageHeight, float x, float y, float width,
                       float height, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    left = 0;
    top = 0;
    right = imageWidth;
    bottom = imageHeight;
    if (!graphics.graphics || imageWidth <= 0 || imageHeight <= 0 || width == 0.0f || height == 0.0f)
        return true;
    double e[6];
    WorldElements(graphics, e);
    // Image pixel (u, v) lands on the device at A (u, v) + b; the clip's corners are taken back.
    const AffineMap2D map = {e[0] * width / imageWidth,   e[1] * width / imageWidth,  e[2] * height / imageHeight,
                             e[3] * height / imageHeight, e[0] * x + e[2] * y + e[4], e[1] * x + e[3] * y + e[5]};
    DeviceBox clip;
    if (std::fabs(map.Determinant()) < 1e-12 || !VisibleDeviceBox(graphics, clip))
        return true;
    if (clip.right <= clip.left || clip.bottom <= clip.top)
        return false;
    double u0 = 0.0, v0 = 0.0, u1 = 0.0, v1 = 0.0;
    if (!InverseAffineBox(map, clip.left, clip.top, clip.right, clip.bottom, u0, v0, u1, v1))
        return false;
    const double l = std::max(0.0, std::floor(u0) - 1.0);
    const double t = std::max(0.0, std::floor(v0) - 1.0);
    const double r = std::min(static_cast<double>(imageWidth), std::ceil(u1) + 1.0);
    const double b = std::min(static_cast<double>(imageHeight), std::ceil(v1) + 1.0);
    if (r <= l || b <= t)
        return false;
    left = static_cast<int32_t>(l);
    top = static_cast<int32_t>(t);
    right = static_cast<int32_t>(r);
    bottom = static_cast<int32_t>(b);
    return true;
}
