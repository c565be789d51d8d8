#include "foundation/text/StringConvert.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "foundation/memory/LMemory.h"

namespace {

// The platform leaves a text that does not fit cut in the buffer and reports 0. Start from an empty
// buffer, so that nothing uninitialised is read when it writes nothing, and terminate the last slot.
int ToWide(UINT codePage, const char* source, wchar_t* destination, int n)
{
    if (n < 1)
        return 0;
    destination[0] = 0;
    int result = MultiByteToWideChar(codePage, 0, source, -1, destination, n);
    destination[n - 1] = 0;
    return result;
}

int FromWide(UINT codePage, const wchar_t* source, char* destination, int n)
{
    if (n < 1)
        return 0;
    destination[0] = 0;
    int result = WideCharToMultiByte(codePage, 0, source, -1, destination, n, nullptr, nullptr);
    destination[n - 1] = 0;
    return result;
}

void ClearBytes(LByteString& out)
{
    if (out.characters)
        out.characters[0] = 0;
    out.length = 0;
}

} // namespace

int Utf8ToWide(const char* source, wchar_t* destination, int n)
{
    return ToWide(CP_UTF8, source, destination, n);
}

int WideToUtf8(const wchar_t* source, char* destination, int n)
{
    return FromWide(CP_UTF8, source, destination, n);
}

int AnsiToWide(const char* source, wchar_t* destination, int n)
{
    return ToWide(CP_ACP, source, destination, n);
}

int WideToAnsi(const wchar_t* source, char* destination, int n)
{
    return FromWide(CP_ACP, source, destination, n);
}

char* WideToUtf8Path(const wchar_t* source, char* destination)
{
    FromWide(CP_UTF8, source, destination, 260);
    return destination;
}

wchar_t* Utf8ToWidePath(const char* source, wchar_t* destination)
{
    ToWide(CP_UTF8, source, destination, 260);
    return destination;
}

char* WideToOem437(const wchar_t* source, char* destination)
{
    FromWide(437, source, destination, 260);
    return destination;
}

char* CharToUtf8(wchar_t unit, char* destination)
{
    wchar_t text[2] = {unit, 0};
    FromWide(CP_UTF8, text, destination, 260);
    return destination;
}

bool WideToUtf8String(LByteString& out, const wchar_t* text, uint32_t count)
{
    int units = static_cast<int>(count > 0x7FFFFFFFu ? 0x7FFFFFFFu : count);
    uint64_t guess = 6ull * count;
    bool reserved = false;
    // Short texts take the worst case without asking the platform; long ones ask for the exact size.
    if (guess < 200000) {
        reserved = out.Reserve(static_cast<uint32_t>(guess + 1));
    }
    if (!reserved) {
        int exact = units ? WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr) : 0;
        reserved = out.Reserve(static_cast<uint32_t>(exact) + 1);
    }
    if (!reserved) {
        ClearBytes(out);
        return false;
    }
    int written = units ? WideCharToMultiByte(CP_UTF8, 0, text, units, out.characters,
                                              static_cast<int>(out.capacity - 1), nullptr, nullptr)
                        : 0;
    out.characters[written > 0 ? written : 0] = 0;
    out.length = static_cast<uint32_t>(std::strlen(out.characters));
    return true;
}

bool WideToAnsiString(LByteString& out, const wchar_t* text)
{
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        ClearBytes(out);
        return size == 1;
    }
    if (!out.Reserve(static_cast<uint32_t>(size))) {
        ClearBytes(out);
        return false;
    }
    int written =
            WideCharToMultiByte(CP_ACP, 0, text, -1, out.characters, static_cast<int>(out.capacity), nullptr, nullptr);
    if (written <= 0)
        out.characters[0] = 0;
    out.characters[out.capacity - 1] = 0;
    out.length = static_cast<uint32_t>(std::strlen(out.characters));
    return true;
}

