#include "targets/pdf/PdfPageSizes.h"

#include "foundation/system/LocalTime.h"
#include "targets/pdf/PdfPaperSizes.h"

namespace {

constexpr int kNoEntry = 28;
constexpr int16_t kUserPaper = 256;

struct PageCode {
    int entry; // 0: no paper
    bool landscape;
};

// Index = page size code 0..29.
const PageCode kPageCodes[] = {
        {5, false},  {18, false}, {19, false}, {18, false}, {18, true},  {18, false}, {18, true}, {15, false},
        {22, false}, {5, false},  {18, false}, {19, false}, {5, true},   {18, true},  {19, true}, {8, false},
        {1, false},  {1, true},   {2, false},  {2, true},   {3, false},  {3, true},   {4, false}, {4, true},
        {0, false},  {0, false},  {23, false}, {24, false}, {25, false}, {26, false},
};

// Windows paper code and paper table entry, both ways.
const struct {
    int16_t windowsCode;
    int entry;
} kWindowsPapers[] = {
        {1, 18}, {3, 21}, {4, 20}, {5, 19}, {6, 17}, {8, 4}, {9, 5}, {11, 6}, {12, 13}, {13, 14}, {66, 3}, {70, 7},
};

} // namespace

bool GetPageSizeMillimetres(int code, double& widthMm, double& heightMm)
{
    widthMm = 0;
    heightMm = 0;
    if (code < 0 || code >= int(sizeof(kPageCodes) / sizeof(kPageCodes[0])) || kPageCodes[code].entry == 0)
        return false;
    GetPaperSizeMm(kPageCodes[code].entry, widthMm, heightMm);
    if (kPageCodes[code].landscape) {
        const double swap = widthMm;
        widthMm = heightMm;
        heightMm = swap;
    }
    return true;
}

bool GetPageSizePixels(int code, int& dpi, int& width, int& height)
{
    dpi = 0;
    width = 0;
    height = 0;
    if (code >= 30 || code == 24 || code == 25 || code < 0)
        return false;
    if (code == 3 || code == 4)
        dpi = 150;
    else if (code == 5 || code == 6)
        dpi = 600;
    else if ((code >= 9 && code <= 11) || code >= 26)
        dpi = 96;
    else
        dpi = 72;
    double widthMm = 0;
    double heightMm = 0;
    const bool found = GetPageSizeMillimetres(code, widthMm, heightMm);
    width = MillimetresToPixels(dpi, widthMm);
    height = MillimetresToPixels(dpi, heightMm);
    return found;
}

int PaperEntryFromWindowsPaperCode(int code)
{
    const int16_t windowsCode = static_cast<int16_t>(code);
    for (const auto& paper : kWindowsPapers)
        if (paper.windowsCode == windowsCode)
            return paper.entry;
    return kNoEntry;
}

int16_t WindowsPaperCodeFromPaperEntry(int entry)
{
    for (const auto& paper : kWindowsPapers)
        if (paper.entry == entry)
            return paper.windowsCode;
    return kUserPaper;
}
