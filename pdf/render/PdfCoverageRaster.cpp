#include "pdf/render/PdfCoverageRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Curves are flattened to this many pixels, and into at most kMaxCurveSteps lines.
constexpr double kFlatness = 0.05;
constexpr int kMaxCurveSteps = 4096;

void ToDevice(const LMatrix4D& m, double x, double y, double& outX, double& outY)
{
    outX = x * m.m[0] + y * m.m[4] + m.m[12];
    outY = x * m.m[1] + y * m.m[5] + m.m[13];
}

} // namespace

bool PdfCoverageRaster::Begin(const int32_t box[4])
{
    m_started = false;
    const int64_t width = int64_t(box[2]) - box[0];
    const int64_t height = int64_t(box[3]) - box[1];
    if (width <= 0 || height <= 0 || width * height > kMaxPixels)
        return false;
    std::copy(box, box + 4, m_box);
    m_stride = static_cast<int32_t>(width) + 2;
    const size_t cells = size_t(m_stride) * size_t(height);
    // The buffer is left all zero by every Blend, so only growth needs clearing.
    if (m_cells.size() < cells)
        m_cells.resize(cells, 0.0f);
    m_rowStart.assign(size_t(height), m_stride);
    m_rowEnd.assign(size_t(height), 0);
    m_firstRow = static_cast<int32_t>(height);
    m_endRow = 0;
    m_started = true;
    return true;
}

void PdfCoverageRaster::AddLine(double x0, double y0, double x1, double y1)
{
    if (!m_started || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    const double width = double(m_box[2]) - m_box[0];
    const double height = double(m_box[3]) - m_box[1];
    x0 -= m_box[0];
    x1 -= m_box[0];
    y0 -= m_box[1];
    y1 -= m_box[1];
    if (y0 == y1 || (y0 <= 0 && y1 <= 0) || (y0 >= height && y1 >= height))
        return;
    // Only the rows of the box count.
    auto cutY = [&](double edge) {
        const double t = (edge - y0) / (y1 - y0);
        return x0 + t * (x1 - x0);
    };
    if (y0 < 0) {
        x0 = cutY(0);
        y0 = 0;
    } else if (y0 > height) {
        x0 = cutY(height);
        y0 = height;
    }
    if (y1 < 0) {
        x1 = cutY(0);
        y1 = 0;
    } else if (y1 > height) {
        x1 = cutY(height);
        y1 = height;
    }
    // Split where the edge crosses the box's left and right sides; a piece beyond a side becomes a
    // vertical edge on it: it still adds its whole height to every pixel on its right.
    double cuts[4] = {0, 1, 1, 1};
    int count = 1;
    for (double side : {0.0, width}) {
        if ((x0 < side && x1 > side) || (x0 > side && x1 < side))
            cuts[count++] = (side - x0) / (x1 - x0);
    }
    if (count == 3 && cuts[1] > cuts[2])
        std::swap(cuts[1], cuts[2]);
    cuts[count++] = 1;
    auto clampX = [&](double x) { return std::min(width, std::max(0.0, x)); };
    for (int i = 0; i + 1 < count; ++i) {
        const double ta = cuts[i], tb = cuts[i + 1];
        if (tb <= ta)
            continue;
        const double ya = i == 0 ? y0 : y0 + ta * (y1 - y0);
        const double yb = i + 2 == count ? y1 : y0 + tb * (y1 - y0);
        AddInside(clampX(x0 + ta * (x1 - x0)), ya, clampX(x0 + tb * (x1 - x0)), yb);
    }
}

void PdfCoverageRaster::AddInside(double x0, double y0, double x1, double y1)
{
    if (y0 == y1)
        return;
    double direction = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1;
    }
    const double height = double(m_box[3]) - m_box[1];
    const double width = double(m_box[2]) - m_box[0];
    const double dxdy = (x1 - x0) / (y1 - y0);
    const auto rowStart = static_cast<int32_t>(std::max(0.0, std::floor(y0)));
    const auto rowEnd = static_cast<int32_t>(std::min(height, std::ceil(y1)));
    m_firstRow = std::min(m_firstRow, rowStart);
    m_endRow = std::max(m_endRow, rowEnd);
    for (int32_t row = rowStart; row < rowEnd; ++row) {
        const double top = std::max(double(row), y0);
        const double bottom = std::min(double(row) + 1, y1);
        if (bottom <= top)
            continue;
        const double d = direction * (bottom - top);
        double xa = std::min(width, std::max(0.0, x0 + (top - y0) * dxdy));
        double xb = std::min(width, std::max(0.0, x0 + (bottom - y0) * dxdy));
        if (xa > xb)
            std::swap(xa, xb);
        float* cells = m_cells.data() + size_t(row) * size_t(m_stride);
        // cells[j] holds how much more of pixel j than of pixel j - 1 lies right of the edge, times d.
        const auto first = static_cast<int32_t>(std::floor(xa));
        m_rowStart[size_t(row)] = std::min(m_rowStart[size_t(row)], first);
        m_rowEnd[size_t(row)] = std::max(m_rowEnd[size_t(row)], static_cast<int32_t>(std::ceil(xb)) + 1);
        if (xb <= first + 1.0) {
            const double middle = 0.5 * (xa + xb) - first;
            cells[first] += static_cast<float>(d * (1 - middle));
            cells[first + 1] += static_cast<float>(d * middle);
            continue;
        }
        const auto last = static_cast<int32_t>(std::ceil(xb)) - 1;
        const double perPixel = d / (xb - xa);
        const double head = first + 1 - xa;
        const double tail = xb - last;
        const double inFirst = 0.5 * perPixel * head * head;
        const double beforeLast = inFirst + (last - 1 - first) * perPixel;
        const double toLast = d - 0.5 * perPixel * tail * tail;
        cells[first] += static_cast<float>(inFirst);
        for (int32_t j = first + 1; j < last; ++j)
            cells[j] += static_cast<float>(perPixel);
        cells[last] += static_cast<float>(toLast - beforeLast);
        cells[last + 1] += static_cast<float>(d - toLast);
    }
}