wchar_t* Utf32ToUtf16(const uint32_t* source, wchar_t* destination)
{
    uint32_t count = 0;
    for (; *source; ++source) {
        uint32_t cp = *source;
        if (cp > 0x10FFFF)
            cp = 0xFFFD;
        if (cp > 0xFFFF) {
            if (count + 2 > 259)
                break;
            destination[count++] = static_cast<wchar_t>(0xD800 + ((cp >> 10) - 64));
            destination[count++] = static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
        } else {
            if (count + 1 > 259)
                break;
            destination[count++] = static_cast<wchar_t>(cp);
        }
    }
    destination[count] = 0;
    return destination;
}

void CodePointAt(const wchar_t* at, uint32_t out[2])
{
    uint32_t unit = static_cast<uint16_t>(at[0]);
    out[1] = 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        uint32_t next = static_cast<uint16_t>(at[1]);
        if (next == 0) {
            out[0] = 0;
            return;
        }
        if (next >= 0xDC00 && next <= 0xDFFF) {
            out[0] = unit * 1024 + next - 56613888;
            return;
        }
    }
    out[0] = unit;
}

int CharUnitCount(wchar_t unit)
{
    return (unit >= 0xD800 && unit <= 0xDFFF) ? 2 : 1;
}

int AdvanceChars(const wchar_t* text, int n)
{
    int passed = 0;
    for (int i = 0; i < n && text[passed]; ++i) {
        int step = CharUnitCount(text[passed]);
        if (step == 2 && text[passed + 1] == 0)
            step = 1;
        passed += step;
    }
    return passed;
}

bool ParseHexColour(const wchar_t* text, uint8_t& r, uint8_t& g, uint8_t& b)
{
    wchar_t digits[6];
    int count = 0;
    for (; *text && count < 6; ++text) {
        if (*text == L'x' || *text == L'X')
            count = 0;
        else
            digits[count++] = *text;
    }
    while (count < 6)
        digits[count++] = L'0';
    int values[6];
    for (int i = 0; i < 6; ++i) {
        wchar_t c = digits[i];
        if (c >= L'a' && c <= L'f')
            values[i] = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            values[i] = c - L'A' + 10;
        else
            values[i] = c - L'0'; // not validated
    }
    r = static_cast<uint8_t>(values[0] * 16 + values[1]);
    g = static_cast<uint8_t>(values[2] * 16 + values[3]);
    b = static_cast<uint8_t>(values[4] * 16 + values[5]);
    return true;
}

LUtf8Text::LUtf8Text(const wchar_t* source) : text(inlineBuffer)
{
    Convert(source ? source : L"", source ? static_cast<uint32_t>(std::wcslen(source)) : 0);
}

LUtf8Text::LUtf8Text(const LString& source) : text(inlineBuffer)
{
    Convert(source.Text(), source.length);
}

LUtf8Text::~LUtf8Text()
{
    LFree(heap);
}

void LUtf8Text::Convert(const wchar_t* source, uint32_t length)
{
    uint64_t n = length;
    uint32_t size = sizeof(inlineBuffer);
    if (6 * n > 511) {
        // Worst case first, then smaller blocks that fit most texts, then the inline buffer.
        for (uint64_t tried : {6 * n + 1, 2 * n + 1, n + 1}) {
            if (tried > 0x7FFFFFFF)
                continue;
            heap = static_cast<char*>(LMalloc(static_cast<size_t>(tried)));
            if (heap) {
                text = heap;
                size = static_cast<uint32_t>(tried);
                break;
            }
        }
    }
    FromWide(CP_UTF8, source, text, static_cast<int>(size));
}

LWideText::LWideText(const char* source) : text(inlineBuffer)
{
    Convert(source ? source : "");
}

LWideText::LWideText(const LByteString& source) : text(inlineBuffer)
{
    Convert(source.Text());
}

LWideText::~LWideText()
{
    LFree(heap);
}

void LWideText::Convert(const char* source)
{
    int size = MultiByteToWideChar(CP_UTF8, 0, source, -1, nullptr, 0);
    int capacity = 260;
    if (size > 260) {
        heap = static_cast<wchar_t*>(LMalloc(static_cast<size_t>(size) * sizeof(wchar_t)));
        if (heap) {
            text = heap;
            capacity = size;
        }
    }
    ToWide(CP_UTF8, source, text, capacity);
}
