#include "foundation/Lzw.h"

#include "foundation/BitReader.h"
#include "foundation/LByteString.h"
#include "foundation/LMemory.h"
#include "foundation/LTaskContext.h"

namespace {

void ResetTable(LzwTable& table, const LzwParams& params)
{
    table.rootCount = params.endCode + 1;
    table.count = table.rootCount;
}

// Unwinds the string of code into the end of the scratch array; returns its first index there, or
// -1 when the chain is longer than the table (a corrupt table).
int UnwindString(LzwTable& table, int code)
{
    int position = kLzwTableSize;
    while (code >= 0) {
        if (position == 0)
            return -1;
        table.scratch[--position] = table.value[code];
        code = table.prefix[code];
    }
    return position;
}

bool AppendOutput(LByteString& output, const uint8_t* bytes, uint32_t count)
{
    uint32_t before = output.length;
    return output.AppendBytes(bytes, count) == before + count;
}

} // namespace

int DecodeLzw(const LzwParams& params, LTaskContext* task, const void* input, size_t inputLength,
              LByteString& output, size_t* bytesConsumed)
{
    if (bytesConsumed)
        *bytesConsumed = 0;
    output.length = 0;
    if (output.characters)
        output.characters[0] = 0;
    if (params.initialWidth < 2 || params.initialWidth > kLzwMaxWidth || params.endCode < 0 ||
        params.endCode >= kLzwTableSize || params.clearCode < 0 || params.clearCode >= kLzwTableSize)
        return 2;

    LzwTable* table = static_cast<LzwTable*>(LMalloc(sizeof(LzwTable)));
    if (!table)
        return 2;
    for (int i = 0; i <= params.endCode; ++i) {
        table->prefix[i] = -1;
        table->value[i] = uint8_t(i);
    }
    ResetTable(*table, params);

    BitReader reader(input, inputLength, false);
    int width = params.initialWidth;
    int previous = -1;  // -1: the next code is a first code
    int result = 0;
    for (;;) {
        if (task && task->IsStopRequested()) {
            result = 1;
            break;
        }
        int code = reader.ReadBits(width);
        if (code < 0 || code == params.endCode)
            break;
        if (code == params.clearCode) {
            ResetTable(*table, params);
            width = params.initialWidth;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            // A first code must be a root; it writes its byte and adds nothing.
            if (code >= table->rootCount) {
                result = 2;
                break;
            }
            uint8_t byte = table->value[code];
            if (!AppendOutput(output, &byte, 1)) {
                result = 2;
                break;
            }
            previous = code;
            continue;
        }

        int start;
        uint32_t length;
        if (code < table->count) {
            start = UnwindString(*table, code);
            if (start < 0) {
                result = 2;
                break;
            }
            length = uint32_t(kLzwTableSize - start);
        } else if (code == table->count) {
            // The code being defined right now: the previous string and its own first byte again.
            start = UnwindString(*table, previous);
            if (start <= 0) {
                result = 2;
                break;
            }
            uint8_t first = table->scratch[start];
            // Shift the string one place down to make room for the repeated byte at the end.
            for (int i = start; i < kLzwTableSize; ++i)
                table->scratch[i - 1] = table->scratch[i];
            table->scratch[kLzwTableSize - 1] = first;
            --start;
            length = uint32_t(kLzwTableSize - start);
        } else {
            // A code beyond the next free place cannot occur in a sound stream.
            result = 2;
            break;
        }
        if (!AppendOutput(output, table->scratch + start, length)) {
            result = 2;
            break;
        }

        if (table->count < kLzwTableSize) {
            table->prefix[table->count] = int16_t(previous);
            table->value[table->count] = table->scratch[start];
            ++table->count;
            if (table->count + params.earlyChange == (1 << width) && width < kLzwMaxWidth)
                ++width;
        }
        previous = code;
    }

    if (bytesConsumed)
        *bytesConsumed = reader.BytesConsumed();
    LFree(table);
    return result;
}
