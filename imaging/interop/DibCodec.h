// Device-independent bitmaps: the info header, the decoder of one DIB into an LImage and the encoder
// of an LImage as a DIB. The BMP file codec wraps these with its 14-byte file header; the clipboard
// reads and writes the bare DIB. One implementation serves memory and file streams through the
// small source and sink adapters below. Every value in a DIB is little-endian.
#pragma once

#include <cstdint>

class LImage;
class LTaskContext;
class LMemoryReadStreamBase;
class LFileReadStream;
class LMemoryWriteStream;
class LFileWriteStream;

// Where the DIB codec reads from. Read gives the bytes delivered (fewer at the end of the input).
class DibSource {
public:
    virtual ~DibSource() = default;
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint64_t Position() = 0;
    virtual uint64_t Size() = 0;
    // Moves forward to an absolute position; false when it cannot.
    virtual bool SkipTo(uint64_t position) = 0;
};

class DibMemorySource final : public DibSource {
public:
    explicit DibMemorySource(LMemoryReadStreamBase& stream) : m_stream(stream) {}
    uint32_t Read(void* buffer, uint32_t count) override;
    uint64_t Position() override;
    uint64_t Size() override;
    bool SkipTo(uint64_t position) override;

private:
    LMemoryReadStreamBase& m_stream;
};

class DibFileSource final : public DibSource {
public:
    explicit DibFileSource(LFileReadStream& stream) : m_stream(stream) {}
    uint32_t Read(void* buffer, uint32_t count) override;
    uint64_t Position() override;
    uint64_t Size() override;
    bool SkipTo(uint64_t position) override;

private:
    LFileReadStream& m_stream;
};

// Where the DIB codec writes to. Position is the write position; SeekTo moves within what was written.
class DibSink {
public:
    virtual ~DibSink() = default;
    virtual bool Write(const void* data, uint32_t count) = 0;
    virtual uint64_t Position() = 0;
    virtual bool SeekTo(uint64_t position) = 0;
    bool WriteUInt16(uint16_t value) { return Write(&value, 2); }
    bool WriteUInt32(uint32_t value) { return Write(&value, 4); }
};

class DibMemorySink final : public DibSink {
public:
    explicit DibMemorySink(LMemoryWriteStream& stream) : m_stream(stream) {}
    bool Write(const void* data, uint32_t count) override;
    uint64_t Position() override;
    bool SeekTo(uint64_t position) override;

private:
    LMemoryWriteStream& m_stream;
};

class DibFileSink final : public DibSink {
public:
    explicit DibFileSink(LFileWriteStream& stream) : m_stream(stream) {}
    bool Write(const void* data, uint32_t count) override;
    uint64_t Position() override;
    bool SeekTo(uint64_t position) override;

private:
    LFileWriteStream& m_stream;
};

// Compression codes of the info header.
enum DibCompression : uint32_t {
    kDibUncompressed = 0,
    kDibRle8 = 1,
    kDibRle4 = 2,
    kDibBitFields = 3,
};

// The info header as held after reading: every field is filled whatever size was stored.
struct DibInfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0; // negative: rows stored top row first
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPixelsPerMetre = 0;
    int32_t yPixelsPerMetre = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
};

struct DibDecodeRequest {
    DibSource* source = nullptr;
    // Absolute position of the pixel data in the source; 0: the pixels follow the colour table.
    uint64_t pixelOffset = 0;
    LImage* target = nullptr;
    int32_t bitCount = 0; // output: the info header's bit count
};

struct DibEncodeRequest {
    LImage* image = nullptr;
    // 0 writes a 32-bit DIB with the 124-byte header, 1 and 2 a 24-bit DIB with the 40-byte header.
    int32_t layout = 0;
    DibSink* sink = nullptr;
    uint32_t coloursUsed = 0; // output
    // Optional: changes each row's B, G, R, A quadruples before they are written (a conversion done
    // row by row instead of on a whole copy of the image).
    void (*rowFilter)(uint8_t* bgra, int32_t count, const void* data) = nullptr;
    const void* rowFilterData = nullptr;
};

// Reads the info header (and the masks that follow a 40-byte header with bit fields), leaving the
// source at the colour table: 0, or 2 when a read comes up short or the stored size is not one read.
int ReadDibInfoHeader(DibSource& source, DibInfoHeader& header);

// Decodes one DIB from the source's position into the target: 0 done, 1 stopped, 2 refused or short.
// A failure leaves the target as far as it was filled.
int DecodeDib(DibDecodeRequest& request, LTaskContext* task);

// Fills planes, header size, colour counts, image size 0 and (32 bits) the masks and colour space
// from the width, height, bit count, compression and resolutions already set, then writes the
// header: 0, or 2 when a write fails.
int WriteDibInfoHeader(DibInfoHeader& header, DibSink& sink);

// Writes the info header and the pixel rows, bottom row first: 0, 1 stopped, 2 failed.
int EncodeDib(DibEncodeRequest& request, LTaskContext* task);

// The channel value of a pixel under a bit-field mask: the masked bits packed in order, scaled to
// 0..255 with rounding. A mask of 0 gives 0.
uint8_t BitFieldChannel(uint32_t pixel, uint32_t mask);
