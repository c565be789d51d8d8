#pragma once
// The PDF writer's paper table: ISO A and B sizes, North American sizes, the product's manual size and
// thermal rolls, numbered 1 to 26, each with its size in millimetres.
#include <cstdint>

struct PdfPaperSize {
    int id;
    double widthMm;
    double heightMm;
    int group; // 1 ISO A, 2 ISO B, 3 North American, 4 the manual, 5 thermal rolls
    const char* key;
    const wchar_t* name;
};

enum : int { kPaperA4 = 5, kPaperSizeFirst = 1, kPaperSizeLast = 26 };

// The entry of ids 1 to 26; null for any other id.
const PdfPaperSize* FindPaperSize(int id);
// The entry's millimetres; both 0 for an id outside the table.
void GetPaperSizeMm(int id, double& widthMm, double& heightMm);
// The entry's size at dpi dots per inch, each side truncated; both outputs stay unchanged for an id
// outside the table.
void GetPaperSizePixels(int id, unsigned dpi, int& width, int& height);
