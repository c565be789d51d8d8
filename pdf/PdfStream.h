// PDF streams: the dictionary, the raw bytes between "stream" and "endstream" (decrypted), and the
// decoded bytes from the filter chain (image streams stay encoded); and object streams.
#pragma once

#include "pdf/PdfObjects.h"

#include <string>
#include <vector>

class ZlibLibrary;

// The zlib component, loaded once for the PDF reader; null when it is not installed.
ZlibLibrary* PdfZlib();

class PdfStream : public PdfObject {
public:
    explicit PdfStream(PdfFile* owner = nullptr) : file(owner) {}
    int Kind() const override { return kPdfStream; }
    // The dictionary, "stream", the data of "Length" bytes (or up to "endstream" when Length does not
    // fit), then decodes it unless it is an image. Valid when the data decoded to at least one byte (an
    // image: when it has data); errorText and errorDetail say why not.
    bool ParseText(const uint8_t* text, size_t length) override;
    // Runs the filter chain of "Filter" (or "F") and "DecodeParms" (or "DP") over the raw bytes into
    // decoded; true with at least one byte. The raw bytes are cut to what the first decoder used.
    bool Decode();

    PdfPtr<PdfDictionary> dictionary;
    std::string raw;
    std::string decoded;
    PdfFile* file;
    bool decodeAttempted = false;
};

class PdfLexer;

// The data of an inline image after its "ID" operator, for the content interpreter: a stream over the
// dictionary, decoded through its filters (or the expected length of raw samples without one); the
// lexer then stands after the next "EI". Null when the lexer has no bytes left; otherwise check valid.
PdfPtr<PdfStream> ReadInlineImageData(PdfLexer& lexer, PdfFile* file, PdfDictionary* dictionary, size_t expectedLength);

// An object stream: N objects after the First byte of the decoded data.
class PdfObjectStream : public PdfStream {
public:
    explicit PdfObjectStream(PdfFile* owner = nullptr) : PdfStream(owner) {}
    bool ParseText(const uint8_t* text, size_t length) override;
    // The bytes of the object at index (from its offset to the next object's).
    bool ObjectBytes(int32_t index, const uint8_t*& bytes, size_t& length) const;

    int32_t count = 0;
    int32_t first = 0;
    std::vector<int32_t> objectNumbers;
    std::vector<size_t> offsets;
};
