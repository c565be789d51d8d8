// The fixed tables of the built-in simple-font encodings: per code, the glyph name (null: none) and the
// Unicode value (0: none). Symbol has no Unicode table: its codes stand for themselves.
#pragma once

#include <cstdint>

extern const char* const kPdfWinAnsiNames[256];
extern const uint16_t kPdfWinAnsiUnicode[256];
extern const char* const kPdfMacRomanNames[256];
extern const uint16_t kPdfMacRomanUnicode[256];
extern const char* const kPdfMacExpertNames[256];
extern const uint16_t kPdfMacExpertUnicode[256];
extern const char* const kPdfStandardNames[256];
extern const uint16_t kPdfStandardUnicode[256];
extern const char* const kPdfPdfDocNames[256];
extern const uint16_t kPdfPdfDocUnicode[256];
extern const char* const kPdfSymbolNames[256];
extern const char* const kPdfZapfDingbatsNames[256];
extern const uint16_t kPdfZapfDingbatsUnicode[256];
