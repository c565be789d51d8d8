#include "tools/selection/SelectionMasks.h"

#include "foundation/geometry/LNumeric.h"
#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

bool IsMaskImage(LImage& image)
{
    return image.IsValid() && image.format.format == kPixelFormatBGRA32 && image.GetPixels() &&
           image.format.width > 0 && image.format.height > 0;
}

// The red bytes of a mask, read through its rows; the edge tests of the trace.
class MaskEdges {
public:
    explicit MaskEdges(LImage& mask)
            : m_pixels(mask.GetPixels()), m_stride(mask.format.stride0), m_width(mask.format.width),
              m_height(mask.format.height)
    {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint8_t Red(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_stride + x * 4u + 2u]; }

    // Two pixels either side of a unit edge: an edge where they differ and the larger is selected;
    // on the image's border the pixel inside alone decides.
    static bool Differs(int inside, int outside)
    {
        if (outside < 0)
            return inside == 255;
        if (inside < 0)
            return outside == 255;
        return inside != outside && std::max(inside, outside) == 255;
    }
    // The edge on row line y from column c to c + 1.
    bool Horizontal(int y, int c) const
    {
        if (c < 0 || c >= m_width || y < 0 || y > m_height)
            return false;
        return Differs(y < m_height ? Red(c, y) : -1, y > 0 ? Red(c, y - 1) : -1);
    }
    // The edge on column line x from row r to r + 1.
    bool Vertical(int x, int r) const
    {
        if (r < 0 || r >= m_height || x < 0 || x > m_width)
            return false;
        return Differs(x < m_width ? Red(x, r) : -1, x > 0 ? Red(x - 1, r) : -1);
    }
    // The unit edge from the vertex one step in the direction (0 up, 1 right, 2 down, 3 left).
    bool From(int x, int y, int direction) const
    {
        switch (direction) {
        case 0:
            return Vertical(x, y - 1);
        case 1:
            return Horizontal(y, x);
        case 2:
            return Vertical(x, y);
        default:
            return Horizontal(y, x - 1);
        }
    }

private:
    const uint8_t* m_pixels;
    size_t m_stride;
    int m_width;
    int m_height;
};

constexpr int kStepX[4] = {0, 1, 0, -1};
constexpr int kStepY[4] = {-1, 0, 1, 0};

// The path's points and point types; false when it has none or they cannot be read.
bool ReadPathPoints(const LGdipPath& path, std::vector<GpPointF>& points, std::vector<BYTE>& types)
{
    INT count = 0;
    if (!path.path || GdipGetPointCount(path.path, &count) != Ok || count <= 0)
        return false;
    try {
        points.resize(static_cast<size_t>(count));
        types.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return GdipGetPathPoints(path.path, points.data(), count) == Ok &&
           GdipGetPathTypes(path.path, types.data(), count) == Ok;
}

bool IsFigureStart(const std::vector<BYTE>& types, size_t i)
{
    return i == 0 || (types[i] & PathPointTypePathTypeMask) == PathPointTypeStart;
}

// Calls line(from, to) for every line of every figure, the closing line of each included.
template <typename Line>
void ForEachFigureLine(const std::vector<GpPointF>& points, const std::vector<BYTE>& types, Line line)
{
    size_t first = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (IsFigureStart(types, i))
            first = i;
        const bool last = i + 1 == points.size() || IsFigureStart(types, i + 1);
        line(points[i], last ? points[first] : points[i + 1]);
    }
}

bool IsWhole(float value)
{
    return std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1.0e7f;
}

// One row of a plane of 0 and 1: every pixel within radius of a seed (a pixel of the seed value, or
// the outside when it counts) takes the seed value, the others the other value. closeBy is scratch.
void SpreadRun(uint8_t* cells, int count, int radius, uint8_t seed, bool outsideSeeds, std::vector<uint8_t>& closeBy)
{
    const int beyond = radius + 1;
    int last = outsideSeeds ? -1 : -beyond - 1;
    for (int i = 0; i < count; ++i) {
        if (cells[i] == seed)
            last = i;
        closeBy[i] = i - last <= radius ? 1 : 0;
    }
    int next = outsideSeeds ? count : count + beyond + 1;
    for (int i = count - 1; i >= 0; --i) {
        if (cells[i] == seed)
            next = i;
        const bool close = closeBy[i] || next - i <= radius;
        cells[i] = close ? seed : static_cast<uint8_t>(1 - seed);
    }
}

} // namespace

