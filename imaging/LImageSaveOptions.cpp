#include "imaging/LImageSaveOptions.h"

void LImageSaveOptions::SetDefaults()
{
    icoImageSet = 273;
    jpegQuality = 100;
    jpeg2000Mode = 1;
    jpeg2000Quality = 90;
    pdfValue1 = 0;
    pdfValue2 = 0;
    pdfValue3 = 0.0;
    pdfValue4 = 72.0;
    pdfValue5 = 72.0;
    pdfValue6 = 1;
    pdfValue7 = 1;
    pdfValue8 = 0;
    pdfValue9 = 100;
    bmpPixelFormat = 1;
    bmpColour = 0xFFFFFFFFu;
    pngPaletteSize = 0;
    pngKeepTransparency = 1;
    pngBackground = 0xFFFFFFFFu;
    rasterFlag = 1;
    rasterPaletteSize = 0;
    rasterKeepTransparency = 1;
    rasterColour = 0xFFFFFFFFu;
    pnmFormat = 5;
    pnmThreshold = 32;
    pgfMode = 0;
    pgfCompressionRate = 1;
    heifMode = 0;
    heifQuality = 90;
}
