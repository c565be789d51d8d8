// Shadings and patterns: axial (type 2) and radial (type 3) shadings become gradient paints with
// colour stops; a shading pattern paints its shading through the pattern matrix; a tiling pattern
// paints an image of one rendered cell. Other shading types give no paint.
#pragma once

#include "graphics/LPaint.h"
#include "pdf/PdfObjects.h"
#include "pdf/colour/PdfColorSpace.h"
#include "pdf/colour/PdfFunction.h"
#include "pdf/render/PdfGraphicsState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PdfResources;
class PdfResourceCache;

struct PdfShading {
    int32_t type = 0; // 2 or 3 once read; 0 draws nothing
    PdfPtr<PdfColorSpace> space;
    // Type 2: x0, y0, x1, y1. Type 3: x0, y0, r0, x1, y1, r1.
    double coords[6] = {};
    uint8_t extend[2] = {0, 0};
    double domain[2] = {0, 1};
    // One function of n outputs, or n functions of one output each.
    std::vector<std::unique_ptr<PdfFunction>> functions;
};

struct PdfGradientStop {
    float position; // 0..1 along the shading's parameter
    LColor colour;
};

// False (the shading draws nothing) for other types, malformed Coords or Extend, or no function.
bool ReadShading(PdfDictionary& dictionary, PdfShading& out);
// The colour of the shading at parameter t (0..1 over its Domain).
LColor ShadingColourAt(PdfShading& shading, double t);
// Stops along 0..1: the exact ends of linear exponential functions and of stitched ones, else 33
// samples. False when there is no function.
bool ShadingStops(PdfShading& shading, std::vector<PdfGradientStop>& out);
// A linear (type 2) or radial (type 3) paint in shading space: geometry, extend flags and stops. A
// radial paint has its centre at (x0, y0) and the larger radius; stops are along that radius.
bool ShadingToPaint(PdfShading& shading, LPaint& paint);

// The Pattern colour space with a pattern selected: what the graphics state holds as a paint source.
class PdfPatternColorSpace : public PdfColorSpace {
public:
    PdfPatternColorSpace() : PdfColorSpace(kPdfPattern) {}
    // A new paint for the pattern, or null when it cannot be made (nothing is painted then).
    virtual std::unique_ptr<LPaint> CreatePaint() { return nullptr; }
    void SetGraphicsState(const PdfGraphicsState& state);

    int32_t patternType = 0;
    LMatrix4D matrix = PdfMatrix(1, 0, 0, 1, 0, 0);
    std::unique_ptr<PdfGraphicsState> savedState;
};

class PdfShadingPattern : public PdfPatternColorSpace {
public:
    // The pattern dictionary and the matrix of the page its pattern space maps to.
    PdfShadingPattern(PdfDictionary& pattern, const LMatrix4D& base);
    std::unique_ptr<LPaint> CreatePaint() override;

    PdfPtr<PdfDictionary> shading;
    LMatrix4D base;
};

class PdfTilingPattern : public PdfPatternColorSpace {
public:
    // The pattern stream; parent gives the resources of the stream that selected the pattern.
    PdfTilingPattern(PdfStream& pattern, PdfResources* parent, bool stroke);
    ~PdfTilingPattern() override;
    std::unique_ptr<LPaint> CreatePaint() override;

    int32_t paintType = 1;
    int32_t tilingType = 0;
    PdfRect bbox;
    double xStep = 0;
    double yStep = 0;
    std::unique_ptr<PdfResources> resources; // the pattern's own, or null
    PdfResources* parentResources = nullptr;
    std::string content;
    bool stroke = false;
    // An uncoloured pattern's colour, from the operands before the pattern name.
    bool hasColour = false;
    uint32_t colour = 0;
    // Nesting of pattern cells and forms this pattern was selected in.
    int depth = 0;
};

// The pattern a paint source holds, or null for colour spaces (the bare Pattern space included).
PdfPatternColorSpace* AsSelectedPattern(PdfColorSpace* source);

// The pattern dictionary of a pattern given as a stream, a dictionary or a reference to either.
PdfPtr<PdfDictionary> GetPatternDictionary(PdfObject* object);