void PdfCoverageRaster::AddCurve(const double* p, const double* c1, const double* c2, const double* q)
{
    const double left = std::min({p[0], c1[0], c2[0], q[0]}), right = std::max({p[0], c1[0], c2[0], q[0]});
    const double top = std::min({p[1], c1[1], c2[1], q[1]}), bottom = std::max({p[1], c1[1], c2[1], q[1]});
    // A curve that stays off the box's rows, or wholly left or right of it, acts there as its chord.
    if (!(bottom > m_box[1] && top < m_box[3] && right > m_box[0] && left < m_box[2])) {
        AddLine(p[0], p[1], q[0], q[1]);
        return;
    }
    const double ddx = std::max(std::fabs(p[0] - 2 * c1[0] + c2[0]), std::fabs(c1[0] - 2 * c2[0] + q[0]));
    const double ddy = std::max(std::fabs(p[1] - 2 * c1[1] + c2[1]), std::fabs(c1[1] - 2 * c2[1] + q[1]));
    const double bend = std::hypot(ddx, ddy);
    const int steps = static_cast<int>(
            std::min<double>(kMaxCurveSteps, std::max(1.0, std::ceil(std::sqrt(0.75 * bend / kFlatness)))));
    double x = p[0], y = p[1];
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        const double nx = i == steps ? q[0] : a * p[0] + b * c1[0] + c * c2[0] + e * q[0];
        const double ny = i == steps ? q[1] : a * p[1] + b * c1[1] + c * c2[1] + e * q[1];
        AddLine(x, y, nx, ny);
        x = nx;
        y = ny;
    }
}

