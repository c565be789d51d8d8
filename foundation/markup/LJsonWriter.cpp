#include "foundation/markup/LJsonWriter.h"

#include "foundation/text/LFormat.h"

LJsonWriter::LJsonWriter(LByteString& output) : writer(output)
{
    Terminate();
}

void LJsonWriter::Terminate()
{
    LByteString& s = *writer.string;
    if (s.characters)
        s.characters[s.length] = 0;
}

void LJsonWriter::PutQuoted(const wchar_t* text)
{
    writer.PutByte('"');
    FormatUtf8(escaped, L"%J", text);
    writer.PutBytes(escaped.characters, escaped.length);
    writer.PutByte('"');
}

void LJsonWriter::PutCommaAndName(const wchar_t* name)
{
    if (needsComma)
        writer.PutByte(',');
    if (name) {
        PutQuoted(name);
        writer.PutByte(':');
    }
}

void LJsonWriter::BeginObject(const wchar_t* name)
{
    PutCommaAndName(name);
    writer.PutByte('{');
    needsComma = false;
    Terminate();
}

void LJsonWriter::BeginArray(const wchar_t* name)
{
    PutCommaAndName(name);
    writer.PutByte('[');
    needsComma = false;
    Terminate();
}

void LJsonWriter::WriteString(const wchar_t* name, const wchar_t* text)
{
    PutCommaAndName(name);
    PutQuoted(text ? text : L"");
    needsComma = true;
    Terminate();
}

void LJsonWriter::WriteBool(const wchar_t* name, bool value)
{
    PutCommaAndName(name);
    writer.PutCString(value ? "true" : "false");
    needsComma = true;
    Terminate();
}

void LJsonWriter::WriteInt(const wchar_t* name, int64_t value)
{
    PutCommaAndName(name);
    char digits[24];
    int n = 0;
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        writer.PutByte('-');
    while (n)
        writer.PutByte(digits[--n]);
    needsComma = true;
    Terminate();
}

void LJsonWriter::EndObject()
{
    writer.PutByte('}');
    needsComma = true;
    Terminate();
}

void LJsonWriter::EndArray()
{
    writer.PutByte(']');
    needsComma = true;
    Terminate();
}
