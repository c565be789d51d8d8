// Helpers of the image transforms (LImage::TransformTo, TransformInPlace and Rotate are LImage's).
#pragma once

#include <cstddef>
#include <cstdint>

// Reverses the order of the bytes in place.
void ReverseBytes(uint8_t* buffer, size_t length);
