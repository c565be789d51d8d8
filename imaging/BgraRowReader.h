// Reads the rows of an RGB-class image as B,G,R,A quadruples: a 32-bit (format 0) image's rows are
// handed out in place, 24-bit rows are widened with alpha 255 in one loop, and other formats go
// through the pixel codec. The reader's buffer holds one row.
#pragma once

#include <cstdint>

class LImage;

class BgraRowReader {
public:
    BgraRowReader() = default;
    ~BgraRowReader();
    BgraRowReader(const BgraRowReader&) = delete;
    BgraRowReader& operator=(const BgraRowReader&) = delete;

    // False when the image has no CPU pixels or the row buffer cannot be had.
    bool Init(LImage& image);
    // Row y (0 at the top, inside the image) as width quadruples.
    const uint8_t* Row(int32_t y);
    // The same into the caller's buffer of width x 4 bytes.
    void CopyRow(int32_t y, uint8_t* bgra);

private:
    LImage* m_image = nullptr;
    const uint8_t* m_pixels = nullptr;
    uint8_t* m_buffer = nullptr;
};
