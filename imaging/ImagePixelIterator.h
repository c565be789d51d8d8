// Walks a rectangle of an image pixel by pixel in one of eight orientations, reading each pixel
// as a B,G,R,A quadruple and writing one back with the format's codec.
//
// Orientation k (writing a destination in k while reading a source in 0 turns the picture):
// 0 rows top to bottom, left to right; 1 columns right to left, top to bottom (quarter turn
// clockwise); 2 rows bottom to top, right to left (half turn); 3 columns left to right, bottom to
// top (quarter turn counter-clockwise); 4 columns left to right, top to bottom (transposition);
// 5 rows bottom to top, left to right (vertical flip); 6 columns right to left, bottom to top
// (the other transposition); 7 rows top to bottom, right to left (left-right mirror).
#pragma once

#include <cstdint>

#include "imaging/convert/PixelCodec.h"

class LImage;

struct ImagePixelIterator {
    int32_t total = 0;         // pixels to visit; 0 = empty
    int32_t runLength = 0;     // pixels per run (a row or a column of the region)
    intptr_t runEndAdjust = 0; // bytes added at the end of a run: runStep - pixelStep x runLength
    intptr_t pixelStep = 0;
    intptr_t runStep = 0;
    int32_t index = 0; // pixels visited so far
    uint8_t* current = nullptr;
    int32_t posInRun = 0;
    PixelReader read = nullptr;
    uint8_t* start = nullptr;
    PixelWriter write = nullptr;
    uint8_t* writeStart = nullptr;

    ImagePixelIterator();

    // The whole image, reading only (the writer writes nothing).
    void Init(LImage& image, int32_t orientation);
    // A rectangle that must lie inside the image; otherwise the walk is empty.
    void InitRegion(LImage& image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t orientation);

    bool AtEnd() const { return index < 0 || index >= total; }
    void Next();
    void Prev();
    // Column a and row b of the walk (position a inside run b). A place outside the walk ends it.
    void MoveTo(int32_t column, int32_t row);

    // The current pixel; outside the walk reads give opaque magenta and writes do nothing.
    void Read(uint8_t* bgra) const;
    void Write(const uint8_t* bgra) const;
    // Reads up to count quadruples from the current pixel on, advancing; returns how many.
    int32_t ReadRun(uint8_t* bgra, int32_t count);
};

// Bytes per pixel for walks: 4 for formats 0 and 5, 3 for 1 and 6, 2 for 2 to 4, else 1.
int32_t GetWalkBytesPerPixel(int32_t format);
