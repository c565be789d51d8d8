// Word 97-2003 binary documents (.doc): the main text through the piece table, paragraph and character
// properties from styles and formatted-disk pages, tables, lists, hyperlink fields and inline pictures,
// as the model's tokens. Footnotes, comments, headers, footers and text boxes are not carried over.
#pragma once

class LTaskContext;
struct ConvertedDocument;

// Replaces the document's tokens with those of the file. On false, error (260 characters) holds
// "File is in use by other applications", "File is not a valid .doc file" or "Unsupported Word
// Version", or stays empty for a document without text. A stop request ends the walk with true; the
// tokens produced so far stay.
bool ReadWordDocument(wchar_t* error, const wchar_t* path, ConvertedDocument& document, LTaskContext* task);
