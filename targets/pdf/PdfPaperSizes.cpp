#include "targets/pdf/PdfPaperSizes.h"

namespace {

// Index = id; the first and last rows close the table and are never returned.
const PdfPaperSize kPaperSizes[] = {
        {0, 0, 0, 0, "invalid", L"Invalid"},
        {1, 841, 1189, 1, "a0", L"A0"},
        {2, 594, 841, 1, "a1", L"A1"},
        {3, 420, 594, 1, "a2", L"A2"},
        {4, 297, 420, 1, "a3", L"A3"},
        {5, 210, 297, 1, "a4", L"A4"},
        {6, 148, 210, 1, "a5", L"A5"},
        {7, 105, 148, 1, "a6", L"A6"},
        {8, 75, 105, 1, "a7", L"A7"},
        {9, 1000, 1414, 2, "b0", L"B0"},
        {10, 707, 1000, 2, "b1", L"B1"},
        {11, 500, 707, 2, "b2", L"B2"},
        {12, 353, 500, 2, "b3", L"B3"},
        {13, 250, 353, 2, "b4", L"B4"},
        {14, 176, 250, 2, "b5", L"B5"},
        {15, 125, 176, 2, "b6", L"B6"},
        {16, 88, 125, 2, "b7", L"B7"},
        {17, 140, 216, 3, "usstatement", L"Statement"},
        {18, 216, 279, 3, "usletter", L"Letter"},
        {19, 216, 356, 3, "uslegal", L"Legal"},
        {20, 279, 432, 3, "usledger", L"Ledger"},
        {21, 279, 432, 3, "ustabloid", L"Tabloid"},
        {22, 127.54, 178.54, 4, "qibmanual", L"Manual"},
        {23, 56, 5000, 5, "thermal56", L"Thermal paper - 56mm"},
        {24, 57, 5000, 5, "thermal57", L"Thermal paper - 57mm"},
        {25, 58, 5000, 5, "thermal58", L"Thermal paper - 58mm"},
        {26, 80, 5000, 5, "thermal80", L"Thermal paper - 80mm"},
        {27, 0, 0, 0, "max", L"Max"},
};

} // namespace

const PdfPaperSize* FindPaperSize(int id)
{
    if (id < kPaperSizeFirst || id > kPaperSizeLast)
        return nullptr;
    return &kPaperSizes[id];
}

void GetPaperSizeMm(int id, double& widthMm, double& heightMm)
{
    const PdfPaperSize* entry = FindPaperSize(id);
    widthMm = entry ? entry->widthMm : 0.0;
    heightMm = entry ? entry->heightMm : 0.0;
}

void GetPaperSizePixels(int id, unsigned dpi, int& width, int& height)
{
    double widthMm = 0;
    double heightMm = 0;
    GetPaperSizeMm(id, widthMm, heightMm);
    if (widthMm == 0 || heightMm == 0)
        return;
    width = static_cast<int>(widthMm / 25.4 * dpi);
    height = static_cast<int>(heightMm / 25.4 * dpi);
}
