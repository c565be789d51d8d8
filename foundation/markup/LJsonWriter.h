// LJsonWriter: appends compact JSON text in UTF-8 to a byte string, with no blanks or line breaks.
// Names and texts are wide; they are converted to UTF-8 and escaped as the content of JSON strings.
#pragma once

#include <cstdint>

#include "foundation/text/LByteString.h"
#include "foundation/text/LStringWriter.h"

class LJsonWriter {
public:
    // Attaches to output and empties it.
    explicit LJsonWriter(LByteString& output);

    // Each call writes a comma first when a value came before it in the same container; a name (may be
    // null inside arrays) is written as "name": before the value.
    void BeginObject(const wchar_t* name);
    void BeginArray(const wchar_t* name);
    void WriteString(const wchar_t* name, const wchar_t* text);
    void WriteBool(const wchar_t* name, bool value);
    void WriteInt(const wchar_t* name, int64_t value);
    void EndObject();
    void EndArray();

private:
    void PutCommaAndName(const wchar_t* name);
    void PutQuoted(const wchar_t* text);
    void Terminate();

    LByteWriter m_writer;
    LByteString m_escaped; // scratch for one converted, escaped text
    bool m_needsComma = false;
};
