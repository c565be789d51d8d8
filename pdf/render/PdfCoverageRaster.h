// An anti-aliasing scan converter for solid fills: the edges of a shape (device pixels) are laid into
// an accumulation buffer, each edge adding to every pixel of its rows the signed area it leaves to the
// pixel's right; a running sum along each row then gives the exact share of each pixel the shape
// covers, under the non-zero or even-odd rule. Used where the drawing context's own fills come out
// without anti-aliasing (Wine's GDI+).
#pragma once

#include "foundation/geometry/LMatrix4.h"
#include "pdf/render/PdfCoverageBlend.h"
#include "pdf/render/PdfPath.h"

#include <cstdint>
#include <vector>

class PdfCoverageRaster {
public:
    // Starts a shape whose visible pixels are those of box (left, top, right, bottom; right and bottom
    // exclusive). False, and nothing started, for an empty box or one of more than kMaxPixels pixels.
    bool Begin(const int32_t box[4]);
    // One edge in device pixels; parts outside the box's rows are dropped, parts left or right of it
    // keep only their effect on the pixels inside. Edges with a coordinate that is not finite are dropped.
    void AddLine(double x0, double y0, double x1, double y1);
    // A cubic Bezier in device pixels (start, two controls, end), flattened where it can show.
    void AddCurve(const double* p, const double* c1, const double* c2, const double* q);
    // Every subpath of the path (user space) under ctm, closed; curves flattened to a twentieth of a pixel
    // where they can show.
    void AddPath(const PdfPath& path, const LMatrix4D& ctm);
    // The path (user space) stroked under ctm by a line halfWidth pixels each side (a similarity ctm,
    // a line of at most a few pixels): each straight piece as its own rectangle, lengthened by halfWidth
    // at the open ends when squareEnds; joins are not drawn, being too small to show at that width.
    void AddThinStroke(const PdfPath& path, const LMatrix4D& ctm, double halfWidth, bool squareEnds);
    // Lays the shape's coverage in colour (red in bits 0-7) at alpha over the surface and ends the shape.
    void Blend(const PdfPixelSurface& surface, bool nonZero, uint32_t colour, uint8_t alpha);

    static constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;

private:
    void AddInside(double x0, double y0, double x1, double y1);

    std::vector<float> m_cells; // rows of m_stride accumulated areas
    std::vector<uint8_t> m_row;
    // Per row, the first cell and one past the last that edges touched: coverage is 0 outside them.
    std::vector<int32_t> m_rowStart;
    std::vector<int32_t> m_rowEnd;
    int32_t m_box[4] = {0, 0, 0, 0};
    int32_t m_stride = 0;
    int32_t m_firstRow = 0; // the rows edges touched, box-relative
    int32_t m_endRow = 0;
    bool m_started = false;
};

// The device pixels (left, top, right, bottom) that the path's points under ctm span, grown to whole
// pixels and cut to limit; false when the path has no drawing segments or nothing remains.
bool PdfDeviceBox(const PdfPath& path, const LMatrix4D& ctm, const int32_t limit[4], int32_t box[4]);
