#include "document/drawing/PdfTargetMaker.h"

namespace {

PdfTargetMaker g_pdfMaker;

} // namespace

PdfTargetMaker InstallPdfTargetMaker(const PdfTargetMaker& maker)
{
    PdfTargetMaker old = g_pdfMaker;
    g_pdfMaker = maker;
    return old;
}

DrawTarget* CreatePdfTarget(int32_t width, int32_t height, int32_t dpi, const wchar_t* folder)
{
    return g_pdfMaker.create ? g_pdfMaker.create(width, height, dpi, folder) : nullptr;
}
