#pragma once
// Printing one page: the printer's document (a painting surface over the printer DC) and the sink that
// brackets a print job's page between StartPage and EndPage.
//
// The printer calls go through a small table so that tests can record them without a printer; the
// table does the real StartPage and EndPage until it is replaced.
#include "graphics/LGraphics.h"
#include "graphics/LPaintSurface.h"

#include <windows.h>

struct PrintSettings;

// Null entries of a replacement table stand for the real calls.
struct PrinterDcCalls {
    int (*startPage)(HDC dc);
    int (*endPage)(HDC dc);
    int (*startDoc)(HDC dc, const DOCINFOW* info) = nullptr;
    int (*endDoc)(HDC dc) = nullptr;
    BOOL (*deleteDc)(HDC dc) = nullptr;
};

// Replaces the printer calls; returns the table used before. Null restores the real calls.
PrinterDcCalls SetPrinterDcCallsForTesting(const PrinterDcCalls* calls);
// The table in use, every entry set.
const PrinterDcCalls& CurrentPrinterDcCalls();

class PrintPageSink;

class PrintDocument : public LPaintSurface {
public:
    explicit PrintDocument(HDC printerDc = nullptr) : m_dc(printerDc) {}
    // StartPage on the printer DC; its result.
    virtual int StartPage();
    HDC Dc() const { return m_dc; }
    // The drawing context over the printer DC (GDI+ attached) while the document runs.
    LGraphics& Graphics() { return m_graphics; }

    // Prints the sink's pages as the document "Quorvel Graphic Design Software Printing" and deletes the
    // DC. When StartDocW fails, error is the system's last error and the result is true only for a
    // user or application abort of the spooler; otherwise error is 0 and the result true.
    bool Run(HDC dc, PrintPageSink& sink, DWORD& error);

private:
    HDC m_dc;
    LGraphics m_graphics;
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
    // Every page of the job: the one page.
    virtual void PrintPages(PrintDocument& document) { PrintPage(document); }
    // Asked after the printer is chosen: true to go on.
    virtual bool Prepare(HWND, PrintSettings&) { return true; }

private:
    ProjectPrintJob* m_job;
};
