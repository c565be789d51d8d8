// A cursor over the rows of one plane of an image. Callers advance `current` by `stride`
// themselves and stop when the cursor leaves its range.
#pragma once

#include <cstdint>

class LImage;

struct ImageRowCursor {
    uint8_t* first = nullptr;
    uint8_t* last = nullptr;
    uint8_t* current = nullptr;
    int32_t stride = 0;

    // Over plane 0 from LImage::GetPixels (CPU pixels made available), each row from byteOffset.
    void Init(LImage& image, int32_t byteOffset);
    // Over plane 0 from LImage::GetBuffer.
    void InitForWrite(LImage& image, int32_t byteOffset);
    // Over the chroma planes, with their strides and the plane height.
    void InitPlane1(LImage& image);
    void InitPlane2(LImage& image);
    bool IsInRange() const { return current && first <= current && current <= last; }

private:
    void Set(uint8_t* start, int64_t rows, uint32_t rowStride);
};
