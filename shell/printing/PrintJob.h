// Printing one job: the Print dialog preset from a print-settings record, the printer device context
// made from the user's choice, the page geometry read back in millimetres, and the document run.
// Printer and dialog errors end in the message "Printing Error" with the system's text; cancelling
// the dialog or the spooler ends the job silently.
#pragma once

#include "graphics/PrintPages.h"
#include "graphics/PrintSettings.h"

#include <windows.h>
#include <commdlg.h>
#include <winspool.h>

// Prints one page that the renderer draws: A4, one copy, pages 1 to 65535, the orientation given.
bool PrintImage(ProjectPrintJob& renderer, HWND owner, bool landscape);
// The Print dialog, then the document; true when the document was printed.
bool RunPrintJob(PrintSettings& settings, HWND owner, PrintPageSink& sink);
// The default printer's DEVMODE preset from the settings, the dialog, then the printer device context
// in dialog.hDC and the page geometry in the settings. False when cancelled or failed (reported).
bool ChoosePrinter(HWND owner, PRINTDLGW& dialog, PrintSettings& settings);
// Writes the settings' orientation, paper, colour and copies into a DEVMODE with their field bits.
void PresetPrintDevMode(DEVMODEW& mode, const PrintSettings& settings);
// "Printing Error" with the system's text for the code; nothing when the system has no text.
void ReportPrintingError(HWND owner, DWORD code);

// The spooler and dialog calls a job makes, replaceable by tests; null entries stand for the real ones.
struct PrintSpoolerCalls {
    BOOL(WINAPI* printDialog)(PRINTDLGW* dialog) = nullptr;
    DWORD(WINAPI* dialogError)() = nullptr;
    BOOL(WINAPI* openPrinter)(wchar_t* name, HANDLE* printer, PRINTER_DEFAULTSW* defaults) = nullptr;
};
// Returns the table used before.
PrintSpoolerCalls SetPrintSpoolerCallsForTesting(const PrintSpoolerCalls* calls);
// Shows the error messages of printing; null restores the message dialog.
using PrintErrorFunction = void (*)(HWND owner, const wchar_t* text, const wchar_t* caption);
PrintErrorFunction SetPrintErrorFunctionForTesting(PrintErrorFunction function);
