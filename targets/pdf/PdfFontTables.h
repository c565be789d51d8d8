#pragma once
// What the PDF writer asks the system about faces: a face's TrueType tables through GDI, its glyph ids,
// the fallback face for characters it lacks, and the widths of text in such a face.
#include <windows.h>

#include <cstddef>
#include <cstdint>

class TrueTypeFont;
struct LFontDesc;

// A GDI font of the description: height -(size x 3) rounded (sizes are page units), the style's weight,
// italic and underline. Null when it cannot be made. The caller deletes it.
HFONT CreatePdfFont(const LFontDesc& desc);
// The face's tables read into a new font: name, OS/2, head, hhea, maxp, cmap, glyf, post, hmtx and loca
// must read (and agree), cvt, fpgm and prep may fail. Null for a face that cannot be read, or whose OS/2
// fsType bars embedding (bit 1, restricted licence).
TrueTypeFont* ReadFontTables(HFONT font);
// Glyph ids of the text in the font, 0xFFFF for characters without a glyph; false when GDI fails.
bool GetGlyphIndices(HFONT font, const wchar_t* text, size_t length, uint16_t* out);
// The first fallback face that has a glyph for every character of the text other than CR and LF (created
// at height size x 3 + 0.5, normal weight); false with "MS Shell Dlg 2" when none has.
bool FindFallbackFont(const wchar_t* text, size_t length, double size, wchar_t* face);
// The text's width in the face at size: the cell advances of its glyph outlines at three times the size,
// divided by 3.
double OutlineTextWidth(const wchar_t* face, double size, const wchar_t* text, size_t length);
// Tests: the fallback faces tried (null restores the standard list of 17).
void SetFallbackFaces(const wchar_t* const* faces, size_t count);
