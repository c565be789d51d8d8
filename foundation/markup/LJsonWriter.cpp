#include "foundation/markup/LJsonWriter.h"

#include "foundation/text/LFormat.h"

LJsonWriter::LJsonWriter(LByteString& output) : m_writer(output)
{
    Terminate();
}

void LJsonWriter::Terminate()
{
    LByteString& s = *m_writer.string;
    if (s.characters)
        s.characters[s.length] = 0;
}

void LJsonWriter::PutQuoted(const wchar_t* text)
{
    m_writer.PutByte('"');
    FormatUtf8(m_escaped, L"%J", text);
    m_writer.PutBytes(m_escaped.characters, m_escaped.length);
    m_writer.PutByte('"');
}

void LJsonWriter::PutCommaAndName(const wchar_t* name)
{
    if (m_needsComma)
        m_writer.PutByte(',');
    if (name) {
        PutQuoted(name);
        m_writer.PutByte(':');
    }
}

void LJsonWriter::BeginObject(const wchar_t* name)
{
    PutCommaAndName(name);
    m_writer.PutByte('{');
    m_needsComma = false;
    Terminate();
}

void LJsonWriter::BeginArray(const wchar_t* name)
{
    PutCommaAndName(name);
    m_writer.PutByte('[');
    m_needsComma = false;
    Terminate();
}

void LJsonWriter::WriteString(const wchar_t* name, const wchar_t* text)
{
    PutCommaAndName(name);
    PutQuoted(text ? text : L"");
    m_needsComma = true;
    Terminate();
}

void LJsonWriter::WriteBool(const wchar_t* name, bool value)
{
    PutCommaAndName(name);
    m_writer.PutCString(value ? "true" : "false");
    m_needsComma = true;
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
        m_writer.PutByte('-');
    while (n)
        m_writer.PutByte(digits[--n]);
    m_needsComma = true;
    Terminate();
}

void LJsonWriter::EndObject()
{
    m_writer.PutByte('}');
    m_needsComma = true;
    Terminate();
}

void LJsonWriter::EndArray()
{
    m_writer.PutByte(']');
    m_needsComma = true;
    Terminate();
}
