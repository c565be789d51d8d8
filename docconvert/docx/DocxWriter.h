// The .docx writer: builds a WordprocessingML package from a document's tokens in a temporary folder
// and packs it over the output path.
#pragma once

#include <string>

struct ConvertedDocument;
class LTaskContext;

// True when the package was written and moved to outputPath. A failure or a stop request leaves an
// existing file at outputPath as it was; the temporary folder is always deleted.
bool WriteDocxDocument(const wchar_t* outputPath, const ConvertedDocument& document, LTaskContext* task);

// Appends the text as XML character data (UTF-8): markup characters as entities, the characters 1
// and 2 as a space, 11 and 12 as a line feed, 131 as a bullet, and the other characters XML forbids
// dropped.
void EscapeDocxText(std::string& out, const wchar_t* text, size_t count);

// The content of the numbering part for the document's list items (empty without any): an abstract
// numbering and a numbering instance for each list item, numbered from 1 in token order.
void WriteDocxNumbering(const ConvertedDocument& document, std::string& out);