bool MakeSelectionMask(LImage& mask, int32_t width, int32_t height)
{
    mask.Free();
    if (width <= 0 || height <= 0)
        return false;
    mask.Create(kPixelFormatBGRA32, width, height);
    if (!IsMaskImage(mask)) {
        mask.Free();
        return false;
    }
    mask.Fill(kOpaqueBlack);
    return true;
}

bool TraceMaskOutline(LImage& mask, LGdipPath& outline)
{
    outline.Reset();
    if (!IsMaskImage(mask))
        return false;
    const MaskEdges edges(mask);
    const int width = edges.Width();
    const int height = edges.Height();
    std::vector<uint8_t> visited;
    try {
        visited.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::vector<LPointF> corners;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            if (edges.Red(x, y) <= 128 || visited[at] || !edges.Horizontal(y, x))
                continue;
            visited[at] = 1;
            corners.clear();
            corners.push_back(LPointF{static_cast<float>(x), static_cast<float>(y)});
            int cx = x, cy = y, direction = 1;
            bool ended = false;
            do {
                if (!edges.From(cx, cy, direction)) {
                    // The run ends: its corner is kept, and the contour turns left first, else right.
                    if (corners.back().x != cx || corners.back().y != cy)
                        corners.push_back(LPointF{static_cast<float>(cx), static_cast<float>(cy)});
                    const int left = (direction + 3) & 3;
                    const int right = (direction + 1) & 3;
                    if (edges.From(cx, cy, left)) {
                        direction = left;
                    } else if (edges.From(cx, cy, right)) {
                        direction = right;
                    } else {
                        ended = true;
                        break;
                    }
                }
                if (cx < width && cy < height && edges.Red(cx, cy) > 128 && edges.Horizontal(cy, cx))
                    visited[static_cast<size_t>(cy) * width + cx] = 1;
                cx += kStepX[direction];
                cy += kStepY[direction];
            } while (cx != x || cy != y);
            (void)ended;
            outline.StartFigure();
            if (corners.size() >= 2)
                outline.AddLines(corners.data(), static_cast<int>(corners.size()));
            outline.CloseFigure();
        }
    }
    return true;
}

int WandChannelReach(int tolerance)
{
    const double product = std::min(255.0, tolerance * 0.01 * 255.0);
    return static_cast<int>(static_cast<float>(product));
}

