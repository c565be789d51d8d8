// The size a picture file declares in its header, read before anything is decoded, so that a picture
// too large to edit can be refused before its pixels take any memory.
#pragma once

#include <cstdint>

// Reads the width and height that a PNG, JPEG, GIF or BMP file declares (from the first 64 KB of the
// file). False, with both left at 0, for a file that cannot be read, another format, or a header
// without a size; the caller then learns the size from the decoded picture.
bool ReadDeclaredImageSize(const wchar_t* path, uint32_t& width, uint32_t& height);

// The same over bytes already read from the start of a file.
bool DeclaredImageSizeOf(const uint8_t* bytes, uint32_t count, uint32_t& width, uint32_t& height);
