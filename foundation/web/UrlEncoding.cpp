#include "foundation/web/UrlEncoding.h"

#include "foundation/text/FormatEngine.h"
#include "foundation/text/FormatSinks.h"
#include "foundation/text/LFixedText.h"
#include "foundation/text/LStringWriter.h"

#include <cstring>
#include <type_traits>

namespace {

constexpr uint32_t kBufferCapacity = 259;

// Decodes wide or narrow text into a sink of wide units (Put). Returns the units consumed: the
// whole text, or the index of an escape cut off by the end. A narrow byte of 128 and above outside
// an escape joins the pending UTF-8 run, as raw UTF-8 text reads.
template <typename Sink, typename Char>
uint32_t DecodeUrl(Sink& out, const Char* text)
{
    using Unit = std::conditional_t<sizeof(Char) == 1, uint8_t, uint16_t>;
    auto emit = [&out](uint16_t unit) { out.Put((wchar_t)unit); };
    utf8::Utf8ToUtf16Stream<decltype(emit)> run(emit);
    uint32_t i = 0;
    for (;;) {
        uint32_t u = (Unit)text[i];
        if (u == 0)
            break;
        if constexpr (sizeof(Char) == 1) {
            if (u >= 128) {
                run.Put((uint8_t)u);
                ++i;
                continue;
            }
        }
        if (u == '%') {
            uint32_t high = (Unit)text[i + 1];
            if (high == 0)
                break;
            uint32_t low = (Unit)text[i + 2];
            if (low == 0)
                break;
            int highValue = HexDigitValue(high);
            int lowValue = HexDigitValue(low);
            uint32_t value = (uint32_t)(highValue < 0 ? 0 : highValue * 16) + (uint32_t)(lowValue < 0 ? 0 : lowValue);
            i += 3;
            if (value == 0)
                continue;
            if (value >= 128) {
                run.Put((uint8_t)value);
                continue;
            }
            u = value;
        } else {
            if (u == '+')
                u = ' ';
            ++i;
        }
        run.Flush();
        out.Put((wchar_t)u);
    }
    run.Flush();
    return i;
}

} // namespace

uint32_t UrlEncode(wchar_t* buffer, const wchar_t* text)
{
    formatengine::FixedSink<wchar_t> sink{buffer, 0, kBufferCapacity};
    textescape::WriteUrlEncodedWide(sink, text);
    buffer[sink.count] = 0;
    return sink.count;
}

uint32_t UrlDecodeToBuffer(LFixedTextW& out, const wchar_t* text)
{
    formatengine::FixedSink<wchar_t> sink{out.characters, out.count, out.capacity};
    uint32_t consumed = DecodeUrl(sink, text);
    out.count = sink.count;
    return consumed;
}

uint32_t UrlDecode(LString& out, const char* text)
{
    if (!text)
        return 0;
    const size_t length = std::strlen(text);
    // The sink appends only into a block; decoding never yields more units than input bytes.
    string_storage::GrowFor<wchar_t>(out, length < 0x10000u ? (uint32_t)length : 0x10000u);
    formatengine::WideStringSink sink{out};
    DecodeUrl(sink, text);
    formatengine::Terminate(out);
    return (uint32_t)length;
}

wchar_t* UrlDecodeToPath(wchar_t* buffer, const wchar_t* text)
{
    formatengine::FixedSink<wchar_t> sink{buffer, 0, kBufferCapacity};
    DecodeUrl(sink, text);
    buffer[sink.count] = 0;
    return buffer;
}

void UrlEncodeToString(LString& out, const wchar_t* text)
{
    LStringWriter attach(out); // empties it with room for 260 units
    formatengine::WideStringSink sink{out};
    if (text)
        textescape::WriteUrlEncodedWide(sink, text);
    formatengine::Terminate(out);
}
