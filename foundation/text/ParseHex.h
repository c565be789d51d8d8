// Hexadecimal text to a 32-bit value: digits 0-9, a-f, A-F from the first character up to the first
// other character; no prefix or sign; overflow keeps the low 32 bits; no digit at the start gives 0.
#pragma once

#include <cstdint>

uint32_t ParseHexA(const char* text);
uint32_t ParseHexW(const wchar_t* text);
