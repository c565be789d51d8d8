#pragma once
// The frame header of JPEG bytes, as the PDF writer needs it to pass the bytes through unchanged.
#include <cstddef>
#include <cstdint>

struct JpegFrameInfo {
    int width = 0;
    int height = 0;
    int components = -1; // -1 until a frame header is found
    bool adobe = false;  // an Adobe APP14 segment came first: four-component data is stored inverted
};

// Walks the segments from the start-of-image marker to the first frame header. True when one with a
// size and at least one component was found; false for bytes that do not start with FF D8, end early,
// carry a segment length below 2, or reach the scan or the end of the image first.
bool ScanJpegHeader(const uint8_t* bytes, size_t count, JpegFrameInfo& info);
