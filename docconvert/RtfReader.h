// The RTF reader: a table-driven reader that turns a Rich Text Format file into document tokens.
// Control words are looked up in the table of the current destination; a stack of saved states keeps
// properties and destinations local to their group. Fonts, colours, character formatting, alignment,
// indentation and spacing, style sheets, simple tables with cell shading, lists, page breaks, Unicode
// escapes and code-page bytes (double-byte code pages included) become tokens; pictures, fields'
// instructions, information groups, headers and footers add none.
#pragma once

#include <cstddef>

class LTaskContext;
struct ConvertedDocument;

// Replaces the document's tokens by the file's. True when the file was read to its end (or to a stop
// request); false when it cannot be opened or read whole, ends inside a control word (a backslash as its
// last byte) or nests groups deeper than kMaxRtfGroupDepth (text/styled/Rtf.h). The output extension (".odt", ".html", ...) decides one rule of
// paragraph ends: for ".odt" and ".html" every second paragraph end in a row adds a line break.
bool ReadRtfDocument(ConvertedDocument& document, const wchar_t* path, const wchar_t* outputExtension,
                     LTaskContext* task);
// The same over bytes in memory (the whole text; zero bytes inside are data).
bool ReadRtfBytes(ConvertedDocument& document, const char* bytes, size_t size, const wchar_t* outputExtension,
                  LTaskContext* task);
