#include "imaging/convert/YuvClampTable.h"

#include <atomic>
#include <cstring>

uint8_t YuvClampTable[kYuvClampTableSize];

namespace {
std::atomic<bool> gYuvClampTableBuilt{false};
}

void EnsureYuvClampTable()
{
    if (gYuvClampTableBuilt.load(std::memory_order_acquire))
        return;
    std::memset(YuvClampTable, 0, kYuvClampTableOffset);
    for (int32_t i = 0; i < 256; ++i)
        YuvClampTable[kYuvClampTableOffset + i] = uint8_t(i);
    std::memset(YuvClampTable + kYuvClampTableOffset + 256, 255, kYuvClampTableSize - kYuvClampTableOffset - 256);
    gYuvClampTableBuilt.store(true, std::memory_order_release);
}
