#include "foundation/streams/Lzw.h"

#include "foundation/streams/BitReader.h"
#include "foundation/text/LByteString.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LTaskContext.h"

namespace {

// Room for count more bytes (and the terminator) in the output, growing it by half at least.
bool ReserveOutput(LByteString& output, uint32_t count)
{
    uint64_t need = uint64_t(output.length) + count + 1;
    if (need <= output.capacity)
        return true;
    uint64_t grown = uint64_t(output.capacity) + output.capacity / 2;
    if (grown < need)
        grown = need;
    if (grown < 4096)
        grown = 4096;
    if (grown >= 0x80000000ull) {
        if (need >= 0x80000000ull)
            return false;
        grown = need;
    }
    return output.Reserve(uint32_t(grown));
}

// Writes the string of code at the output's end, from its last byte backwards through the prefixes.
void WriteString(const LzwTable& table, int code, uint8_t* end)
{
    while (code >= 0) {
        *--end = table.value[code];
        code = table.prefix[code];
    }
}

} // namespace

int DecodeLzw(const LzwParams& params, LTaskContext* task, const void* input, size_t inputLength, LByteString& output,
              size_t* bytesConsumed)
{
    if (bytesConsumed)
        *bytesConsumed = 0;
    output.length = 0;
    if (output.characters)
        output.characters[0] = 0;
    if (params.initialWidth < 2 || params.initialWidth > kLzwMaxWidth || params.endCode < 0 ||
        params.endCode >= kLzwTableSize || params.clearCode < 0 || params.clearCode >= kLzwTableSize)
        return kTaskFailed;

    LzwTable* table = static_cast<LzwTable*>(LMalloc(sizeof(LzwTable)));
    if (!table)
        return kTaskFailed;
    table->rootCount = params.endCode + 1;
    for (int i = 0; i < table->rootCount; ++i) {
        table->prefix[i] = -1;
        table->value[i] = uint8_t(i);
        table->first[i] = uint8_t(i);
        table->length[i] = 1;
    }
    table->count = table->rootCount;

    BitReader reader(input, inputLength, false);
    int width = params.initialWidth;
    int previous = -1; // -1: the next code is a first code
    int result = kTaskDone;
    for (;;) {
        if (task && task->IsStopRequested()) {
            result = kTaskStopped;
            break;
        }
        int code = reader.ReadBits(width);
        if (code < 0 || code == params.endCode)
            break;
        if (code == params.clearCode) {
            table->count = table->rootCount;
            width = params.initialWidth;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            // A first code must be a root; it writes its byte and adds nothing.
            if (code >= table->rootCount || !ReserveOutput(output, 1)) {
                result = kTaskFailed;
                break;
            }
            output.characters[output.length++] = char(table->value[code]);
            previous = code;
            continue;
        }

        uint32_t length;
        uint8_t firstByte;
        if (code < table->count) {
            length = table->length[code];
            firstByte = table->first[code];
            if (!ReserveOutput(output, length)) {
                result = kTaskFailed;
                break;
            }
            WriteString(*table, code, reinterpret_cast<uint8_t*>(output.characters) + output.length + length);
        } else if (code == table->count) {
            // The code being defined right now: the previous string and its own first byte again.
            length = uint32_t(table->length[previous]) + 1;
            firstByte = table->first[previous];
            if (length > kLzwTableSize || !ReserveOutput(output, length)) {
                result = kTaskFailed;
                break;
            }
            uint8_t* end = reinterpret_cast<uint8_t*>(output.characters) + output.length + length;
            end[-1] = firstByte;
            WriteString(*table, previous, end - 1);
        } else {
            // A code beyond the next free place cannot occur in a sound stream.
            result = kTaskFailed;
            break;
        }
        output.length += length;

        if (table->count < kLzwTableSize) {
            int added = table->count++;
            table->prefix[added] = int16_t(previous);
            table->value[added] = firstByte;
            table->first[added] = table->first[previous];
            table->length[added] = uint16_t(table->length[previous] + 1);
            if (table->count + params.earlyChange == (1 << width) && width < kLzwMaxWidth)
                ++width;
        }
        previous = code;
    }

    if (output.characters)
        output.characters[output.length] = 0;
    if (bytesConsumed)
        *bytesConsumed = reader.BytesConsumed();
    LFree(table);
    return result;
}
