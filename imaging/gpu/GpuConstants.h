// The pixel-shader constants of one pass: a 512-byte block filled in 16-byte registers, of which
// the used length is copied into the device's pass constant buffer.
#pragma once

#include <cstdint>

struct GpuConstants {
    static constexpr uint32_t kCapacity = 512;

    alignas(16) uint8_t bytes[kCapacity] = {};
    uint32_t length = 0;

    // Each answers the register index (byte offset / 4) where the value starts, or -1 when the
    // block would pass 512 bytes (nothing is written then).
    int32_t AppendBlock(uint32_t size, const void* data);
    int32_t AppendInts(int32_t a, int32_t b, int32_t c, int32_t d);
    int32_t AppendFloats(float a, float b, float c, float d);
    int32_t AppendFloat(float x);
    // Overwrite one register in place; false when it lies outside the used length.
    bool SetIntsAt(uint32_t byteOffset, int32_t a, int32_t b, int32_t c, int32_t d);
    bool SetFloatsAt(uint32_t byteOffset, float a, float b, float c);
};
