// The formatter's growable instances: LString and LByteString, and wide formats written as UTF-8.
#include "foundation/text/FormatEngine.h"
#include "foundation/text/FormatSinks.h"
#include "foundation/text/LFormat.h"

namespace {

constexpr uint32_t kStartCapacity = 260;

template <typename String>
void Restart(String& string)
{
    if (string.characters)
        string.characters[0] = 0;
    string.length = 0;
    if (string.capacity < kStartCapacity)
        string.Reserve(kStartCapacity);
}

uint32_t FormatInto(LString& string, const wchar_t* format, va_list& args)
{
    formatengine::WideStringSink sink{string};
    formatengine::Run(sink, format, args);
    return formatengine::Terminate(string);
}

template <typename UrlUnit = char>
uint32_t FormatInto(LByteString& string, const char* format, va_list& args)
{
    formatengine::ByteStringSink sink{string};
    formatengine::Run<char, formatengine::ByteStringSink, UrlUnit>(sink, format, args);
    return formatengine::Terminate(string);
}

} // namespace

uint32_t LString::Format(const wchar_t* format, ...)
{
    Reserve(kStartCapacity);
    va_list args;
    va_start(args, format);
    uint32_t result = FormatInto(*this, format, args);
    va_end(args);
    return result;
}

uint32_t LString::SetFormatted(const wchar_t* format, ...)
{
    Restart(*this);
    va_list args;
    va_start(args, format);
    uint32_t result = FormatInto(*this, format, args);
    va_end(args);
    return result;
}

uint32_t LByteString::Format(const char* format, ...)
{
    Reserve(kStartCapacity);
    va_list args;
    va_start(args, format);
    uint32_t result = FormatInto(*this, format, args);
    va_end(args);
    return result;
}

uint32_t LByteString::SetFormatted(const char* format, ...)
{
    Restart(*this);
    va_list args;
    va_start(args, format);
    uint32_t result = FormatInto(*this, format, args);
    va_end(args);
    return result;
}

uint32_t LByteString::SetFormattedV(const char* format, va_list arguments)
{
    Restart(*this);
    return FormatInto(*this, format, arguments);
}

uint32_t FormatUtf8V(LByteString& out, const wchar_t* format, va_list arguments)
{
    Restart(out);
    formatengine::ByteStringBytes bytes{out};
    formatengine::Utf8Sink<formatengine::ByteStringBytes> sink(bytes);
    formatengine::Run(sink, format, arguments);
    sink.Finish();
    return formatengine::Terminate(out);
}

uint32_t FormatUtf8(LByteString& out, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    uint32_t result = FormatUtf8V(out, format, args);
    va_end(args);
    return result;
}

uint32_t FormatToByteBufferV(LByteString& buffer, const char* format, va_list arguments)
{
    buffer.Reserve(kStartCapacity);
    return FormatInto<wchar_t>(buffer, format, arguments);
}

uint32_t FormatToByteBuffer(LByteString& buffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    uint32_t result = FormatToByteBufferV(buffer, format, args);
    va_end(args);
    return result;
}
