#include "imaging/ops/ImageSkew.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kTransparentBlack = 0x00000000u;
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
// Destination sides beyond this many pixels are refused before any allocation is tried.
constexpr double kLargestSide = 1 << 20;

bool Is32Bit(LImage& image)
{
    return image.IsValid() && image.format.format == kPixelFormatBGRA32 && image.GetPixels() &&
           image.format.width > 0 && image.format.height > 0;
}

// Reads of the source: rows of 32-bit pixels.
struct SourcePixels {
    explicit SourcePixels(LImage& image)
            : pixels(image.GetPixels()), stride(static_cast<size_t>(image.format.stride0)), width(image.format.width),
              height(image.format.height)
    {}
    uint32_t At(int x, int y) const { return reinterpret_cast<const uint32_t*>(pixels + y * stride)[x]; }
    bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // Nearest: round halves away from zero (the points reaching here are not negative).
    bool Nearest(double x, double y, uint32_t& out) const
    {
        const int px = static_cast<int>(std::floor(x + 0.5));
        const int py = static_cast<int>(std::floor(y + 0.5));
        if (!Holds(px, py))
            return false;
        out = At(px, py);
        return true;
    }
    bool Bilinear(double x, double y, uint32_t& out) const
    {
        const double fx0 = std::floor(x), fy0 = std::floor(y);
        const double cx0 = std::ceil(x), cy0 = std::ceil(y);
        const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
        const int x1 = static_cast<int>(cx0), y1 = static_cast<int>(cy0);
        if (!Holds(x0, y0) || !Holds(x1, y1))
            return false;
        const double fx = cx0 - x;
        const double fy = cy0 - y;
        const double w00 = fy * fx, w10 = fy * (1.0 - fx), w01 = (1.0 - fy) * fx, w11 = (1.0 - fy) * (1.0 - fx);
        const uint32_t p00 = At(x0, y0), p10 = At(x1, y0), p01 = At(x0, y1), p11 = At(x1, y1);
        uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            double value = w00 * ((p00 >> shift) & 0xFF) + w10 * ((p10 >> shift) & 0xFF) +
                           w01 * ((p01 >> shift) & 0xFF) + w11 * ((p11 >> shift) & 0xFF);
            value = value < 0.0 ? 0.0 : (value > 255.0 ? 255.0 : value);
            result |= static_cast<uint32_t>(value) << shift;
        }
        out = result;
        return true;
    }
    bool Sample(double x, double y, bool bilinear, uint32_t& out) const
    {
        return bilinear ? Bilinear(x, y, out) : Nearest(x, y, out);
    }

    const uint8_t* pixels;
    size_t stride;
    int width;
    int height;
};

// Rows of the destination, each pixel from the map of its point back into the source.
template <typename Map>
class MappedRows : public LParallelJob {
public:
    MappedRows(const SourcePixels& source, LImage& destination, bool bilinear, uint32_t outside, const Map& map)
            : m_source(source), m_pixels(destination.GetPixels()),
              m_stride(static_cast<size_t>(destination.format.stride0)), m_width(destination.format.width),
              m_bilinear(bilinear), m_outside(outside), m_map(map)
    {}
    LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
    {
        const double maxX = m_source.width - 1;
        const double maxY = m_source.height - 1;
        for (int32_t y = first; y < end; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(m_pixels + y * m_stride);
            for (int32_t x = 0; x < m_width; ++x) {
                double sx = 0.0, sy = 0.0;
                m_map(x, y, sx, sy);
                // A point off the source (a non-finite one too) takes the outside colour.
                if (!(sx >= 0.0 && sx <= maxX && sy >= 0.0 && sy <= maxY) ||
                    !m_source.Sample(sx, sy, m_bilinear, row[x])) {
                    row[x] = m_outside;
                }
            }
        }
        return LWaitDone;
    }

private:
    const SourcePixels& m_source;
    uint8_t* m_pixels;
    size_t m_stride;
    int32_t m_width;
    bool m_bilinear;
    uint32_t m_outside;
    Map m_map;
};

template <typename Map>
bool FillMapped(LImage& source, LImage& destination, bool bilinear, uint32_t outside, const Map& map)
{
    const SourcePixels pixels(source);
    MappedRows<Map> job(pixels, destination, bilinear, outside, map);
    LNullTaskContext context;
    return RunParallelFor(context, job, destination.format.height) == 0;
}

bool MakeDestination(LImage& destination, double width, double height)
{
    destination.Free();
    if (!(width >= 1.0 && height >= 1.0 && width <= kLargestSide && height <= kLargestSide))
        return false;
    destination.Create(kPixelFormatBGRA32, static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!Is32Bit(destination)) {
        destination.Free();
        return false;
    }
    return true;
}

} // namespace

