// A plain LZW encoder that makes decoder input for the tests and the benchmark.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/streams/BitWriter.h"

// Codes 256 clear and 257 end, as in PDF. It follows the decoder's table in lock step, so that it
// knows the width the decoder expects for each code, and clears the table before it runs full.
inline std::vector<uint8_t> EncodeLzw(const std::string& data, int earlyChange)
{
    BitWriter writer(false);
    std::map<std::pair<int, uint8_t>, int> dictionary;
    int nextCode = 0, width = 9, decoderCount = 0;
    bool first = true;
    auto emit = [&](int code) {
        writer.WriteBits(width, uint32_t(code));
        if (first) {
            first = false;
        } else if (decoderCount < 4096) {
            ++decoderCount;
            if (decoderCount + earlyChange == (1 << width) && width < 12)
                ++width;
        }
    };
    auto clear = [&] {
        emit(256);
        dictionary.clear();
        nextCode = 258;
        decoderCount = 258;
        width = 9;
        first = true;
    };
    clear();
    int current = uint8_t(data[0]);
    for (size_t i = 1; i < data.size(); ++i) {
        uint8_t c = uint8_t(data[i]);
        auto found = dictionary.find({current, c});
        if (found != dictionary.end()) {
            current = found->second;
            continue;
        }
        emit(current);
        if (nextCode < 4095)
            dictionary[{current, c}] = nextCode++;
        else
            clear();
        current = c;
    }
    emit(current);
    emit(257);
    size_t length = 0;
    const uint8_t* bytes = writer.Finish(length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
