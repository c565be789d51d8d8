#pragma once
// The page size codes of the PDF writer, the document converter and printing, mapped onto the paper table
// (PdfPaperSizes.h), and the translation between paper table entries and Windows paper codes (DMPAPER_*).
#include <cstdint>

// The code's paper in millimetres, exchanged for a landscape code; false, both 0, for codes 24, 25, 30 and
// above (and below 0).
bool GetPageSizeMillimetres(int code, double& widthMm, double& heightMm);
// The code's resolution (150 for codes 3 and 4, 600 for 5 and 6, 96 for 9 to 11 and 26 to 29, else 72)
// and its paper in pixels at that resolution; false, all three 0, for the codes without paper.
bool GetPageSizePixels(int code, int& dpi, int& width, int& height);
// The paper table entry of a Windows paper code (taken as a signed 16-bit value); 28, no entry, for the
// codes without one.
int PaperEntryFromWindowsPaperCode(int code);
// The Windows paper code of a paper table entry; 256 (DMPAPER_USER) for entries without one.
int16_t WindowsPaperCodeFromPaperEntry(int entry);
