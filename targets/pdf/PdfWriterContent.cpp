// PdfWriter: the content buffer, the transformation stack, line style, solid colours and paths.
#include "targets/pdf/PdfWriter.h"

#include "foundation/text/LFormat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LPenStyle.h"

namespace {

// A gradient without stops (or whose stops the arrays cannot hold) paints nothing.
uint32_t UsableStops(const LPaint& paint)
{
    return paint.stopCount <= paint.StopCapacity() && paint.stopColours.items ? paint.stopCount : 0;
}

bool IsGradient(const LPaint& paint)
{
    return paint.kind == LPaint::KindLinear || paint.kind == LPaint::KindRadial;
}

// PDF cap of a pen: 0 butt, 1 round, 2 projecting square.
int PdfLineCap(const LPenStyle& pen)
{
    int cap = 0;
    if (pen.startCap == LPenStyle::CapSquare)
        cap = 2;
    else if (pen.startCap == LPenStyle::CapRound)
        cap = 1;
    if (pen.dashStyle != LPenStyle::DashSolid) {
        if (pen.dashCap == LPenStyle::DashCapFlat && cap != 2)
            cap = 0;
        else if (pen.dashCap == LPenStyle::DashCapRound)
            cap = 1;
    }
    return cap;
}

// PDF join of a pen: 0 miter, 1 round, 2 bevel.
int PdfLineJoin(const LPenStyle& pen)
{
    if (pen.lineJoin == LPenStyle::JoinBevel)
        return 2;
    if (pen.lineJoin == LPenStyle::JoinRound)
        return 1;
    return 0;
}

// The "d" operator's operands for the pen at width w. With caps other than butt, dashes are drawn
// shorter and gaps longer by the caps' reach so that the pattern keeps its look.
void FormatDash(const LPenStyle& pen, int cap, double w, char* out)
{
    const bool capped = cap != 0;
    switch (pen.dashStyle) {
    case LPenStyle::DashDash:
        if (capped)
            FormatToBufferNarrow(out, "[%f] %f d", 2 * w, -0.5 * w);
        else
            FormatToBufferNarrow(out, "[%f %f] 0 d", 3 * w, w);
        return;
    case LPenStyle::DashDot:
        if (capped)
            FormatToBufferNarrow(out, "[0 %f] 0 d", 2 * w);
        else
            FormatToBufferNarrow(out, "[%f] 0 d", w);
        return;
    case LPenStyle::DashDashDot:
        if (capped)
            FormatToBufferNarrow(out, "[%f %f 0 %f] %f d", 2 * w, 2 * w, 2 * w, -0.5 * w);
        else
            FormatToBufferNarrow(out, "[%f %f %f %f] 0 d", 3 * w, w, w, w);
        return;
    case LPenStyle::DashDashDotDot:
        if (capped)
            FormatToBufferNarrow(out, "[%f %f 0 %f 0 %f] %f d", 2 * w, 2 * w, 2 * w, 2 * w, -0.5 * w);
        else
            FormatToBufferNarrow(out, "[%f %f %f %f %f %f] 0 d", 3 * w, w, w, w, w, w);
        return;
    case LPenStyle::DashCustom: {
        char entries[260] = {};
        size_t length = 0;
        for (uint32_t i = 0; pen.dashArray && i < pen.dashCount; ++i) {
            double value = pen.dashArray[i] * w;
            if (capped) {
                // Even entries are dashes, odd ones gaps.
                value = i % 2 == 0 ? value - w : value + w;
                if (value < 0)
                    value = 0;
            }
            char entry[260];
            const uint32_t n = FormatToBufferNarrow(entry, "%f ", value);
            if (length + n > 259)
                break;
            for (uint32_t k = 0; k < n; ++k)
                entries[length++] = entry[k];
        }
        entries[length] = 0;
        FormatToBufferNarrow(out, "[%s] 0 d", entries);
        return;
    }
    default:
        FormatToBufferNarrow(out, "[] 0 d");
        return;
    }
}

// Bounds of the path's points, Bezier control points included (the curve lies inside them), grown by
// grow on every side; all zeros for a path without points. The box only decides how far a gradient is
// repeated and where pattern tiles start, so the hull serves; GDI+'s flattening is avoided because
// Wine's recurses without end on some thin curves.
LRectF PathBox(const LGdipPath& path, float grow)
{
    LRectF box{0, 0, 0, 0};
    const LGdipPathIterator points(&path);
    for (int i = 0; i < points.count; ++i) {
        const LPointF p = points.points[i];
        if (i == 0) {
            box = {p.x, p.y, p.x, p.y};
            continue;
        }
        box.left = p.x < box.left ? p.x : box.left;
        box.top = p.y < box.top ? p.y : box.top;
        box.right = p.x > box.right ? p.x : box.right;
        box.bottom = p.y > box.bottom ? p.y : box.bottom;
    }
    if (points.count > 0) {
        box.left -= grow;
        box.top -= grow;
        box.right += grow;
        box.bottom += grow;
    }
    return box;
}

} // namespace

