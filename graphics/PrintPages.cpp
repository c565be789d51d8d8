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

int RealStartDoc(HDC dc, const DOCINFOW* info)
{
    return ::StartDocW(dc, info);
}

int RealEndDoc(HDC dc)
{
    return ::EndDoc(dc);
}

BOOL RealDeleteDc(HDC dc)
{
    return ::DeleteDC(dc);
}

const PrinterDcCalls kRealCalls = {RealStartPage, RealEndPage, RealStartDoc, RealEndDoc, RealDeleteDc};
PrinterDcCalls g_printerCalls = kRealCalls;

} // namespace

PrinterDcCalls SetPrinterDcCallsForTesting(const PrinterDcCalls* calls)
{
    const PrinterDcCalls old = g_printerCalls;
    g_printerCalls = kRealCalls;
    if (calls) {
        g_printerCalls.startPage = calls->startPage ? calls->startPage : RealStartPage;
        g_printerCalls.endPage = calls->endPage ? calls->endPage : RealEndPage;
        g_printerCalls.startDoc = calls->startDoc ? calls->startDoc : RealStartDoc;
        g_printerCalls.endDoc = calls->endDoc ? calls->endDoc : RealEndDoc;
        g_printerCalls.deleteDc = calls->deleteDc ? calls->deleteDc : RealDeleteDc;
    }
    return old;
}

const PrinterDcCalls& CurrentPrinterDcCalls()
{
    return g_printerCalls;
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
