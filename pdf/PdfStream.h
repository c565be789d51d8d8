// PDF streams: the dictionary, the raw bytes between "stream" and "endstream", and the decoded bytes
// (decrypted, then run through the FlateDecode filter with its PNG predictors); and object streams.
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
    // fit), then decodes it. Valid when the data decoded; errorText says why not.
    bool ParseText(const uint8_t* text, size_t length) override;

    PdfPtr<PdfDictionary> dictionary;
    std::string raw;
    std::string decoded;
    PdfFile* file;
};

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

// Undoes the PNG predictors (10 to 15) row by row; false on a bad row tag or size.
bool UndoPngPredictor(std::string& data, int colors, int bitsPerComponent, int columns);
