#pragma once
// The raster store's swap files: one rendered bitmap per file, its 52-byte image descriptor
// (LImageFormat) as thirteen little-endian 32-bit words in the descriptor's field order, then the pixel
// bytes (the descriptor's byte size, rows at its stride). A file is rewritten in place and never
// truncated, so bytes after the pixels belong to an older, larger bitmap and are never read.
#include <cstdint>

class LImage;

constexpr uint32_t kSwapDescriptorWords = 13;
constexpr uint32_t kSwapDescriptorBytes = kSwapDescriptorWords * 4;

// Writes an RGB-class image held in one block (formats 0 to 6) into the file at path, which is opened
// for reading and writing, not shared, and created when missing. True only when every byte was
// written; a failure leaves whatever the file then holds, which the caller must not trust.
bool WriteSwapFile(const wchar_t* path, LImage& image);

// Empties the image, then reads it from the file at path. The descriptor is checked before anything
// is allocated: an RGB-class format, a positive size, a row stride that holds the row, no plane
// fields, and pixel bytes that the file actually holds. False, with the image empty, for a missing,
// short or damaged file, or when memory runs out.
bool ReadSwapFile(const wchar_t* path, LImage& image);
