// Reader of comma-separated fields from a wide text.
#pragma once

#include "foundation/text/LString.h"

// Fields are read one at a time into `field`. A field that starts with a double quote runs to the
// closing quote, a doubled quote inside standing for one; any other field runs to the next comma
// and loses its trailing units 1..32. Units 1..32 after each comma are skipped. Reading at the end
// of the text empties the field and sets `atEnd`. The text must outlive the reader.
class LCsvFieldReader {
public:
    const wchar_t* cursor;
    LString field;
    bool atEnd = false;

    // Skip the leading units 1..32 and read the first field.
    explicit LCsvFieldReader(const LString& text);
    explicit LCsvFieldReader(const wchar_t* text);

    // Reads the next field; false (and atEnd) when the text had no more.
    bool ReadField();

private:
    void SkipBlanks();
};
