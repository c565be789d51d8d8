#include "foundation/text/LStringWriter.h"

#include <cstring>
#include <cwchar>

#include "foundation/text/StringStorage.h"

namespace ss = string_storage;

LStringWriter::LStringWriter(LString& target) : string(&target)
{
    if (target.characters)
        target.characters[0] = 0;
    target.length = 0;
    target.Reserve(260);
}

void LStringWriter::PutChar(wchar_t unit)
{
    ss::WriterPut<wchar_t>(*string, unit);
}

void LStringWriter::PutChars(const wchar_t* units, uint32_t count)
{
    ss::WriterPutUnits<wchar_t>(*string, units, count);
}

void LStringWriter::PutText(const wchar_t* text)
{
    if (text)
        ss::WriterPutUnits<wchar_t>(*string, text, static_cast<uint32_t>(std::wcslen(text)));
}

LByteWriter::LByteWriter(LByteString& target) : string(&target)
{
    if (target.characters)
        target.characters[0] = 0;
    target.length = 0;
    target.Reserve(260);
}

void LByteWriter::PutByte(char byte)
{
    ss::WriterPut<char>(*string, byte);
}

void LByteWriter::PutBytes(const void* bytes, uint32_t count)
{
    ss::WriterPutUnits<char>(*string, static_cast<const char*>(bytes), count);
}

void LByteWriter::PutCString(const char* text)
{
    if (text)
        ss::WriterPutUnits<char>(*string, text, static_cast<uint32_t>(std::strlen(text)));
}
