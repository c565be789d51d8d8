// A print document's run: StartDocW, the sink's pages over a GDI+ context, EndDoc.
#include "graphics/PrintPages.h"

bool PrintDocument::Run(HDC dc, PrintPageSink& sink, DWORD& error)
{
    const PrinterDcCalls& calls = CurrentPrinterDcCalls();
    error = 0;
    m_dc = dc;
    DOCINFOW info = {};
    info.cbSize = sizeof(info);
    info.lpszDocName = L"Quorvel Graphic Design Software Printing";
    info.fwType = DI_ROPS_READ_DESTINATION;
    const int started = calls.startDoc(dc, &info);
    if (started <= 0) {
        error = GetLastError();
        calls.deleteDc(dc);
        m_dc = nullptr;
        return started == SP_USERABORT || started == SP_APPABORT;
    }
    width = GetDeviceCaps(dc, HORZRES);
    height = GetDeviceCaps(dc, VERTRES);
    const RECT page = {0, 0, width, height};
    m_graphics.AttachDC(dc, page);
    m_graphics.AttachGdip();
    sink.PrintPages(*this);
    m_graphics.ReleaseGdip();
    m_graphics.dc = nullptr;
    calls.endDoc(dc);
    calls.deleteDc(dc);
    m_dc = nullptr;
    return true;
}