void PdfWriter::BeginContent()
{
    if (m_contentActive || !m_pageOpen)
        return;
    ClearText(m_content);
    m_contentActive = true;
}

void PdfWriter::FlushContent()
{
    if (!m_pageOpen || !m_contentActive)
        return;
    FlushStroke();
    EmitContent(m_content.Text(), m_content.length);
    ClearText(m_content);
    m_contentActive = false;
}

void PdfWriter::EmitContent(const char* text, size_t length)
{
    if (!m_pageOpen || length == 0)
        return;
    char dictionary[64];
    FormatToBufferNarrow(dictionary, "<</Length %Iu>>", length);
    const int32_t number = WriteStreamObject(dictionary, text, length);
    if (number > 0)
        m_pageContents.Format(" %d 0 R ", number);
}

void PdfWriter::FlushStroke()
{
    if (!m_strokePending)
        return;
    m_content.Append("S\r\n");
    m_strokePending = false;
}

void PdfWriter::AppendMatrix(const LMatrix4D& matrix, LByteString& out)
{
    const double* m = matrix.m;
    out.Format("%f %f %f %f %f %f cm\r\n", m[0], m[1], m[4], m[5], m[12], m[13]);
}

void PdfWriter::ConcatMatrix(const LMatrix4& matrix)
{
    BeginContent();
    if (!m_contentActive)
        return;
    LMatrix4D m;
    m.SetIdentity();
    m.m[0] = matrix.m[0];
    m.m[1] = matrix.m[1];
    m.m[4] = matrix.m[4];
    m.m[5] = matrix.m[5];
    m.m[12] = matrix.m[12];
    m.m[13] = matrix.m[13];
    // current = M x current: the new matrix applies first, in the frame set up so far.
    LMatrix4D product;
    MultiplyMatrix4x4D(m.m, m_current.m, product.m);
    m_current = product;
    AppendMatrix(m, m_content);
}

void PdfWriter::PushState(bool keepMatrix)
{
    (void)keepMatrix; // every push keeps its matrix, so nested groups restore their own
    FlushStroke();
    m_content.Append("q\r\n");
    EmitContent(m_content.Text(), m_content.length);
    ClearText(m_content);
    const uint32_t depth = m_savedMatrices.count;
    if (m_savedMatrices.SetCount(depth + 1))
        m_savedMatrices[depth] = m_current;
}

void PdfWriter::PopState(bool keepMatrix)
{
    FlushStroke();
    m_content.Append("Q\r\n");
    EmitContent(m_content.Text(), m_content.length);
    ClearText(m_content);
    if (m_savedMatrices.count == 0)
        return;
    const uint32_t depth = m_savedMatrices.count - 1;
    if (!keepMatrix)
        m_current = m_savedMatrices[depth];
    m_savedMatrices.SetCount(depth);
}

void PdfWriter::SetLineWidth(double width)
{
    BeginContent();
    FlushStroke();
    m_content.Format("%f w\r\n", width);
}

void PdfWriter::SetFillRgbOperator(double red, double green, double blue)
{
    BeginContent();
    FlushStroke();
    m_content.Format("%f %f %f rg\r\n", red, green, blue);
}

bool PdfWriter::LineTo(double x, double y)
{
    if (!m_contentActive)
        return false;
    m_strokePending = true;
    m_content.Format("%f %f l\r\n", x, y);
    return true;
}

void PdfWriter::SetFillColour(uint32_t colorref)
{
    FlushContent();
    SetFillPaintRgb((colorref & 0xFF) / 255.0, ((colorref >> 8) & 0xFF) / 255.0, ((colorref >> 16) & 0xFF) / 255.0);
}

void PdfWriter::SetFillPaintRgb(double red, double green, double blue)
{
    const auto byte = [](double channel) {
        const double value = channel * 255;
        return value <= 0 ? 0u : value >= 255 ? 255u : static_cast<uint32_t>(value);
    };
    m_fillPaint.kind = LPaint::KindSolid;
    m_fillPaint.colour = LColor{byte(red) | byte(green) << 8 | byte(blue) << 16, 255};
}

void PdfWriter::SetLineStyle(double width, const LPenStyle& pen)
{
    BeginContent();
    FlushStroke();
    const int cap = PdfLineCap(pen);
    const int join = PdfLineJoin(pen);
    char dash[260];
    FormatDash(pen, cap, width, dash);
    if (join != 0) {
        m_content.Format("%f w %d J %d j %s\r\n", width, cap, join, dash);
    } else {
        const double limit = pen.miterLimit < 1 ? 10.0 : pen.miterLimit;
        m_content.Format("%f w %d J %d j %f M %s\r\n", width, cap, join, limit, dash);
    }
}

