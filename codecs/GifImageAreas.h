// The picture areas a GIF file declares, checked against the bytes it holds before GDI+ sees it. Wine's
// decoder allocates for the declared sizes (a 1.3 KB file declaring a 14,776 x 53,524 image made it
// commit 1.4 GB). LZW codes of at most 12 bits stand for at most 4,096 pixels each, so an image takes
// at least one byte of coded data for every kGifPixelsPerByte pixels.
#pragma once

#include <objidl.h>

#include <cstdint>

constexpr uint64_t kGifPixelsPerByte = 4096;

// True unless the stream holds a GIF ("GIF87a" or "GIF89a") whose logical screen is larger than
// kGifPixelsPerByte times the file's bytes, or one of whose images (up to the trailer, the end of the
// data or a block that is none of GIF's) is larger than kGifPixelsPerByte times its coded bytes (at
// least one). The stream's position is put back to its start.
bool GifAreasFitTheirBytes(IStream* stream);
