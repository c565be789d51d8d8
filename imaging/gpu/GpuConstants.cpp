#include "imaging/gpu/GpuConstants.h"

#include <cstring>

int32_t GpuConstants::AppendBlock(uint32_t size, const void* data)
{
    uint32_t rounded = (size + 15u) & ~15u;
    if (rounded < size || length > kCapacity || rounded > kCapacity - length)
        return -1;
    uint32_t start = length;
    memset(bytes + start, 0, rounded);
    if (size)
        memcpy(bytes + start, data, size);
    length += rounded;
    return int32_t(start / 4);
}

int32_t GpuConstants::AppendInts(int32_t a, int32_t b, int32_t c, int32_t d)
{
    const int32_t values[4] = {a, b, c, d};
    return AppendBlock(sizeof(values), values);
}

int32_t GpuConstants::AppendFloats(float a, float b, float c, float d)
{
    const float values[4] = {a, b, c, d};
    return AppendBlock(sizeof(values), values);
}

int32_t GpuConstants::AppendFloat(float x)
{
    return AppendBlock(sizeof(x), &x);
}

bool GpuConstants::SetIntsAt(uint32_t byteOffset, int32_t a, int32_t b, int32_t c, int32_t d)
{
    if (byteOffset > length || length - byteOffset < 16)
        return false;
    const int32_t values[4] = {a, b, c, d};
    memcpy(bytes + byteOffset, values, sizeof(values));
    return true;
}

bool GpuConstants::SetFloatsAt(uint32_t byteOffset, float a, float b, float c)
{
    if (byteOffset > length || length - byteOffset < 16)
        return false;
    const float values[4] = {a, b, c, 0.0f};
    memcpy(bytes + byteOffset, values, sizeof(values));
    return true;
}
