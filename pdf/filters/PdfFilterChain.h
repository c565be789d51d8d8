// The filter chain of a stream: the decoders its Filter entry names, run in order with their
// DecodeParms, from the raw bytes to the decoded bytes.
#pragma once

#include "foundation/text/LString.h"
#include "pdf/PdfObjects.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class LTaskContext;
class PdfStreamFilter;

// One run of the chain.
struct PdfDecodeJob {
    std::string output;
    const uint8_t* input = nullptr;
    size_t inputLength = 0;
    PdfObjectPtr filter;     // a name, an array of names, or a reference to either; null for none
    PdfObjectPtr parameters; // a dictionary, an array of them, or a reference; null for none
    LString errorText;       // "An unsupported filter was used", "Unable to decompress the data stream"
    LString detailText;      // the failing decoder's own text
    size_t consumed = 0;     // input bytes the first decoder used
    PdfFile* file = nullptr;
};

// The decoders by name, with the abbreviations of inline images. Names compare exactly.
class PdfFilterRegistry {
public:
    // Every decoder of the reader, under its full name and its abbreviation.
    PdfFilterRegistry();
    ~PdfFilterRegistry();
    PdfFilterRegistry(const PdfFilterRegistry&) = delete;
    PdfFilterRegistry& operator=(const PdfFilterRegistry&) = delete;

    // A name registered again replaces its decoder.
    void Register(const std::string& name, PdfStreamFilter* decoder);
    bool IsSupported(const std::string& name) const;
    // The decoder of the name (an abbreviation resolved first), else the "Default" decoder, which fails.
    PdfStreamFilter* Get(const std::string& name) const;

private:
    PdfStreamFilter* Find(const std::string& name) const;
    const std::string& FullName(const std::string& name) const;

    std::vector<std::pair<std::string, std::unique_ptr<PdfStreamFilter>>> m_decoders;
    std::vector<std::pair<std::string, std::string>> m_abbreviations;
};

// Runs the chain of job.filter over job.input into job.output: 0 done, 1 stopped, 2 failed (the job's
// texts say why). An empty input gives an empty output and 0. Progress runs over the filters.
int RunFilterChain(PdfDecodeJob& job, LTaskContext& task);
