// PCX pictures: the reader of monochrome, 256-colour and 24-bit (three-plane) files, run-length
// encoded or not; the writer of run-length encoded 24-bit files of three 8-bit planes. Values are
// little-endian.
#pragma once

#include <cstdint>

#include "codecs/raster/RasterStreams.h"

// The 128-byte header's fields that are read and written.
struct PcxHeader {
    uint8_t manufacturer = 10;
    uint8_t version = 5;
    uint8_t encoding = 1;
    uint8_t bitsPerPixel = 8;
    uint16_t xMin = 0;
    uint16_t yMin = 0;
    uint16_t xMax = 0;
    uint16_t yMax = 0;
    uint16_t xDpi = 0;
    uint16_t yDpi = 0;
    uint8_t planes = 3;
    uint16_t bytesPerLine = 0;
    uint16_t paletteInfo = 1;
};

// Run-length encoding of one plane's line on writing: runs of up to 63 equal bytes.
class PcxRunEncoder {
public:
    bool Init(uint32_t bufferSize);
    void Add(uint8_t value);
    void Flush();
    // Appends a byte as it is (the pad byte of an odd line).
    void AddLiteral(uint8_t value) { m_buffer[m_length++] = value; }
    const uint8_t* Data() const { return m_buffer.get(); }
    uint32_t Length() const { return m_length; }
    uint32_t Fed() const { return m_fed; }
    void Clear() { m_length = m_fed = 0; }

private:
    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_length = 0;
    uint32_t m_fed = 0;
    uint8_t m_value = 0;
    uint8_t m_runLength = 0; // 0: no run open
};

// 0, or 2 on a short read.
int ReadPcxHeader(RasterReader& reader, PcxHeader& header);
// 0, or 2 when the write fails.
int WritePcxHeader(RasterWriter& writer, const PcxHeader& header);

// 0 done, 1 stopped, 2 failed; on success sourceBits is planes x bits per pixel (1, 8 or 24).
int DecodePcx(DibSource& source, LImage& target, int32_t& sourceBits, LTaskContext* task);
// 0 done, 1 stopped, 2 failed. Alpha is dropped.
int EncodePcx(LImage& image, DibSink& sink, LTaskContext* task);

void RegisterPcxCodecs();
