// The RTF writer: paragraphs, line breaks, character formatting, colours, fonts and sizes, alignment,
// space after paragraphs, headers and footers, page and section breaks, simple tables with equal cells,
// multi-level lists with a list table, and pictures as PNG or JPEG blips in hexadecimal. The body is built in memory
// (spilled to a scratch file past 8 MiB) and the header, which depends on every font and colour used,
// is written in front of it at the end.
#pragma once

#include <cstdint>
#include <string>

class LImage;
class LTaskContext;
struct ConvertedDocument;

// Writes the document through a temporary file beside the output that is moved over it when whole.
// 0 written, 1 stopped by the task context, 2 a write failed (an existing output stays as it was).
// Pictures go out as PNG or JPEG blips, or with wordPadCompatibility as bitmaps inside Windows metafiles
// (scaled down to at most 2^25 pixels); a picture that cannot be decoded is left out.
int WriteRtfDocument(const wchar_t* path, const ConvertedDocument& document, LTaskContext* task,
                     bool wordPadCompatibility);

// The RTF form of a text: the typographic characters as their control words, "\", "{" and "}" escaped,
// every other character at or above 128 as "\u<signed 16-bit unit>;".
std::string EscapeRtfText(const wchar_t* text, size_t count);
// The same appended to out.
void AppendRtfText(std::string& out, const wchar_t* text, size_t count);

// The \leveltext and \levelnumbers bodies of a number template at a level ("%1.%2." at level 1 gives
// \'04\'00.\'01. and \'01\'03).
void BuildRtfLevelText(const wchar_t* levelTemplate, int32_t level, std::string& levelText, std::string& levelNumbers);

// The hexadecimal text of a Windows metafile that draws the image as a device-independent bitmap
// (lower-case digits, CR LF after every 78); false when the image cannot be encoded as a bitmap.
bool BuildWmfHex(LImage& image, std::string& out);
