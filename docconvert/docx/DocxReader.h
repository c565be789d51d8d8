// The .docx reader: unpacks a WordprocessingML package into a temporary folder and reads its numbering,
// styles and main document parts into document tokens.
#pragma once

struct ConvertedDocument;
class LTaskContext;

// Reads the package into the document (its token list emptied first). outputExtension (with its dot;
// may be null) is the other side of the conversion. False when the package cannot be unpacked, a part
// cannot be loaded, the main document part is missing or the task asks to stop; the tokens appended so
// far stay. The temporary folder is always deleted.
bool ReadDocxDocument(const wchar_t* inputPath, ConvertedDocument& document, const wchar_t* outputExtension,
                      LTaskContext* task);
