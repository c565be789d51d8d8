// MD4 message digest (RFC 1320), computed in the program so that no cryptographic provider is needed.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the 16-byte MD4 digest of the data into out. A null pointer counts as empty data.
void Md4Digest(const void* data, size_t length, uint8_t out[16]);
