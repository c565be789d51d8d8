// Word 97-2003 binary documents (.doc) written from the token model, starting from the built-in empty
// document: the text as one piece, character and paragraph properties in formatted-disk pages, one
// section with the page margins and the font table. Tables are flattened into their text, list
// numbers are written as text, and headers, footers and hyperlink targets are left out.
#pragma once

class LTaskContext;
struct ConvertedDocument;

// True when the file was saved. An empty text, a stop request or a failed save give false and leave an
// existing output file as it was.
bool WriteWordDocument(const wchar_t* path, const ConvertedDocument& document, LTaskContext* task);
