#include "foundation/text/Base64.h"

#include "foundation/memory/LBuffer.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "foundation/text/LStringWriter.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint32_t kGroupsPerLine = 19; // 76 characters

// Encodes one group of 1 to 3 bytes into 4 characters; returns how many are kept (2, 3 or 4 for
// a short group without padding, 4 otherwise).
template <typename Unit>
uint32_t EncodeGroup(const uint8_t* in, uint32_t count, bool pad, Unit* out)
{
    uint32_t bits = (uint32_t)in[0] << 16;
    if (count > 1)
        bits |= (uint32_t)in[1] << 8;
    if (count > 2)
        bits |= in[2];
    out[0] = (Unit)kAlphabet[(bits >> 18) & 63];
    out[1] = (Unit)kAlphabet[(bits >> 12) & 63];
    out[2] = count > 1 ? (Unit)kAlphabet[(bits >> 6) & 63] : (Unit)'=';
    out[3] = count > 2 ? (Unit)kAlphabet[bits & 63] : (Unit)'=';
    return (count == 3 || pad) ? 4 : count + 1;
}

// Characters of the encoding of n bytes.
uint64_t EncodedLength(uint32_t n, bool pad, bool lineBreaks)
{
    uint64_t groups = n / 3;
    uint64_t length = groups * 4;
    if (n % 3)
        length += pad ? 4 : n % 3 + 1;
    if (lineBreaks)
        length += groups / kGroupsPerLine * 2;
    return length;
}

} // namespace

void EncodeBase64(LByteString& out, const void* data, uint32_t n, uint32_t flags)
{
    LByteWriter writer(out);
    if (data && n > 0) {
        bool pad = !(flags & kBase64NoPadding);
        bool lineBreaks = !(flags & kBase64NoLineBreaks);
        uint64_t length = EncodedLength(n, pad, lineBreaks);
        if (length < 0x7FFFFFFF)
            out.Reserve((uint32_t)length + 1); // when this fails the writer keeps what it can

        const uint8_t* in = (const uint8_t*)data;
        uint32_t fullGroups = n / 3;
        // A line at a time: 19 groups and their CR LF go to the writer in one piece.
        char line[kGroupsPerLine * 4 + 2];
        uint32_t used = 0;
        uint32_t groupsInLine = 0;
        for (uint32_t g = 0; g < fullGroups; ++g, in += 3) {
            used += EncodeGroup(in, 3, pad, line + used);
            if (++groupsInLine == kGroupsPerLine) {
                if (lineBreaks) {
                    line[used++] = '\r';
                    line[used++] = '\n';
                }
                writer.PutBytes(line, used);
                used = 0;
                groupsInLine = 0;
            }
        }
        if (n % 3)
            used += EncodeGroup(in, n % 3, pad, line + used);
        if (used)
            writer.PutBytes(line, used);
    }
    if (out.characters)
        out.characters[out.length] = 0;
}

void EncodeBase64W(LString& out, const void* data, uint32_t n)
{
    out.length = 0;
    if (out.characters)
        out.characters[0] = 0;
    if (!data)
        return;
    uint64_t length = EncodedLength(n, true, false);
    if (length >= 0x7FFFFFFF)
        return;
    uint32_t room = (uint32_t)length + 1;
    if (!out.Reserve(room < 260 ? 260 : room))
        return;

    const uint8_t* in = (const uint8_t*)data;
    wchar_t* p = out.characters;
    for (uint32_t g = 0; g < n / 3; ++g, in += 3, p += 4)
        EncodeGroup(in, 3, true, p);
    if (n % 3)
        p += EncodeGroup(in, n % 3, true, p);
    out.length = (uint32_t)(p - out.characters);
    *p = 0;
}

uint32_t Base64EncodedLength(uint32_t byteCount, uint32_t flags)
{
    uint32_t c = static_cast<uint32_t>(4ull * byteCount / 3);
    if (!(flags & kBase64NoPadding))
        c += byteCount % 3;
    if ((c % 76) % 4 != 0)
        c += 4 - (c % 76) % 4;
    if (!(flags & kBase64NoLineBreaks))
        c += 2 * (c / 76) + 2;
    return c;
}

int Base64CharValue(int character)
{
    if (character >= 'A' && character <= 'Z')
        return character - 'A';
    if (character >= 'a' && character <= 'z')
        return character - 'a' + 26;
    if (character >= '0' && character <= '9')
        return character - '0' + 52;
    if (character == '+')
        return 62;
    if (character == '/')
        return 63;
    return -1;
}

bool DecodeBase64Text(LBuffer& out, const wchar_t* text)
{
    out.Free();
    if (!text)
        return true;
    size_t length = 0;
    while (text[length] && text[length] != L'=')
        ++length;
    const uint64_t capacity = static_cast<uint64_t>(length) / 4 * 3 + 3;
    if (capacity >= 0xFFFFFFFFull || !out.Allocate(static_cast<uint32_t>(capacity)))
        return false;
    uint32_t written = 0;
    uint32_t bits = 0;
    int pending = 0;
    for (size_t i = 0; i < length; ++i) {
        const int value = Base64CharValue(text[i]);
        if (value < 0)
            continue;
        bits = bits << 6 | static_cast<uint32_t>(value);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            out.data[written++] = static_cast<uint8_t>(bits >> pending);
        }
    }
    out.size = written;
    return true;
}
