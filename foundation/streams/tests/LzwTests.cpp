// LZW decoding: the table, the code-width changes, corrupt streams and stop requests.
#include "foundation/streams/BitWriter.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/streams/Lzw.h"

#include <gtest/gtest.h>

#include "testsupport/GuardedBytes.h"
#include "testsupport/LzwTestEncoder.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kClear = 256;
constexpr int kEnd = 257;

// Packs codes MSB-first; each code with its own width.
std::vector<uint8_t> PackCodes(const std::vector<std::pair<int, int>>& widthAndCode)
{
    BitWriter writer(false);
    for (auto [width, code] : widthAndCode)
        writer.WriteBits(width, uint32_t(code));
    size_t length = 0;
    const uint8_t* bytes = writer.Finish(length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

std::vector<uint8_t> NineBitCodes(std::initializer_list<int> codes)
{
    std::vector<std::pair<int, int>> list;
    for (int code : codes)
        list.push_back({9, code});
    return PackCodes(list);
}

// Decodes a stream held in a guard-page block, so that reading past its last byte faults at once.
int DecodeGuarded(const LzwParams& params, LTaskContext* task, const std::vector<uint8_t>& stream, LByteString& output,
                  size_t* bytesConsumed)
{
    GuardedBytes block(stream.data(), stream.size());
    return DecodeLzw(params, task, block.data(), block.size(), output, bytesConsumed);
}

std::string TextLzw(const LByteString& s)
{
    return std::string(s.Text(), s.length);
}

class StopAfter : public LNullTaskContext {
public:
    explicit StopAfter(int checks) : m_remaining(checks) {}
    bool IsStopRequested() override { return m_remaining-- <= 0; }
    int m_remaining;
};

} // namespace

TEST(Lzw, DecodesTheTableCases)
{
    struct Case {
        std::vector<uint8_t> stream;
        const char* expected;
    } cases[] = {
            {NineBitCodes({kClear, 65, 66, 258, kEnd}), "ABAB"},              // 66 adds 258 = AB
            {NineBitCodes({kClear, 65, 258, kEnd}), "AAA"},                   // 258 is the code being defined
            {NineBitCodes({65, 66, 258, kEnd}), "ABAB"},                      // no clear code first
            {NineBitCodes({kClear, 65, kClear, 66, 67, 258, kEnd}), "ABCBC"}, // clear resets the table
            {NineBitCodes({kClear, 65, 66}), "AB"},                           // end of input without end code
    };
    for (const Case& c : cases) {
        LByteString out("previous content");
        size_t consumed = 0;
        EXPECT_EQ(kTaskDone, DecodeGuarded(LzwParams(), nullptr, c.stream, out, &consumed));
        EXPECT_EQ(c.expected, TextLzw(out));
    }
}

TEST(Lzw, WidthGrowsOneCodeEarlierWithEarlyChange)
{
    // After the first code each code adds one entry from 258 on. With early change 1 the width is 10
    // once entry 510 is added (count 511), with 0 once entry 511 is (count 512).
    for (int earlyChange : {1, 0}) {
        int nineBitCodes = earlyChange ? 254 : 255;
        std::vector<std::pair<int, int>> codes = {{9, kClear}};
        for (int i = 0; i < nineBitCodes; ++i)
            codes.push_back({9, 'A' + i % 2});
        codes.push_back({10, 'C'});
        codes.push_back({10, kEnd});
        std::vector<uint8_t> stream = PackCodes(codes);

        LzwParams params;
        params.earlyChange = earlyChange;
        LByteString out;
        ASSERT_EQ(kTaskDone, DecodeGuarded(params, nullptr, stream, out, nullptr));
        ASSERT_EQ(size_t(nineBitCodes + 1), out.length) << earlyChange;
        EXPECT_EQ('C', out.characters[nineBitCodes]);
        EXPECT_EQ("ABAB", TextLzw(out).substr(0, 4));
    }
}

TEST(Lzw, RoundTripsThroughAllWidthsAndTableResets)
{
    // TextLzw with repeats, so strings grow long and the table fills and is cleared several times.
    std::string data;
    uint32_t seed = 12345;
    while (data.size() < 200000) {
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 4 == 0 && data.size() > 100)
            data += data.substr(data.size() - 1 - (seed >> 8) % 100, (seed >> 4) % 40);
        else
            data += char('a' + (seed >> 16) % 7);
    }
    data += std::string(5000, 'z'); // a run makes a long chain of codes being defined
    for (int earlyChange : {1, 0}) {
        std::vector<uint8_t> stream = EncodeLzw(data, earlyChange);
        stream.push_back(0xAA); // a byte after the end code is not consumed
        LzwParams params;
        params.earlyChange = earlyChange;
        LByteString out;
        size_t consumed = 0;
        ASSERT_EQ(kTaskDone, DecodeGuarded(params, nullptr, stream, out, &consumed));
        EXPECT_TRUE(TextLzw(out) == data) << earlyChange;
        EXPECT_EQ(stream.size() - 1, consumed);
    }
}

TEST(Lzw, CorruptStreamsFail)
{
    const std::vector<uint8_t> streams[] = {
            NineBitCodes({kClear, 65, 300, kEnd}), // beyond the next free code
            NineBitCodes({kClear, 300, kEnd}),     // a first code that is no root
            NineBitCodes({kClear, 259, kEnd}),
    };
    for (const auto& stream : streams) {
        LByteString out;
        EXPECT_EQ(kTaskFailed, DecodeGuarded(LzwParams(), nullptr, stream, out, nullptr));
    }
}

TEST(Lzw, StopRequestEndsWithOne)
{
    std::vector<uint8_t> stream = NineBitCodes({kClear, 65, 66, 258, kEnd});
    StopAfter task(2);
    LByteString out;
    EXPECT_EQ(kTaskStopped, DecodeGuarded(LzwParams(), &task, stream, out, nullptr));
    EXPECT_EQ("A", TextLzw(out));
}
