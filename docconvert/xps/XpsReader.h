// The XPS reader: recovers the running text of an XPS document package. The package is
// unpacked into a temporary folder, the fixed document's pages are read in order, and each page's Glyphs
// elements are ordered by position and become a font, a size, line breaks from the vertical gaps, and
// their text; every page ends with a page break. Embedded fonts, plain or obfuscated, are opened only to
// learn their family name.
#pragma once

#include <cstddef>
#include <cstdint>

class LTaskContext;
struct ConvertedDocument;

// Replaces the document's tokens by the package's text. False when the package cannot be unpacked, has no
// readable fixed document, or a page cannot be read; the temporary folder is removed on every path.
bool ReadXpsDocument(const wchar_t* path, ConvertedDocument& document, LTaskContext* task);

// The de-obfuscation key of an obfuscated font from its file title: 32 hexadecimal digits (either case,
// "-" allowed between bytes), read as 16 bytes. False when the title is not such a name.
bool XpsFontKeyFromName(const wchar_t* title, uint8_t key[16]);
// Undoes the obfuscation of the first 32 bytes in place; false (data untouched) for fewer than 32 bytes.
bool DeobfuscateXpsFont(uint8_t* data, size_t size, const uint8_t key[16]);
// "m11,m12,m21,m22,dx,dy" into six numbers; false for fewer than six.
bool ParseRenderTransform(const wchar_t* text, double matrix[6]);
