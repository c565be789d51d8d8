// PdfWriter: gradients as shading patterns (with a luminosity soft mask for translucent stops) and
// image paints as tiling patterns.
#include "targets/pdf/PdfWriter.h"

#include "foundation/text/LFormat.h"
#include "imaging/LImage.h"
#include "targets/pdf/PdfGradientRamp.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

double Channel(uint32_t colorref, int shift)
{
    return ((colorref >> shift) & 0xFF) / 255.0;
}

const char* PatternSpaceOperator(bool stroke)
{
    return stroke ? "CS" : "cs";
}

const char* PatternColourOperator(bool stroke)
{
    return stroke ? "SCN" : "scn";
}

} // namespace

LMatrix4D PdfWriter::PatternMatrix() const
{
    // Pattern space is the page's default space: object space through the current matrix, the page
    // flip and the pixels-to-points scale (the scaling stream does not reach patterns).
    LMatrix4D flip;
    flip.SetIdentity();
    flip.m[5] = -1.0;
    flip.m[13] = m_pageHeight;
    LMatrix4D matrix = m_current;
    matrix.Multiply(flip);
    const double scale = 72.0 / m_dpi;
    matrix.Scale(scale, scale);
    return matrix;
}

int32_t PdfWriter::WriteStitchingFunction(const LByteString& functions, const LByteString& bounds,
                                          const LByteString& encode)
{
    LByteString body;
    body.Format("<</FunctionType 3 /Domain [0 1] /Functions [%s] /Bounds[%s] /Encode [%s]>>", functions.Text(),
                bounds.Text(), encode.Text());
    return WriteObject(body);
}

int32_t PdfWriter::WriteShading(bool radial, bool gray, const double* c, int32_t function)
{
    const char* space = gray ? "DeviceGray" : "DeviceRGB";
    char body[260];
    uint32_t length;
    if (radial)
        length = FormatToBufferNarrow(body,
                                      "<</ShadingType 3 /ColorSpace /%s /Coords [%f %f %f %f %f 0] /Function %d 0 R "
                                      "/Extend [true true]>>",
                                      space, c[0], c[1], c[2], c[3], c[4], function);
    else
        length = FormatToBufferNarrow(body,
                                      "<</ShadingType 2 /ColorSpace /%s /Coords [%f %f %f %f] /Function %d 0 R "
                                      "/Extend [true true]>>",
                                      space, c[0], c[1], c[2], c[3], function);
    return WriteObject(body, length);
}

int32_t PdfWriter::WriteShadingPattern(const LMatrix4D& matrix, int32_t shading)
{
    const double* m = matrix.m;
    char body[260];
    const uint32_t length =
            FormatToBufferNarrow(body, "<</Type /Pattern /Matrix [%f %f %f %f %f %f] /PatternType 2 /Shading %d 0 R>>",
                                 m[0], m[1], m[4], m[5], m[12], m[13], shading);
    return WriteObject(body, length);
}

int32_t PdfWriter::WriteSoftMaskState(int32_t grayShading, double yScale)
{
    // The mask form is drawn in the object space in force where the state is set; its box is the page
    // seen from that space, so the mask covers whatever the gradient paints.
    double x0 = 0, y0 = 0, x1 = m_pageWidth, y1 = m_pageHeight;
    const double* m = m_current.m;
    const double det = m[0] * m[5] - m[1] * m[4];
    if (std::fabs(det) > 1e-12) {
        LMatrix4D inverse;
        inverse.SetIdentity();
        inverse.m[0] = m[5] / det;
        inverse.m[1] = -m[1] / det;
        inverse.m[4] = -m[4] / det;
        inverse.m[5] = m[0] / det;
        inverse.m[12] = (m[4] * m[13] - m[5] * m[12]) / det;
        inverse.m[13] = (m[1] * m[12] - m[0] * m[13]) / det;
        inverse.TransformRectBounds(x0, y0, x1, y1);
    }
    LByteString content;
    if (yScale != 1.0)
        content.Format("1 0 0 %f 0 0 cm\r\n", yScale);
    content.Format("/S%d sh\r\n", grayShading);
    LByteString form;
    form.Format("<</Type /XObject /Subtype /Form /FormType 1 /Length %u /BBox [%f %f %f %f] /Resources <</Shading "
                "<</S%d %d 0 R>> >> /Group <</S /Transparency /CS /DeviceGray>> >>\r\nstream\r\n%s\r\nendstream",
                content.length, x0, y0, x1, y1, grayShading, grayShading, content.Text());
    const int32_t formNumber = WriteObject(form);
    char state[260];
    const uint32_t length = FormatToBufferNarrow(
            state,
            "<</Type /ExtGState /ca 1 /CA 1 /BM /Normal /AIS false /SMask <</S /Luminosity /G %d 0 R /BC [1]>> >>",
            formNumber);
    return WriteObject(state, length);
}

