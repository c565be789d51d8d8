// The graphics state of a content stream, kept by the output device (so nested runs share it), and
// the affine helpers over LMatrix4D that the renderer uses: only elements 0, 1, 4, 5, 12 and 13
// (a, b, c, d, e, f) carry anything.
#pragma once

#include "foundation/geometry/LMatrix4.h"
#include "pdf/PdfObjects.h"
#include "pdf/colour/PdfColorSpace.h"

#include <cstdint>
#include <memory>
#include <vector>

// The matrix [a b c d e f].
LMatrix4D PdfMatrix(double a, double b, double c, double d, double e, double f);
// a x b (a applies first).
LMatrix4D PdfMultiply(const LMatrix4D& a, const LMatrix4D& b);
// False, out untouched, when the matrix cannot be inverted.
bool PdfInvert(const LMatrix4D& matrix, LMatrix4D& out);
bool PdfIsIdentity(const LMatrix4D& matrix);

// A soft mask in device pixels: one coverage value (0 hides, 255 shows) per pixel of the drawing
// surface, rows top down. Every value outside box (left, top, right, bottom; right and bottom
// exclusive) is 0, so painting is confined to it.
struct PdfSoftMask {
    int32_t width = 0;
    int32_t height = 0;
    int32_t box[4] = {0, 0, 0, 0};
    std::vector<uint8_t> values;

    bool IsEmpty() const { return box[2] <= box[0] || box[3] <= box[1]; }
};

struct PdfGraphicsState {
    LMatrix4D ctm = PdfMatrix(1, 0, 0, 1, 0, 0);

    // The font as its resource object (the text renderer makes the font from it), or null.
    PdfObjectPtr font;
    double fontSize = 0;
    double charSpacing = 0;
    double wordSpacing = 0;
    double leading = 0;
    double rise = 0;
    double horizontalScale = 1.0;
    int32_t renderMode = 0;
    LMatrix4D textMatrix = PdfMatrix(1, 0, 0, 1, 0, 0);
    LMatrix4D lineMatrix = PdfMatrix(1, 0, 0, 1, 0, 0);

    int32_t flatness = 0;
    double lineWidth = 1.0;
    int32_t lineCap = 0;
    int32_t lineJoin = 0;
    double miterLimit = 10.0;

    // A colour space or a pattern (patterns derive from the Pattern colour space).
    PdfPtr<PdfColorSpace> fillSource;
    PdfPtr<PdfColorSpace> strokeSource;
    uint32_t fillColour = 0; // red in bits 0-7, green 8-15, blue 16-23
    uint32_t strokeColour = 0;
    // The shading of the last sh (or SH) operator, as its dictionary.
    PdfObjectPtr fillShading;
    PdfObjectPtr strokeShading;
    double strokeAlpha = 1.0;
    double fillAlpha = 1.0;

    // The soft mask in force (ExtGState SMask), or null. Shared: q copies it, nothing changes it.
    std::shared_ptr<const PdfSoftMask> softMask;

    // The clip records of the device that belong to this state.
    int32_t clipDepth = 0;
};

// Doubles differ by more than the smallest normal double.
bool PdfValuesDiffer(double a, double b);