void PdfCoverageRaster::AddPath(const PdfPath& path, const LMatrix4D& ctm)
{
    double startX = 0, startY = 0, x = 0, y = 0;
    bool open = false;
    auto close = [&]() {
        if (open)
            AddLine(x, y, startX, startY);
        open = false;
    };
    for (const PdfPathSegment& s : path.Segments()) {
        const double* p = s.p;
        switch (s.kind) {
        case kPdfSegmentMove:
            close();
            ToDevice(ctm, p[0], p[1], startX, startY);
            x = startX;
            y = startY;
            break;
        case kPdfSegmentLine: {
            double ax, ay, bx, by;
            ToDevice(ctm, p[0], p[1], ax, ay);
            ToDevice(ctm, p[2], p[3], bx, by);
            if (!open) {
                startX = ax;
                startY = ay;
            }
            AddLine(ax, ay, bx, by);
            x = bx;
            y = by;
            open = true;
            break;
        }
        case kPdfSegmentCurve: {
            double points[4][2];
            for (int i = 0; i < 4; ++i)
                ToDevice(ctm, p[2 * i], p[2 * i + 1], points[i][0], points[i][1]);
            if (!open) {
                startX = points[0][0];
                startY = points[0][1];
            }
            AddCurve(points[0], points[1], points[2], points[3]);
            x = points[3][0];
            y = points[3][1];
            open = true;
            break;
        }
        case kPdfSegmentRect: {
            close();
            // In the order m l l l h, so that the sign of the width and height sets the winding.
            const double xs[4] = {p[0], p[0] + p[2], p[0] + p[2], p[0]};
            const double ys[4] = {p[1], p[1], p[1] + p[3], p[1] + p[3]};
            double corners[4][2];
            for (int i = 0; i < 4; ++i)
                ToDevice(ctm, xs[i], ys[i], corners[i][0], corners[i][1]);
            for (int i = 0; i < 4; ++i)
                AddLine(corners[i][0], corners[i][1], corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]);
            startX = x = corners[0][0];
            startY = y = corners[0][1];
            break;
        }
        case kPdfSegmentClose:
            close();
            x = startX;
            y = startY;
            break;
        default:
            break;
        }
    }
    close();
}

void PdfCoverageRaster::AddThinStroke(const PdfPath& path, const LMatrix4D& ctm, double halfWidth, bool squareEnds)
{
    // Each subpath as device points, then a rectangle per piece; all rectangles wind the same way, so
    // their overlaps at the joints fill once under the non-zero rule.
    std::vector<double> points;
    bool closed = false;
    auto stroke = [&]() {
        const size_t count = points.size() / 2;
        for (size_t i = 0; i + 1 < count; ++i) {
            double ax = points[2 * i], ay = points[2 * i + 1], bx = points[2 * i + 2], by = points[2 * i + 3];
            const double length = std::hypot(bx - ax, by - ay);
            if (!(length > 1e-9) || !std::isfinite(length))
                continue;
            const double ux = (bx - ax) / length * halfWidth, uy = (by - ay) / length * halfWidth;
            if (squareEnds && !closed && i == 0) {
                ax -= ux;
                ay -= uy;
            }
            if (squareEnds && !closed && i + 2 == count) {
                bx += ux;
                by += uy;
            }
            const double corners[4][2] = {
                    {ax - uy, ay + ux}, {bx - uy, by + ux}, {bx + uy, by - ux}, {ax + uy, ay - ux}};
            for (int k = 0; k < 4; ++k)
                AddLine(corners[k][0], corners[k][1], corners[(k + 1) % 4][0], corners[(k + 1) % 4][1]);
        }
        points.clear();
        closed = false;
    };
    auto add = [&](double x, double y) {
        double dx, dy;
        ToDevice(ctm, x, y, dx, dy);
        points.push_back(dx);
        points.push_back(dy);
    };
    for (const PdfPathSegment& s : path.Segments()) {
        const double* p = s.p;
        switch (s.kind) {
        case kPdfSegmentMove:
            stroke();
            break;
        case kPdfSegmentLine:
            if (points.empty())
                add(p[0], p[1]);
            add(p[2], p[3]);
            break;
        case kPdfSegmentCurve: {
            if (points.empty())
                add(p[0], p[1]);
            double d[4][2];
            for (int i = 0; i < 4; ++i)
                ToDevice(ctm, p[2 * i], p[2 * i + 1], d[i][0], d[i][1]);
            const double ddx =
                    std::max(std::fabs(d[0][0] - 2 * d[1][0] + d[2][0]), std::fabs(d[1][0] - 2 * d[2][0] + d[3][0]));
            const double ddy =
                    std::max(std::fabs(d[0][1] - 2 * d[1][1] + d[2][1]), std::fabs(d[1][1] - 2 * d[2][1] + d[3][1]));
            const double steps = std::ceil(std::sqrt(0.75 * std::hypot(ddx, ddy) / (2 * kFlatness)));
            const int count =
                    std::isfinite(steps) ? static_cast<int>(std::min<double>(kMaxCurveSteps, std::max(1.0, steps))) : 1;
            for (int i = 1; i <= count; ++i) {
                const double t = double(i) / count, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
                points.push_back(a * d[0][0] + b * d[1][0] + c * d[2][0] + e * d[3][0]);
                points.push_back(a * d[0][1] + b * d[1][1] + c * d[2][1] + e * d[3][1]);
            }
            break;
        }
        case kPdfSegmentRect: {
            stroke();
            add(p[0], p[1]);
            add(p[0] + p[2], p[1]);
            add(p[0] + p[2], p[1] + p[3]);
            add(p[0], p[1] + p[3]);
            add(p[0], p[1]);
            closed = true;
            stroke();
            break;
        }
        case kPdfSegmentClose:
            if (points.size() >= 2) {
                points.push_back(points[0]);
                points.push_back(points[1]);
                closed = true;
                stroke();
            }
            break;
        default:
            break;
        }
    }
    stroke();
}

