#include "graphics/MagnifiedImageDraw.h"

#include "foundation/geometry/LMatrix4.h"
#include "graphics/GdipFlat.h"
#include "graphics/InverseAffineBox.h"
#include "graphics/LGraphics.h"
#include "imaging/LImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

std::atomic<uint64_t> g_resampledArea{0};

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
    const int px = static_cast<int>(partLeft);
    const int py = static_cast<int>(partTop);
    const int pw = static_cast<int>(partRight - partLeft);
    const int ph = static_cast<int>(partBottom - partTop);
    std::vector<int> columns;
    std::vector<int> rows;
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
    LMatrix4 world;
    world.SetIdentity();
    graphics.GetTransform(world);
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
