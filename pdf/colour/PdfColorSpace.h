// Colour spaces of PDF pages and images: each turns the components of one colour into a 24-bit RGB
// value (red in bits 0-7, green 8-15, blue 16-23). Components travel as bytes: the PDF value times 255.
#pragma once

#include "pdf/PdfObjects.h"
#include "pdf/colour/PdfFunction.h"

#include <cstdint>
#include <memory>
#include <string>

class LcmsTransform;

enum PdfColorFamily : int {
    kPdfDeviceGray = 0,
    kPdfCalGray = 1,
    kPdfDeviceRGB = 2,
    kPdfCalRGB = 3,
    kPdfDeviceCMYK = 4,
    kPdfLab = 5,
    kPdfICCBased = 6,
    kPdfIndexed = 7,
    kPdfSeparation = 8,
    kPdfDeviceN = 9,
    kPdfPattern = 10,
};

constexpr int kPdfColorSpaceKind = 1;
constexpr int kPdfMaxColorComponents = 32;

class PdfColorSpace : public PdfObject {
public:
    explicit PdfColorSpace(int familyCode) : family(familyCode) { valid = true; }
    int Kind() const override { return kPdfColorSpaceKind; }
    // The colour of ComponentCount byte components (0..255 each).
    virtual void ToRGB(uint32_t& colour, const uint16_t* components);
    virtual int ComponentCount() const;
    // Per component, the low end and width of the default Decode range of an image whose samples run
    // to maxValue: 0 and 1 for most spaces.
    virtual void GetDefaultDecode(double* lows, double* widths, int maxValue) const;

    const int family;
};

// CalGray, CalRGB and Lab: the CIE parameters.
class PdfCieColorSpace : public PdfColorSpace {
public:
    explicit PdfCieColorSpace(int familyCode) : PdfColorSpace(familyCode) {}
    void ToRGB(uint32_t& colour, const uint16_t* components) override;

    double whitePoint[3] = {1, 1, 1};
    double blackPoint[3] = {0, 0, 0};
    double gamma[3] = {1, 1, 1};
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double labRange[4] = {-100, 100, -100, 100};
};

class PdfIccColorSpace : public PdfColorSpace {
public:
    PdfIccColorSpace();
    ~PdfIccColorSpace() override;
    void ToRGB(uint32_t& colour, const uint16_t* components) override;
    int ComponentCount() const override { return n; }
    void GetDefaultDecode(double* lows, double* widths, int maxValue) const override;

    int n = 1;
    double rangePairs[4][2] = {{0, 1}, {0, 1}, {0, 1}, {0, 1}};
    PdfPtr<PdfColorSpace> alternate;
    std::string profile;
    std::unique_ptr<LcmsTransform> transform; // null when no transform could be made
};

class PdfIndexedColorSpace : public PdfColorSpace {
public:
    PdfIndexedColorSpace() : PdfColorSpace(kPdfIndexed) {}
    // The index itself (not scaled) looked up through the base.
    void ToRGB(uint32_t& colour, const uint16_t* components) override;
    int ComponentCount() const override { return 1; }
    void GetDefaultDecode(double* lows, double* widths, int maxValue) const override;

    PdfPtr<PdfColorSpace> base;
    int hival = -1;
    std::string lookup; // (hival + 1) x base components bytes; empty without a base
};

// Separation (one colorant) and DeviceN (n colorants): a tint transform into the alternate space.
class PdfTintColorSpace : public PdfColorSpace {
public:
    explicit PdfTintColorSpace(int familyCode) : PdfColorSpace(familyCode) {}
    void ToRGB(uint32_t& colour, const uint16_t* components) override;
    int ComponentCount() const override { return family == kPdfSeparation ? 1 : n; }

    int n = 1;
    std::string colorant;
    PdfPtr<PdfColorSpace> alternate;
    std::unique_ptr<PdfFunction> tint;
    // DeviceN: the last colour, so that a repeated colour evaluates the transform once.
    bool cacheValid = false;
    uint16_t cachedComponents[kPdfMaxColorComponents] = {};
    uint32_t cachedColour = 0;
    int evaluations = 0; // tint transform runs, for the cache's tests
};

// The space of an object: a name, a string, or an array whose element 0 names the family (a
// reference is resolved first). Null for unknown families and malformed arrays.
PdfPtr<PdfColorSpace> CreateColorSpace(PdfObject* object);
// Names that need no ColorSpace resource.
bool IsDeviceColorSpaceName(const char* name);
