#include "foundation/text/LFormat.h"

#include <cstdio>
#include <cwchar>

#include "foundation/text/FormatEngine.h"
#include "foundation/text/LFixedText.h"

namespace {

constexpr uint32_t kBufferCapacity = 259;

template <typename Unit>
uint32_t FormatFixed(Unit* buffer, uint32_t count, uint32_t capacity, const Unit* format, va_list& args)
{
    formatengine::FixedSink<Unit> sink{buffer, count, capacity};
    formatengine::Run(sink, format, args);
    buffer[sink.count] = 0;
    return sink.count;
}

} // namespace

uint32_t LFixedTextW::Printf(const wchar_t* format, ...)
{
    formatengine::FixedSink<wchar_t> sink{characters, count, capacity};
    va_list args;
    va_start(args, format);
    formatengine::Run(sink, format, args);
    va_end(args);
    count = sink.count;
    return count;
}

uint32_t FormatToBufferV(wchar_t* buffer, const wchar_t* format, va_list args)
{
    return FormatFixed(buffer, 0, kBufferCapacity, format, args);
}

uint32_t FormatToBuffer(wchar_t* buffer, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    uint32_t count = FormatFixed(buffer, 0, kBufferCapacity, format, args);
    va_end(args);
    return count;
}

uint32_t AppendFormatToBuffer(wchar_t* buffer, const wchar_t* format, ...)
{
    uint32_t count = 0;
    while (count < kBufferCapacity && buffer[count] != 0)
        ++count;
    va_list args;
    va_start(args, format);
    count = FormatFixed(buffer, count, kBufferCapacity, format, args);
    va_end(args);
    return count;
}

uint32_t FormatToSizedBuffer(wchar_t* buffer, uint32_t n, const wchar_t* format, ...)
{
    if (n == 0)
        return 0;
    va_list args;
    va_start(args, format);
    uint32_t count = FormatFixed(buffer, 0, n - 1, format, args);
    va_end(args);
    return count;
}

uint32_t FormatToBufferNarrow(char* buffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    uint32_t count = FormatFixed(buffer, 0, kBufferCapacity, format, args);
    va_end(args);
    return count;
}

int FormatToBufferA(char* buffer, int n, const char* format, ...)
{
    if (n < 1)
        return 0;
    va_list args;
    va_start(args, format);
    int result = _vsnprintf(buffer, (size_t)n, format, args);
    va_end(args);
    buffer[n - 1] = 0;
    return result;
}

int FormatToBufferW(wchar_t* buffer, int n, const wchar_t* format, ...)
{
    if (n < 1)
        return 0;
    va_list args;
    va_start(args, format);
    int result = _vsnwprintf(buffer, (size_t)n, format, args);
    va_end(args);
    buffer[n - 1] = 0;
    return result;
}
