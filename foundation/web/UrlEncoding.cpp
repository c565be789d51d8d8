#include "foundation/web/UrlEncoding.h"

#include "foundation/text/FormatEngine.h"
#include "foundation/text/FormatSinks.h"
#include "foundation/text/LFixedText.h"
#include "foundation/text/LStringWriter.h"

namespace {

constexpr uint32_t kBufferCapacity = 259;

// Decodes text into a sink of wide units (Put). Returns the units consumed: the whole text, or
// the index of an escape cut off by the end.
template <typename Sink>
uint32_t DecodeUrl(Sink& out, const wchar_t* text)
{
    auto emit = [&out](uint16_t unit) { out.Put((wchar_t)unit); };
    utf8::Utf8ToUtf16Stream<decltype(emit)> run(emit);
    uint32_t i = 0;
    for (;;) {
        uint32_t u = (uint16_t)text[i];
        if (u == 0)
            break;
        if (u == '%') {
            uint32_t high = (uint16_t)text[i + 1];
            if (high == 0)
                break;
            uint32_t low = (uint16_t)text[i + 2];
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