PdfOperator PdfWriter::SolidPaintOperator(LColor colour, bool stroke)
{
    FlushContent();
    PdfOperator op;
    const double red = (colour.colour & 0xFF) / 255.0;
    const double green = ((colour.colour >> 8) & 0xFF) / 255.0;
    const double blue = ((colour.colour >> 16) & 0xFF) / 255.0;
    const char* name = stroke ? "RG" : "rg";
    if (colour.alpha == 255) {
        FormatToBufferNarrow(op.text, "%f %f %f %s", red, green, blue, name);
        return op;
    }
    char body[260];
    FormatToBufferNarrow(body, "<</Type /ExtGState /%s %f>> ", stroke ? "CA" : "ca", colour.alpha / 255.0);
    LByteString text(body);
    const int32_t state = WriteObject(text);
    char entry[64];
    FormatToBufferNarrow(entry, "/A%d %d 0 R ", state, state);
    AddResourceEntry(m_pageExtGStates, entry);
    FormatToBufferNarrow(op.text, "%f %f %f %s /A%d gs", red, green, blue, name, state);
    return op;
}

PdfOperator PdfWriter::PaintOperator(const LPaint& paint, bool stroke, const LRectF* box)
{
    switch (paint.kind) {
    case LPaint::KindSolid:
        return SolidPaintOperator(paint.colour, stroke);
    case LPaint::KindLinear:
    case LPaint::KindRadial: {
        const uint32_t stops = UsableStops(paint);
        if (stops == 0)
            return PdfOperator{};
        if (stops == 1)
            return SolidPaintOperator(paint.stopColours.items[0], stroke);
        return paint.kind == LPaint::KindLinear ? LinearGradientOperator(paint, stroke, box)
                                                : RadialGradientOperator(paint, stroke);
    }
    case LPaint::KindImage: {
        int status = 0;
        return WriteImagePattern(paint, stroke, box, status);
    }
    default:
        return PdfOperator{};
    }
}

void PdfWriter::AppendPath(const LGdipPath& path)
{
    if (!m_contentActive)
        return;
    m_strokePending = true;
    LGdipPathIterator walk(&path);
    for (; !walk.AtEnd(); walk.Next()) {
        const LPointF* p = walk.CurrentPoints();
        switch (walk.GetSegmentType()) {
        case 128:
            m_content.Append("h\r\n");
            break;
        case LGdipPathIterator::TypeLine:
            m_content.Format("%f %f l ", p[0].x, p[0].y);
            break;
        case LGdipPathIterator::TypeBezier:
            m_content.Format("%f %f %f %f %f %f c ", p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            break;
        default:
            m_content.Format("%f %f m ", p[0].x, p[0].y);
            break;
        }
    }
}

void PdfWriter::PaintPath(const PdfOperator& op, const LGdipPath& path, const char* painting)
{
    // The colour operators come first inside q ... Q, then the path and its painting operator: nothing
    // may stand between a path and the operator that paints it.
    m_content.Format("q %s\r\n", op.text);
    AppendPath(path);
    m_content.Format("%s Q\r\n", painting);
    m_strokePending = false;
    FlushContent();
}

void PdfWriter::StrokePath(const LPaint& paint, const LGdipPath& path, float width)
{
    StrokePathStyled(paint, path, width, nullptr);
}

void PdfWriter::StrokePathStyled(const LPaint& paint, const LGdipPath& path, float width, const LPenStyle* pen)
{
    if (!m_pageOpen || paint.kind == LPaint::KindNone || (IsGradient(paint) && UsableStops(paint) == 0))
        return;
    LRectF box{};
    const LRectF* boxArgument = nullptr;
    if (paint.kind == LPaint::KindLinear) {
        // With a pen the box takes in half the stroke's width on every side.
        box = PathBox(path, pen && width > 0 ? width / 2 : 0.0f);
        boxArgument = &box;
    }
    const PdfOperator op = PaintOperator(paint, true, boxArgument);
    if (op.IsEmpty())
        return;
    BeginContent();
    if (pen) {
        SetLineStyle(width, *pen);
    } else {
        SetLineWidth(width);
        FlushStroke();
        m_content.Append("[] 0 d\r\n");
    }
    PaintPath(op, path, "S");
}

void PdfWriter::FillPath(const LPaint& paint, const LGdipPath& path)
{
    if (!m_pageOpen || paint.kind == LPaint::KindNone || (IsGradient(paint) && UsableStops(paint) == 0))
        return;
    LRectF box{};
    const LRectF* boxArgument = nullptr;
    if (paint.kind == LPaint::KindLinear || paint.kind == LPaint::KindImage) {
        box = PathBox(path, 0.0f);
        boxArgument = &box;
    }
    const PdfOperator op = PaintOperator(paint, false, boxArgument);
    if (op.IsEmpty())
        return;
    BeginContent();
    FlushStroke();
    PaintPath(op, path, "f");
}

void PdfWriter::ClipPath(const LGdipPath& path)
{
    BeginContent();
    if (!m_contentActive)
        return;
    FlushStroke();
    AppendPath(path);
    m_content.Append(path.IsWinding() ? "W n\r\n" : "W* n\r\n");
    m_strokePending = false;
    FlushContent();
}
