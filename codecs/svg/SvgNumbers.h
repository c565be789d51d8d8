#pragma once
// The number readers shared by SVG path data, point lists and attribute values. Every reader stops at
// the terminating zero of its text and keeps at most 259 characters of one number; longer numbers are
// passed over to their end. Values that are not finite count as unreadable.
#include <cstdint>

// Space, comma, tab, line feed, carriage return.
inline bool IsSvgSeparator(wchar_t c)
{
    return c == L' ' || c == L',' || c == L'\t' || c == L'\n' || c == L'\r';
}
// "0123456789+-.eE".
inline bool IsSvgNumberChar(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.' || c == L'e' || c == L'E';
}
inline void SkipSvgSeparators(const wchar_t*& cursor)
{
    while (IsSvgSeparator(*cursor))
        ++cursor;
}

// One number with the separators around it. On failure the cursor stays on the character that could
// not start a number (past the separators before it); a sign or point alone fails, past itself.
bool ReadNumber(const wchar_t*& cursor, float& value);
// count numbers in a row; false at the first that cannot be read (those before it are kept).
bool ReadNumbers(const wchar_t*& cursor, int count, float* values);
// The numbers between the first "(" of text and the ")" after it, at most maxCount: each run of number
// characters is converted from its start (the run 10-5 gives 10). Returns the offset of ")" from text,
// or -1 without both parentheses or with more than maxCount numbers; count receives how many were read.
int ReadParenthesisedNumbers(const wchar_t* text, float* values, int maxCount, int& count);

// A length with its unit, at the given font size and resolution (dots per inch). Returns the characters
// consumed; success is set when a number was converted and no unknown unit followed it (the number is
// then still stored), percent when the unit was "%" (value times 0.01).
int ParseLength(const wchar_t* text, float& target, bool& success, bool& percent, float fontSize, int resolution = 96);
