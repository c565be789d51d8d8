// The plain-text reader (".txt" into text and line-break tokens), the plain-text writer and the small
// XML writer of paragraphs (".xml" output).
#pragma once

#include <cstddef>
#include <string>

class LTaskContext;
struct ConvertedDocument;

// The index of the first byte-order mark that starts the bytes (see the table in the source); 15 when
// none matches.
int FindByteOrderMark(const unsigned char* bytes, size_t size);

// Appends the file's lines to the document. True when the file could be opened (also when stopped
// part-way), false otherwise.
bool ReadPlainText(const wchar_t* path, ConvertedDocument& document, LTaskContext* task);

// Both write through a temporary file beside the output. True after a complete walk and write; false
// when stopped (nothing written) or when the file cannot be made or written (an existing file stays).
bool WritePlainText(const wchar_t* path, const ConvertedDocument& document, LTaskContext* task);
bool WriteContentXml(const wchar_t* path, const ConvertedDocument& document, LTaskContext* task);

// Appends count bytes of UTF-8 text with the five XML special characters as entities.
void EscapeXmlText(std::string& target, const char* text, size_t count);
