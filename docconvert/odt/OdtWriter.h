// The .odt writer: builds an OpenDocument text package from a document's tokens in a temporary folder
// and packs it over the output path, "mimetype" first and stored.
#pragma once

#include <string>

struct ConvertedDocument;
class LTaskContext;

// True when the package was written and moved to outputPath. A failure or a stop request leaves an
// existing file at outputPath as it was; the temporary folder is always deleted.
bool WriteOdtDocument(const wchar_t* outputPath, const ConvertedDocument& document, LTaskContext* task);

// Appends the text as XML character data (UTF-8): markup characters as entities, 11 and 12 as a line
// feed, 131 as a bullet, 132 as a trade mark sign, 28 and 29 as a double quote, 19 and 150 as "-", and
// the other characters XML forbids dropped; every other character is kept.
void EscapeOdtText(std::string& out, const wchar_t* text, size_t count);
