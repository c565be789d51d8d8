#include "codecs/raster/PackBits.h"

#include <cstring>

#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/TaskResult.h"

namespace {

// Starts the next run; false at the end of the input.
bool NextRun(PackBitsReader& reader)
{
    while (reader.remaining == 0) {
        uint8_t header;
        if (!reader.source->ReadByte(header))
            return false;
        const int8_t h = int8_t(header);
        if (h == -128)
            continue;
        if (h >= 0) {
            reader.remaining = int64_t(h) + 1;
        } else {
            if (!reader.source->ReadByte(reader.repeated))
                return false;
            reader.remaining = h - 1; // 1 - h repeats, counted as negative
        }
    }
    return true;
}

} // namespace

bool ReadPackBitsSample(PackBitsReader& reader, uint8_t& out)
{
    if (!NextRun(reader))
        return false;
    if (reader.remaining < 0) {
        ++reader.remaining;
        out = reader.repeated;
        return true;
    }
    --reader.remaining;
    return reader.source->ReadByte(out);
}

bool ReadPackBitsSamples(PackBitsReader& reader, uint8_t* out, uint32_t count)
{
    while (count) {
        if (!NextRun(reader))
            return false;
        if (reader.remaining < 0) {
            uint32_t take = uint32_t(-reader.remaining < int64_t(count) ? -reader.remaining : count);
            std::memset(out, reader.repeated, take);
            reader.remaining += take;
            out += take;
            count -= take;
        } else {
            uint32_t take = uint32_t(reader.remaining < int64_t(count) ? reader.remaining : count);
            if (!reader.source->ReadExact(out, take))
                return false;
            reader.remaining -= take;
            out += take;
            count -= take;
        }
    }
    return true;
}

int PackBitsEncodeRows(LTaskContext* task, const uint8_t* source, uint32_t rowLength, uint32_t rowCount,
                       uint8_t* output, uint64_t& size)
{
    if (task)
        task->SetProgress(0);
    if (rowLength <= 4)
        return kTaskFailed;
    const uint64_t limit = uint64_t(rowCount) * (rowLength - 2);
    uint8_t* table = output;
    uint8_t* packed = output + 2 * uint64_t(rowCount);
    uint64_t used = 0;
    double reported = 0;
    for (uint32_t row = 0; row < rowCount; ++row) {
        const uint8_t* in = source + uint64_t(row) * rowLength;
        const uint64_t rowStart = used;
        uint32_t i = 0;
        while (i < rowLength) {
            uint32_t run = 1;
            while (run < 128 && i + run < rowLength && in[i + run] == in[i])
                ++run;
            if (run >= 2) {
                if (used + 2 >= limit)
                    return kTaskFailed;
                packed[used++] = uint8_t(1 - int32_t(run));
                packed[used++] = in[i];
                i += run;
                continue;
            }
            // A literal stops before three equal bytes begin.
            uint32_t j = i + 1;
            while (j < rowLength && j - i < 128 && !(j + 2 < rowLength && in[j] == in[j + 1] && in[j] == in[j + 2]))
                ++j;
            const uint32_t count = j - i;
            if (used + 1 + count >= limit)
                return kTaskFailed;
            packed[used++] = uint8_t(count - 1);
            std::memcpy(packed + used, in + i, count);
            used += count;
            i = j;
        }
        const uint64_t rowBytes = used - rowStart;
        if (rowBytes > 0xFFFF)
            return kTaskFailed;
        table[2 * uint64_t(row)] = uint8_t(rowBytes >> 8);
        table[2 * uint64_t(row) + 1] = uint8_t(rowBytes);
        if (task) {
            const double fraction = double(row + 1) / rowCount;
            if (fraction - reported >= 0.01 || row + 1 == rowCount) {
                task->SetProgress(fraction);
                reported = fraction;
            }
            if (task->IsStopRequested())
                return kTaskStopped;
        }
    }
    size = 2 * uint64_t(rowCount) + used;
    return size < uint64_t(rowLength) * rowCount ? kTaskDone : kTaskFailed;
}
