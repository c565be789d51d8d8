#include "pdf/render/PdfPath.h"

#include <algorithm>

PdfPath::PdfPath(double x, double y) : startX(x), startY(y), currentX(x), currentY(y), subpathX(x), subpathY(y)
{}

void PdfPath::MoveTo(double x, double y)
{
    currentX = subpathX = x;
    currentY = subpathY = y;
    if (m_segments.empty()) {
        startX = x;
        startY = y;
        return;
    }
    m_segments.push_back({kPdfSegmentMove, {x, y}});
    closed = false;
}

void PdfPath::LineTo(double x, double y)
{
    m_segments.push_back({kPdfSegmentLine, {currentX, currentY, x, y}});
    currentX = x;
    currentY = y;
    closed = false;
}

void PdfPath::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    m_segments.push_back({kPdfSegmentCurve, {currentX, currentY, x1, y1, x2, y2, x3, y3}});
    currentX = x3;
    currentY = y3;
    closed = false;
}

void PdfPath::Rectangle(double x, double y, double width, double height)
{
    MoveTo(x, y);
    m_segments.push_back({kPdfSegmentRect, {x, y, width, height}});
}

void PdfPath::Close()
{
    if (!closed)
        m_segments.push_back({kPdfSegmentClose, {}});
    closed = true;
    currentX = subpathX;
    currentY = subpathY;
}

bool PdfPath::Bounds(double& left, double& bottom, double& right, double& top) const
{
    bool any = false;
    auto add = [&](double x, double y) {
        if (!any) {
            left = right = x;
            bottom = top = y;
            any = true;
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    };
    for (const PdfPathSegment& s : m_segments) {
        switch (s.kind) {
        case kPdfSegmentLine:
            add(s.p[0], s.p[1]);
            add(s.p[2], s.p[3]);
            break;
        case kPdfSegmentRect:
            add(s.p[0], s.p[1]);
            add(s.p[0] + s.p[2], s.p[1] + s.p[3]);
            break;
        case kPdfSegmentCurve:
            for (int i = 0; i < 8; i += 2)
                add(s.p[i], s.p[i + 1]);
            break;
        default:
            break;
        }
    }
    return any;
}
