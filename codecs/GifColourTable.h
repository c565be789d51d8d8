// GIF files without a global colour table. An image of such a file that has no local colour table
// either brings Wine's GIF decoder down inside GDI+ (the process dies). The GIF rules leave a decoder
// free to use a table of its own then, black and white first: the file is handed to GDI+ with one.
#pragma once

#include <objidl.h>

#include <cstdint>

// The entries of the default table put in (red, green, blue each): black, white, then a grey ramp.
constexpr uint32_t kGifDefaultTableEntries = 256;

// When the stream holds a GIF ("GIF87a" or "GIF89a") whose logical screen has no global colour table,
// a new memory stream (one reference, the caller's) of the same file with the default global table
// inserted; null otherwise (the stream is then to be used as it is) or when memory runs out. The
// stream's position is put back to its start either way.
IStream* MakeGifWithDefaultColourTable(IStream* stream);
