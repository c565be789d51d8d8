// The .odt reader: unpacks an OpenDocument text package into a temporary folder and reads its styles
// and content parts into document tokens.
#pragma once

struct ConvertedDocument;
class LTaskContext;

// Reads the package into the document (its token list emptied first). outputExtension (with its dot;
// may be null) is the other side of the conversion: line heights are divided by 100 for ".pdf" and
// ".rtf", and tables are preceded by a paragraph end for ".rtf" and ".doc". False when the package
// cannot be unpacked or a part cannot be loaded; a stop request ends a part early. The temporary folder
// is always deleted.
bool ReadOdtDocument(const wchar_t* inputPath, ConvertedDocument& document, const wchar_t* outputExtension,
                     LTaskContext* task);