bool WandFloodMask(LImage& source, LImage& mask, int32_t seedX, int32_t seedY, int tolerance,
                   const std::function<void(double)>& progress)
{
    if (!IsMaskImage(source) || !IsMaskImage(mask) || !LImage::SameSize(source, mask))
        return false;
    const int width = source.format.width;
    const int height = source.format.height;
    if (seedX < 0 || seedY < 0 || seedX >= width || seedY >= height)
        return false;
    const uint8_t* colours = source.GetPixels();
    const size_t colourStride = source.format.stride0;
    uint8_t* maskPixels = mask.GetPixels();
    const size_t maskStride = mask.format.stride0;

    // The seed's colour range on every channel (bytes B, G, R, A).
    const int reach = WandChannelReach(tolerance);
    const uint8_t* seed = colours + seedY * colourStride + seedX * 4u;
    uint8_t low[4], high[4];
    for (int c = 0; c < 4; ++c) {
        low[c] = static_cast<uint8_t>(std::max(0, seed[c] - reach));
        high[c] = static_cast<uint8_t>(std::min(255, seed[c] + reach));
    }
    auto inRange = [&](int x, int y) {
        const uint8_t* p = colours + y * colourStride + x * 4u;
        return p[0] >= low[0] && p[0] <= high[0] && p[1] >= low[1] && p[1] <= high[1] && p[2] >= low[2] &&
               p[2] <= high[2] && p[3] >= low[3] && p[3] <= high[3];
    };
    auto row = [&](int y) { return reinterpret_cast<uint32_t*>(maskPixels + y * maskStride); };

    struct Span {
        int32_t row, first, last;
    };
    std::vector<Span> queue;
    // Paints the run through (x, y) that lies in range, the point itself unconditionally.
    auto fillSpan = [&](int x, int y) {
        uint32_t* line = row(y);
        line[x] = kWhite;
        int last = x;
        while (last + 1 < width && inRange(last + 1, y))
            line[++last] = kWhite;
        int first = x;
        while (first - 1 >= 0 && inRange(first - 1, y))
            line[--first] = kWhite;
        queue.push_back(Span{y, first, last});
    };
    try {
        fillSpan(seedX, seedY);
        if (progress)
            progress(0.05);
        const int step = static_cast<int>(RoundDouble(height * 0.05));
        int reported = 0;
        for (size_t head = 0; head < queue.size(); ++head) {
            const Span span = queue[head];
            for (int x = span.first; x <= span.last; ++x) {
                if (span.row > 0 && row(span.row - 1)[x] != kWhite && inRange(x, span.row - 1))
                    fillSpan(x, span.row - 1);
                if (span.row + 1 < height && row(span.row + 1)[x] != kWhite && inRange(x, span.row + 1))
                    fillSpan(x, span.row + 1);
            }
            if (span.row >= reported + step) {
                if (progress)
                    progress(0.05 + 0.9 * span.row / height);
                reported = span.row;
            }
            // The queue's done front is dropped now and then, so it holds only spans still to visit.
            if (head >= 65536 && head * 2 >= queue.size()) {
                queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head) + 1);
                head = static_cast<size_t>(-1);
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void SubtractMaskPixels(LImage& selection, LImage& mask)
{
    if (!IsMaskImage(selection) || !IsMaskImage(mask) || !LImage::SameSize(selection, mask))
        return;
    const int width = selection.format.width;
    for (int y = 0; y < selection.format.height; ++y) {
        uint8_t* s = selection.GetPixels() + static_cast<size_t>(y) * selection.format.stride0;
        const uint8_t* m = mask.GetPixels() + static_cast<size_t>(y) * mask.format.stride0;
        for (int x = 0; x < width; ++x, s += 4, m += 4) {
            const uint8_t w = m[0];
            if (w == 0)
                continue;
            const uint8_t d = static_cast<uint8_t>(s[0] - w);
            if (d < s[0]) {
                s[0] = s[1] = s[2] = d;
                s[3] = m[3];
            }
        }
    }
}

bool IsPositiveOrientation(const LGdipPath& path)
{
    LArray<LPointF> points;
    const int count = path.GetFlatPoints(points);
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const LPointF& a = points[i];
        const LPointF& b = points[(i + 1) % count];
        sum += (static_cast<double>(a.y) + b.y) * (static_cast<double>(b.x) - a.x);
    }
    return sum > 0.0;
}

void OrientHoles(LGdipPath& outline)
{
    INT count = 0;
    if (!outline.path || GdipGetPointCount(outline.path, &count) != Ok || count <= 0)
        return;
    std::vector<GpPointF> points(count);
    std::vector<BYTE> types(count);
    if (GdipGetPathPoints(outline.path, points.data(), count) != Ok ||
        GdipGetPathTypes(outline.path, types.data(), count) != Ok)
        return;
    struct Figure {
        int first, end;
        bool closed;
        float left, top, right, bottom;
        bool reversed;
    };
    std::vector<Figure> figures;
    for (int i = 0; i < count; ++i) {
        if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeStart || figures.empty())
            figures.push_back(Figure{i, i, false, points[i].X, points[i].Y, points[i].X, points[i].Y, false});
        Figure& figure = figures.back();
        figure.end = i + 1;
        figure.closed = (types[i] & PathPointTypeCloseSubpath) != 0;
        figure.left = std::min(figure.left, points[i].X);
        figure.top = std::min(figure.top, points[i].Y);
        figure.right = std::max(figure.right, points[i].X);
        figure.bottom = std::max(figure.bottom, points[i].Y);
    }
    if (figures.size() < 2)
        return;
    // Only a figure whose bounds are at least as large can hold another's: with the figures in order of
    // their bounds' area, largest first, each looks through the larger ones alone and stops at the first
    // that holds it. A traced outline has thousands of holes; every pair would take too long.
    auto area = [](const Figure& f) {
        return (static_cast<double>(f.right) - f.left) * (static_cast<double>(f.bottom) - f.top);
    };
    std::vector<size_t> order(figures.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return area(figures[a]) > area(figures[b]); });
    for (size_t k = 0; k < order.size(); ++k) {
        Figure& inner = figures[order[k]];
        const double innerArea = area(inner);
        for (size_t m = 0; m < order.size(); ++m) {
            const Figure& outer = figures[order[m]];
            if (area(outer) < innerArea)
                break;
            if (m != k && inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
                inner.bottom <= outer.bottom) {
                inner.reversed = true;
                break;
            }
        }
    }
    const bool winding = outline.IsWinding();
    outline.Reset();
    outline.SetWinding(winding);
    std::vector<LPointF> run;
    for (const Figure& figure : figures) {
        run.clear();
        for (int i = figure.first; i < figure.end; ++i)
            run.push_back(LPointF{points[i].X, points[i].Y});
        if (figure.reversed)
            std::reverse(run.begin(), run.end());
        outline.StartFigure();
        outline.AddLines(run.data(), static_cast<int>(run.size()));
        if (figure.closed)
            outline.CloseFigure();
    }
}

