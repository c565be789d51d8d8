// The decoders of PDF stream filters: one class per filter name, looked up by the filter chain
// (PdfFilterChain.h). Each decodes a whole input into an output string.
#pragma once

#include "foundation/text/LString.h"

#include <cstddef>
#include <cstdint>
#include <string>

class LTaskContext;
class PdfDictionary;
class PdfFile;

// No decoded stream, image or intermediate buffer may grow beyond this; a decoder that would fails.
constexpr uint64_t kPdfMaxDecodedBytes = uint64_t(1) << 30;

class PdfStreamFilter {
public:
    virtual ~PdfStreamFilter() = default;
    // Decodes input into output (replaced). result: 0 decoded (consumed holds the input bytes used), 1 the
    // task asked to stop, 2 failed (errorText, and errorDetail where there is one, say why). parameters
    // is the filter's DecodeParms dictionary or null. The base decoder always fails: it is the decoder of
    // unknown names.
    virtual void Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                        PdfDictionary* parameters, PdfFile* file);

    size_t consumed = 0;
    LString errorText;
    LString errorDetail;
};

class PdfAsciiHexFilter : public PdfStreamFilter {
public:
    void Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                PdfDictionary* parameters, PdfFile* file) override;
};

class PdfAscii85Filter : public PdfStreamFilter {
public:
    void Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                PdfDictionary* parameters, PdfFile* file) override;
};

class PdfRunLengthFilter : public PdfStreamFilter {
public:
    void Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                PdfDictionary* parameters, PdfFile* file) override;
};

// LZW codes with the stream's EarlyChange, then the TIFF (2) or PNG (10 to 15) predictor.
class PdfLzwFilter : public PdfStreamFilter {
public:
    void Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                PdfDictionary* parameters, PdfFile* file) override;
};

// zlib data through the "zlib1v3" component, then the TIFF (2) or PNG (10 to 15) predictor.
class PdfFlateFilter : public PdfStreamFilter {
public:
    void Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                PdfDictionary* parameters, PdfFile* file) override;
};

// A JPEG through the "libjpeg" component: rows of width x components bytes.
class PdfDctFilter : public PdfStreamFilter {
public:
    void Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                PdfDictionary* parameters, PdfFile* file) override;

    // 1, 2, 4 or 8: the JPEG is decoded at that fraction of its size (libjpeg scales in its inverse
    // DCT, far quicker than decoding whole and reducing after).
    int scaleDenominator = 1;
    // The size decoded, once Decode has read the header.
    uint32_t outputWidth = 0;
    uint32_t outputHeight = 0;
};

// A JPEG 2000 codestream or JP2 file through the "jasper" component: 8-bit interleaved samples.
class PdfJpxFilter : public PdfStreamFilter {
public:
    void Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                PdfDictionary* parameters, PdfFile* file) override;
};

// CCITT group 3 and 4 fax data through the "ccittfax3" component (never prompted for).
class PdfCcittFaxFilter : public PdfStreamFilter {
public:
    void Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                PdfDictionary* parameters, PdfFile* file) override;

    // What the component's callbacks reach.
    LTaskContext* task = nullptr;
    std::string* sink = nullptr;
    bool stopped = false;
    bool overflow = false;
};

// JBIG2 data through the "jbig2decoder" tool, run on temporary files; its P4 PBM output inverted.
class PdfJbig2Filter : public PdfStreamFilter {
public:
    void Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                PdfDictionary* parameters, PdfFile* file) override;
};

// Only the Identity crypt filter: decryption happens when the stream is read.
class PdfCryptFilter : public PdfStreamFilter {
public:
    void Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                PdfDictionary* parameters, PdfFile* file) override;
};

// The component names of the decoders that run outside code.
constexpr wchar_t kCcittComponent[] = L"ccittfax3";
constexpr wchar_t kJbig2Component[] = L"jbig2decoder";

// Makes sure the "ccittfax3" component is installed, with the install-on-demand user interface of the
// task: 0 present, 1 a stop was requested meanwhile, 2 not available.
int EnsureCcittComponent(LTaskContext& task);