PdfOperator PdfWriter::WriteGradient(const GradientRamp& ramp, bool stroke, bool radial, const double* coords,
                                     double yScale)
{
    FlushContent();
    const uint32_t n = ramp.Count();
    const bool transparent = ramp.HasTransparency();
    LByteString functions;
    LByteString bounds;
    LByteString encode;
    LByteString alphaFunctions;
    char body[260];
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const uint32_t a = ramp.colours[i].colour;
        const uint32_t b = ramp.colours[i + 1].colour;
        functions.Format("%d 0 R ", m_nextObject);
        const uint32_t length = FormatToBufferNarrow(
                body, "<</FunctionType 2 /Domain [0 1] /C0 [%f %f %f] /C1 [%f %f %f] /N 1>>", Channel(a, 0),
                Channel(a, 8), Channel(a, 16), Channel(b, 0), Channel(b, 8), Channel(b, 16));
        WriteObject(body, length);
        if (i + 1 < n - 1)
            bounds.Format("%f ", ramp.positions[i + 1]);
        encode.Append("0 1 ");
    }
    if (transparent) {
        for (uint32_t i = 0; i + 1 < n; ++i) {
            alphaFunctions.Format("%d 0 R ", m_nextObject);
            const uint32_t length =
                    FormatToBufferNarrow(body, "<</FunctionType 2 /Domain [0 1] /C0 [%f] /C1 [%f] /N 1>>",
                                         ramp.colours[i].alpha / 255.0, ramp.colours[i + 1].alpha / 255.0);
            WriteObject(body, length);
        }
    }
    const int32_t stitching = WriteStitchingFunction(functions, bounds, encode);
    const int32_t shading = WriteShading(radial, false, coords, stitching);
    LMatrix4D matrix = PatternMatrix();
    if (yScale != 1.0)
        matrix.PreScale(1.0, yScale);
    const int32_t pattern = WriteShadingPattern(matrix, shading);
    char entry[64];
    FormatToBufferNarrow(entry, "/P%d %d 0 R", pattern, pattern);
    AddResourceEntry(m_pagePatterns, entry);

    char mask[64] = {};
    if (transparent) {
        const int32_t alphaStitching = WriteStitchingFunction(alphaFunctions, bounds, encode);
        const int32_t grayShading = WriteShading(radial, true, coords, alphaStitching);
        const int32_t state = WriteSoftMaskState(grayShading, yScale);
        FormatToBufferNarrow(entry, "/M%d %d 0 R ", state, state);
        AddResourceEntry(m_pageExtGStates, entry);
        FormatToBufferNarrow(mask, "/M%d gs", state);
    }
    PdfOperator op;
    FormatToBufferNarrow(op.text, "/Pattern %s /P%d %s %s ", PatternSpaceOperator(stroke), pattern,
                         PatternColourOperator(stroke), mask);
    return op;
}

PdfOperator PdfWriter::LinearGradientOperator(const LPaint& paint, bool stroke, const LRectF* box)
{
    GradientRamp ramp;
    if (!ramp.SetFrom(paint))
        return PdfOperator{};
    double axis[4] = {paint.geometry[0], paint.geometry[1], paint.geometry[2], paint.geometry[3]};
    if (std::fabs(axis[2] - axis[0]) < FLT_MIN && std::fabs(axis[3] - axis[1]) < FLT_MIN) {
        // An axis without length paints the last stop's colour, as SVG and cairo do.
        return SolidPaintOperator(ramp.colours[ramp.Count() - 1], stroke);
    }
    if (box) {
        GradientRamp stretched;
        double longer[4];
        if (ExpandLinearGradient(*box, axis, paint.mirror != 0, ramp, longer, stretched))
            return WriteGradient(stretched, stroke, false, longer, 1.0);
    }
    return WriteGradient(ramp, stroke, false, axis, 1.0);
}

PdfOperator PdfWriter::RadialGradientOperator(const LPaint& paint, bool stroke)
{
    GradientRamp ramp;
    if (!ramp.SetFrom(paint))
        return PdfOperator{};
    const double cx = paint.geometry[0];
    const double cy = paint.geometry[1];
    const double rx = paint.geometry[2];
    const double ry = paint.geometry[3];
    const double k = ry / rx;
    if (!(rx > 0) || !(ry > 0) || !std::isfinite(k)) {
        // An ellipse without size: everything lies outside it, in the colour of the outer stop.
        return SolidPaintOperator(ramp.colours[0], stroke);
    }
    // The outer circle comes first, so stop 0 lies on the ellipse and the last stop at the centre; the
    // circle becomes the ellipse through the pattern's y scale k.
    const double coords[5] = {cx, cy / k, rx, cx, cy / k};
    return WriteGradient(ramp, stroke, true, coords, k);
}

PdfOperator PdfWriter::WriteImagePattern(const LPaint& paint, bool stroke, const LRectF* box, int& status)
{
    FlushContent();
    status = 2;
    if (!m_pageOpen)
        return PdfOperator{};
    // Reading the pixels leaves the picture as it is; the image API only asks for a writable object.
    LImage& image = const_cast<LImage&>(paint.image);
    char name[32];
    const int32_t number = WriteImageObjects(image, name);
    if (number <= 0)
        return PdfOperator{};
    AddPageXObject(name, number);

    const int w = image.format.width;
    const int h = image.format.height;
    // One tile is the picture at one pixel a unit, its top-left corner at the box's.
    LMatrix4D matrix = PatternMatrix();
    if (box)
        matrix.Translate(box->left, box->top);
    const double* m = matrix.m;
    char content[128];
    FormatToBufferNarrow(content, "q %d 0 0 %d 0 %d cm %s Do Q", w, -h, h, name);
    LByteString body;
    body.Format("<</Type /Pattern /PatternType 1 /PaintType 1 /TilingType 2 /BBox [0 0 %d %d] /XStep %d /YStep %d "
                "/Resources<</XObject<<%s %d 0 R>>>> /Matrix [%f %f %f %f %f %f] /Length %u>>\r\nstream\r\n%s\r\n"
                "endstream",
                w, h, w, h, name, number, m[0], m[1], m[4], m[5], m[12], m[13],
                static_cast<uint32_t>(std::strlen(content)), content);
    const int32_t pattern = WriteObject(body);
    char entry[64];
    FormatToBufferNarrow(entry, "/P%d %d 0 R", pattern, pattern);
    AddResourceEntry(m_pagePatterns, entry);
    status = 0;
    PdfOperator op;
    FormatToBufferNarrow(op.text, "/Pattern %s /P%d %s", PatternSpaceOperator(stroke), pattern,
                         PatternColourOperator(stroke));
    return op;
}