bool SampleNearest(LImage& source, float x, float y, uint32_t& out)
{
    return Is32Bit(source) && SourcePixels(source).Nearest(x, y, out);
}

bool SampleBilinear(LImage& source, float x, float y, uint32_t& out)
{
    return Is32Bit(source) && SourcePixels(source).Bilinear(x, y, out);
}

bool SkewImage(LImage& source, LImage& destination, float sx, float sy, bool bilinear)
{
    destination.Free();
    if (!Is32Bit(source) || !std::isfinite(sx) || !std::isfinite(sy))
        return false;
    const double sourceWidth = source.format.width;
    const double sourceHeight = source.format.height;
    if (!MakeDestination(destination, sourceWidth + std::ceil(std::fabs(sx)), sourceHeight + std::ceil(std::fabs(sy))))
        return false;
    const double ax = std::fabs(sx);
    double ay = std::fabs(sy);
    bool negativeY = sy < 0.0f;
    if (ay < 0.5) {
        ay = 0.0;
        negativeY = false;
    }
    const double width = destination.format.width;
    const double height = destination.format.height;
    const bool negativeX = sx < 0.0f;
    const bool noHorizontal = !negativeX && ax < 0.5;
    auto map = [=](int32_t x, int32_t y, double& outX, double& outY) {
        double ty = y / height;
        if (negativeX)
            ty = 1.0 - ty;
        else if (noHorizontal)
            ty = 0.0;
        double tx = x / width;
        if (negativeY)
            tx = 1.0 - tx;
        outX = ax * ty + x - ax;
        outY = ay * tx + y - ay;
    };
    if (!FillMapped(source, destination, bilinear, kTransparentBlack, map)) {
        destination.Free();
        return false;
    }
    return true;
}

bool DistortImage(LImage& source, LImage& destination, bool bilinear, const LPointF corners[4])
{
    destination.Free();
    if (!Is32Bit(source) || !corners)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y))
            return false;
    const double left = std::floor(std::fmin(corners[0].x, corners[3].x));
    const double right = std::ceil(std::fmax(corners[1].x, corners[2].x));
    const double top = std::floor(std::fmin(corners[0].y, corners[1].y));
    const double bottom = std::ceil(std::fmax(corners[2].y, corners[3].y));
    if (!MakeDestination(destination, right - left, bottom - top))
        return false;

    // The unit square onto the corners scaled into the unit space, in the square-to-quadrilateral form.
    const double w = source.format.width;
    const double h = source.format.height;
    const double x0 = corners[0].x / w, y0 = corners[0].y / h;
    const double x1 = corners[1].x / w, y1 = corners[1].y / h;
    const double x2 = corners[2].x / w, y2 = corners[2].y / h;
    const double x3 = corners[3].x / w, y3 = corners[3].y / h;
    const double dx1 = x1 - x2, dx2 = x3 - x2, dx3 = x0 - x1 + x2 - x3;
    const double dy1 = y1 - y2, dy2 = y3 - y2, dy3 = y0 - y1 + y2 - y3;
    double det = dx1 * dy2 - dx2 * dy1;
    if (det == 0.0)
        det = 0.0000001;
    const double g = (dx3 * dy2 - dx2 * dy3) / det;
    const double hh = (dx1 * dy3 - dx3 * dy1) / det;
    const double a = x1 - x0 + g * x1, b = x3 - x0 + hh * x3, c = x0;
    const double d = y1 - y0 + g * y1, e = y3 - y0 + hh * y3, f = y0;
    // The adjoint maps back from the corners' space to the square.
    const double A = e - f * hh, B = c * hh - b, C = b * f - c * e;
    const double D = f * g - d, E = a - c * g, F = c * d - a * f;
    const double G = d * hh - e * g, H = b * g - a * hh, I = a * e - b * d;
    auto map = [=](int32_t i, int32_t j, double& outX, double& outY) {
        const double px = (left + i) / w;
        const double py = (top + j) / h;
        double u = A * px + B * py + C;
        double v = D * px + E * py + F;
        const double z = G * px + H * py + I;
        // A zero homogeneous term is left as it is: the point becomes non-finite and counts as outside.
        u /= z;
        v /= z;
        outX = u * w;
        outY = v * h;
    };
    if (!FillMapped(source, destination, bilinear, kTransparentWhite, map)) {
        destination.Free();
        return false;
    }
    return true;
}

bool TaperImage(LImage& source, LImage& destination, float topInset, float bottomInset, bool bilinear)
{
    if (!Is32Bit(source)) {
        destination.Free();
        return false;
    }
    const float w = static_cast<float>(source.format.width);
    const float h = static_cast<float>(source.format.height);
    const LPointF corners[4] = {{topInset, 0}, {w - topInset, 0}, {w - bottomInset, h}, {bottomInset, h}};
    return DistortImage(source, destination, bilinear, corners);
}
