#include "graphics/PrintPages.h"

namespace {

int RealStartPage(HDC dc)
{
    return ::StartPage(dc);
}

int RealEndPage(HDC dc)
{
    return ::EndPage(dc);
}

PrinterDcCalls g_printerCalls = {RealStartPage, RealEndPage};

} // namespace

PrinterDcCalls SetPrinterDcCallsForTesting(const PrinterDcCalls* calls)
{
    const PrinterDcCalls old = g_printerCalls;
    g_printerCalls = calls ? *calls : PrinterDcCalls{RealStartPage, RealEndPage};
    return old;
}

int PrintDocument::StartPage()
{
    return g_printerCalls.startPage(m_dc);
}

int PrintPageSink::PrintPage(PrintDocument& document)
{
    document.StartPage();
    if (m_job)
        m_job->RenderPage(document);
    return g_printerCalls.endPage(document.Dc());
}
