// CRC-32 of ISO 3309 (the checksum of PNG chunks and zlib's crc32).
#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 of the bytes: reflected polynomial 0xEDB88320, register preset to all ones,
// result complemented. A null pointer with length 0 gives 0.
uint32_t Crc32(const void* data, size_t length);
