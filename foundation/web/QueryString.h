// Decoding of query strings (name=value pairs joined by "&", as in URLs and form bodies).
#pragma once

#include <cstdint>

class LByteWriter;
class LStringMap;
class LStringWriter;

// Decode the name of a pair (up to "=", "&" or the end) or its value (up to "&" or the end):
// "+" becomes a blank and "%XY" one unit of value 0..255 (a first unit that is no hexadecimal digit
// counts 0, a second adds nothing); a decoded 0 is dropped. An escape cut off by the end stops the
// decoding. The stopping unit is not consumed; the result is the number of units consumed.
// The output is terminated after the run. The wide forms write each decoded byte as one unit.
uint32_t DecodeQueryNameA(LByteWriter& out, const char* text);
uint32_t DecodeQueryNameW(LStringWriter& out, const wchar_t* text);
uint32_t DecodeQueryValueA(LByteWriter& out, const char* text);
uint32_t DecodeQueryValueW(LStringWriter& out, const wchar_t* text);

// Adds every pair of a query text to the map, in the order of the text; a repeated name gives
// one entry per pair and a pair with an empty name is ignored. The narrow form reads names and
// values as UTF-8.
void ParseQueryToMapA(LStringMap& map, const char* text);
void ParseQueryToMapW(LStringMap& map, const wchar_t* text);