void PdfCoverageRaster::Blend(const PdfPixelSurface& surface, bool nonZero, uint32_t colour, uint8_t alpha)
{
    if (!m_started)
        return;
    m_started = false;
    const int32_t width = m_box[2] - m_box[0];
    m_row.resize(size_t(width));
    for (int32_t row = m_firstRow; row < m_endRow; ++row) {
        float* cells = m_cells.data() + size_t(row) * size_t(m_stride);
        float sum = 0;
        int32_t firstCovered = width, endCovered = 0;
        // Left of the first touched cell the sum is 0; right of the last it is back to 0 (every shape is
        // closed) up to rounding, which is dropped with the cells.
        const int32_t start = m_rowStart[size_t(row)];
        const int32_t end = std::min(m_rowEnd[size_t(row)], width + 2);
        for (int32_t x = start; x < std::min(end, width); ++x) {
            sum += cells[x];
            cells[x] = 0;
            float cover = std::fabs(sum);
            if (nonZero) {
                cover = std::min(1.0f, cover);
            } else {
                cover = std::fmod(cover, 2.0f);
                if (cover > 1)
                    cover = 2 - cover;
            }
            const auto value = static_cast<uint8_t>(cover * 255.0f + 0.5f);
            m_row[size_t(x)] = value;
            if (value) {
                firstCovered = std::min(firstCovered, x);
                endCovered = x + 1;
            }
        }
        for (int32_t x = std::max(start, width); x < end; ++x)
            cells[x] = 0;
        if (endCovered > firstCovered)
            BlendCoverage(surface, m_box, m_row.data() + firstCovered, uint32_t(endCovered - firstCovered), 1,
                          m_box[0] + firstCovered, m_box[1] + row, colour, alpha);
    }
}

bool PdfDeviceBox(const PdfPath& path, const LMatrix4D& ctm, const int32_t limit[4], int32_t box[4])
{
    double left, bottom, right, top;
    if (!path.Bounds(left, bottom, right, top))
        return false;
    const double xs[4] = {left, right, right, left};
    const double ys[4] = {bottom, bottom, top, top};
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        double x, y;
        ToDevice(ctm, xs[i], ys[i], x, y);
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    box[0] = static_cast<int32_t>(std::max<double>(limit[0], std::floor(x0)));
    box[1] = static_cast<int32_t>(std::max<double>(limit[1], std::floor(y0)));
    box[2] = static_cast<int32_t>(std::min<double>(limit[2], std::ceil(x1)));
    box[3] = static_cast<int32_t>(std::min<double>(limit[3], std::ceil(y1)));
    return box[0] < box[2] && box[1] < box[3];
}
