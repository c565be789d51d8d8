#pragma once
// Printing one page: the printer's document (a painting surface over the printer DC) and the sink that
// brackets a print job's page between StartPage and EndPage.
//
// The printer calls go through a small table so that tests can record them without a printer; the
// table does the real StartPage and EndPage until it is replaced.
#include "graphics/LPaintSurface.h"

#include <windows.h>

struct PrinterDcCalls {
    int (*startPage)(HDC dc);
    int (*endPage)(HDC dc);
};

// Replaces the printer calls; returns the table used before. Null restores the real calls.
PrinterDcCalls SetPrinterDcCallsForTesting(const PrinterDcCalls* calls);

class PrintDocument : public LPaintSurface {
public:
    explicit PrintDocument(HDC printerDc = nullptr) : m_dc(printerDc) {}
    // StartPage on the printer DC; its result.
    virtual int StartPage();
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc;
};

// Renders the project onto one printed page.
class ProjectPrintJob {
public:
    virtual ~ProjectPrintJob() = default;
    virtual void RenderPage(PrintDocument& document) = 0;
};

class PrintPageSink {
public:
    explicit PrintPageSink(ProjectPrintJob* job) : m_job(job) {}
    virtual ~PrintPageSink() = default;
    // The document's StartPage, the job's page, then EndPage on the document's DC; EndPage's result.
    virtual int PrintPage(PrintDocument& document);

private:
    ProjectPrintJob* m_job;
};
