// PDF functions: m input numbers to n output numbers. Sampled (type 0), exponential interpolation
// (type 2), stitching (type 3) and the PostScript calculator (type 4).
#pragma once

#include "pdf/PdfObjects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kPdfFunctionMaxPuts = 32;
// Sampled functions: at most this many inputs (2^m corners per evaluation) and samples.
constexpr int kPdfSampledMaxInputs = 8;
constexpr uint64_t kPdfSampledMaxSamples = uint64_t(1) << 24;

class PdfFunction {
public:
    virtual ~PdfFunction() = default;
    // Writes outputCount outputs from inputCount inputs; does nothing when the function is not valid
    // (the caller's outputs stay as they were). Sampled functions write the clipped inputs back.
    virtual void Evaluate(double* inputs, double* outputs) = 0;

    bool valid = false;
    int32_t type = -1;
    int32_t inputCount = 0;
    int32_t outputCount = 0;
    bool hasRange = false;
    double domain[kPdfFunctionMaxPuts][2] = {};
    double range[kPdfFunctionMaxPuts][2] = {};

protected:
    // FunctionType, Domain (1 to 32 pairs) and Range (optional, at most 32 pairs); false leaves it invalid.
    bool ReadCommon(PdfDictionary& dictionary);
};

// The function of an object (a reference is resolved): types 0 and 4 must be streams, 2 and 3
// dictionaries. Null for a name (such as Identity), another type or a missing FunctionType; a
// function that loaded but is malformed comes back with valid false.
std::unique_ptr<PdfFunction> CreateFunction(PdfObject* object);

// y0 + (x - x0) * (y1 - y0) / (x1 - x0); y0 for an empty interval.
double Interpolate(double x, double x0, double x1, double y0, double y1);

class PdfSampledFunction : public PdfFunction {
public:
    void Evaluate(double* inputs, double* outputs) override;
    bool Read(PdfDictionary& dictionary, const std::string& data);

    int32_t size[kPdfSampledMaxInputs] = {};
    int32_t bitsPerSample = 0;
    double encode[kPdfSampledMaxInputs][2] = {};
    double decode[kPdfFunctionMaxPuts][2] = {};
    std::vector<double> samples;
};

class PdfExponentialFunction : public PdfFunction {
public:
    void Evaluate(double* inputs, double* outputs) override;
    bool Read(PdfDictionary& dictionary);

    double c0[kPdfFunctionMaxPuts] = {};
    double c1[kPdfFunctionMaxPuts] = {};
    double exponent = 1;
};

class PdfStitchingFunction : public PdfFunction {
public:
    void Evaluate(double* inputs, double* outputs) override;
    bool Read(PdfDictionary& dictionary, int depth);

    std::vector<std::unique_ptr<PdfFunction>> functions;
    std::vector<double> bounds;
    std::vector<double> encode;
};

// The calculator program, lexed once into instructions; every evaluation runs them on a fixed stack.
class PdfCalculatorFunction : public PdfFunction {
public:
    void Evaluate(double* inputs, double* outputs) override;
    bool Read(PdfDictionary& dictionary, const std::string& program);
    // Runs the program on the inputs; false when an operator failed (outputs untouched then).
    bool Run(const double* inputs, double* outputs) const;

    struct Instruction {
        int32_t op;    // an operator code, or one of the push codes
        int32_t index; // integer value, or procedure number
        double value;  // real value
    };
    // Procedure 0 is the program's top level.
    std::vector<std::vector<Instruction>> procedures;
};

// Compiles calculator text into procedures (0 the top level); false on an unknown word, an unbalanced
// brace, or procedures nested more than 100 deep.
bool CompileCalculatorProgram(const std::string& text,
                              std::vector<std::vector<PdfCalculatorFunction::Instruction>>& out);