bool IsPixelEdgeOutline(const LGdipPath& outline)
{
    std::vector<GpPointF> points;
    std::vector<BYTE> types;
    if (!ReadPathPoints(outline, points, types))
        return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (!IsWhole(points[i].X) || !IsWhole(points[i].Y) ||
            (types[i] & PathPointTypePathTypeMask) == PathPointTypeBezier)
            return false;
    bool straight = true;
    ForEachFigureLine(points, types,
                      [&](const GpPointF& a, const GpPointF& b) { straight = straight && (a.X == b.X || a.Y == b.Y); });
    return straight;
}

bool FillPixelEdgeOutline(const LGdipPath& outline, LImage& mask)
{
    if (!IsMaskImage(mask) || !IsPixelEdgeOutline(outline))
        return false;
    std::vector<GpPointF> points;
    std::vector<BYTE> types;
    if (!ReadPathPoints(outline, points, types))
        return false;
    const int width = mask.format.width;
    const int height = mask.format.height;
    // The winding change at each pixel's left edge: a vertical line at column line x turns the count
    // for the pixels from x rightwards, on the rows it spans.
    std::vector<int16_t> turns;
    try {
        turns.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ForEachFigureLine(points, types, [&](const GpPointF& a, const GpPointF& b) {
        if (a.X != b.X || a.Y == b.Y || a.X >= static_cast<float>(width))
            return;
        const int x = std::max(0, static_cast<int>(a.X));
        const int16_t direction = b.Y > a.Y ? 1 : -1;
        const int top = std::max(0, static_cast<int>(std::min(a.Y, b.Y)));
        const int bottom = std::min(height, static_cast<int>(std::max(a.Y, b.Y)));
        for (int y = top; y < bottom; ++y)
            turns[static_cast<size_t>(y) * width + x] += direction;
    });
    const bool winding = outline.IsWinding();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(mask.GetPixels() + static_cast<size_t>(y) * mask.format.stride0);
        const int16_t* turn = turns.data() + static_cast<size_t>(y) * width;
        int count = 0;
        for (int x = 0; x < width; ++x) {
            count += turn[x];
            const bool inside = winding ? count != 0 : (count & 1) != 0;
            row[x] = inside ? kWhite : kOpaqueBlack;
        }
    }
    return true;
}

bool SpreadMaskSquare(LImage& mask, int32_t radius, bool grow)
{
    if (!IsMaskImage(mask) || radius < 0)
        return false;
    const int width = mask.format.width;
    const int height = mask.format.height;
    std::vector<uint8_t> plane;
    std::vector<uint8_t> closeAbove;
    std::vector<uint8_t> closeBy;
    try {
        plane.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        closeAbove.resize(plane.size());
        closeBy.resize(static_cast<size_t>(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const MaskEdges edges(mask);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane[static_cast<size_t>(y) * width + x] = edges.Red(x, y) > 128 ? 1 : 0;
    // Growing spreads the selected pixels; shrinking spreads the unselected ones and the outside.
    const uint8_t seed = grow ? 1 : 0;
    for (int y = 0; y < height; ++y)
        SpreadRun(plane.data() + static_cast<size_t>(y) * width, width, radius, seed, !grow, closeBy);
    // The columns a row at a time, each column's nearest seed above and below kept as the rows go by.
    const int beyond = radius + 1;
    std::vector<int> above(static_cast<size_t>(width), grow ? -beyond - 1 : -1);
    std::vector<int> below(static_cast<size_t>(width), grow ? height + beyond + 1 : height);
    for (int y = 0; y < height; ++y) {
        uint8_t* cells = plane.data() + static_cast<size_t>(y) * width;
        uint8_t* close = closeAbove.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (cells[x] == seed)
                above[x] = y;
            close[x] = y - above[x] <= radius ? 1 : 0;
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        uint8_t* cells = plane.data() + static_cast<size_t>(y) * width;
        const uint8_t* close = closeAbove.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (cells[x] == seed)
                below[x] = y;
            cells[x] = close[x] || below[x] - y <= radius ? seed : static_cast<uint8_t>(1 - seed);
        }
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(mask.GetPixels() + static_cast<size_t>(y) * mask.format.stride0);
        const uint8_t* cells = plane.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            row[x] = cells[x] ? kWhite : kOpaqueBlack;
    }
    return true;
}
