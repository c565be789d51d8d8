#pragma once
// GDI+ fonts made from a face, size, style and unit once for the program and shared: a caller gets its
// own clone of the shared font, which costs an allocation, where making the font looks its family up
// among the installed fonts and selects fonts into a DC (many server round trips under Wine).
// The shared fonts belong to the GDI+ session: ReleaseSharedGdipFonts runs before GdiplusShutdown.
#include "graphics/GdipForward.h"

#include <cstdint>

// A new font (the caller deletes it with GdipDeleteFont) of the face, size, style bits (0 to 7) and
// GDI+ unit, cloned from the shared one; null with the status when the font cannot be made.
Gdiplus::GpFont* CloneSharedGdipFont(const wchar_t* face, float size, int32_t style, int32_t unit, int* status);
// Deletes the shared fonts; later calls make them again.
void ReleaseSharedGdipFonts();
