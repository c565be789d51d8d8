#include "shell/printing/PrintJob.h"

#include "foundation/text/TextHelpers.h"
#include "targets/pdf/PdfPageSizes.h"
#include "ui/dialogs/MessageDialogs.h"

#include <cmath>

namespace {

DWORD WINAPI RealDialogError()
{
    return CommDlgExtendedError();
}

const PrintSpoolerCalls kRealSpooler = {PrintDlgW, RealDialogError, OpenPrinterW};
PrintSpoolerCalls g_spooler = kRealSpooler;

void ShowPrintError(HWND owner, const wchar_t* text, const wchar_t* caption)
{
    ShowErrorMessage(owner, text, caption);
}

PrintErrorFunction g_showError = ShowPrintError;

// Tenths of a millimetre, rounded half away from zero, as a DEVMODE paper length or width.
short Tenths(float millimetres)
{
    return static_cast<short>(std::lround(millimetres * 10.0f));
}

float Millimetres(HDC dc, int units, int dotsIndex)
{
    const int dots = GetDeviceCaps(dc, dotsIndex);
    return dots > 0 ? static_cast<float>(units) / static_cast<float>(dots) * 25.4f : 0.0f;
}

void FreeDialogBlocks(PRINTDLGW& dialog)
{
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
    dialog.hDevMode = nullptr;
    dialog.hDevNames = nullptr;
}

// Opens the printer to check that it exists, then makes its device context; false with the system's
// error code when either fails.
bool MakePrinterDc(PRINTDLGW& dialog, PrintSettings& settings, DEVMODEW* mode, DWORD& error)
{
    PRINTER_DEFAULTSW defaults = {nullptr, mode, MAXIMUM_ALLOWED};
    HANDLE printer = nullptr;
    if (!g_spooler.openPrinter(settings.printerName, &printer, &defaults)) {
        error = GetLastError();
        return false;
    }
    ClosePrinter(printer);
    HDC dc = CreateDCW(L"WINSPOOL", settings.printerName, nullptr, mode);
    if (!dc) {
        error = GetLastError();
        return false;
    }
    if (dialog.hDC)
        DeleteDC(dialog.hDC);
    dialog.hDC = dc;
    settings.printableWidth = Millimetres(dc, GetDeviceCaps(dc, HORZRES), LOGPIXELSX);
    settings.printableHeight = Millimetres(dc, GetDeviceCaps(dc, VERTRES), LOGPIXELSY);
    settings.paperWidth = Millimetres(dc, GetDeviceCaps(dc, PHYSICALWIDTH), LOGPIXELSX);
    settings.paperHeight = Millimetres(dc, GetDeviceCaps(dc, PHYSICALHEIGHT), LOGPIXELSY);
    settings.offsetX = Millimetres(dc, GetDeviceCaps(dc, PHYSICALOFFSETX), LOGPIXELSX);
    settings.offsetY = Millimetres(dc, GetDeviceCaps(dc, PHYSICALOFFSETY), LOGPIXELSY);
    settings.printableKnown = true;
    settings.paperKnown = true;
    return true;
}

} // namespace

PrintSpoolerCalls SetPrintSpoolerCallsForTesting(const PrintSpoolerCalls* calls)
{
    const PrintSpoolerCalls old = g_spooler;
    g_spooler = kRealSpooler;
    if (calls) {
        if (calls->printDialog)
            g_spooler.printDialog = calls->printDialog;
        if (calls->dialogError)
            g_spooler.dialogError = calls->dialogError;
        if (calls->openPrinter)
            g_spooler.openPrinter = calls->openPrinter;
    }
    return old;
}

PrintErrorFunction SetPrintErrorFunctionForTesting(PrintErrorFunction function)
{
    const PrintErrorFunction old = g_showError;
    g_showError = function ? function : ShowPrintError;
    return old;
}

void ReportPrintingError(HWND owner, DWORD code)
{
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, 512, nullptr);
    if (length == 0 || !text[0])
        return;
    g_showError(owner, text, L"Printing Error");
}

void PresetPrintDevMode(DEVMODEW& mode, const PrintSettings& settings)
{
    mode.dmSpecVersion = 0x401;
    mode.dmOrientation = settings.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode.dmPaperSize = WindowsPaperCodeFromPaperEntry(settings.paperCode);
    mode.dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    if (mode.dmPaperSize == DMPAPER_USER) {
        mode.dmPaperLength = Tenths(settings.printableHeight);
        mode.dmPaperWidth = Tenths(settings.printableWidth);
        mode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    }
    if (settings.colourMode == 1 || settings.colourMode == 2) {
        mode.dmColor = settings.colourMode == 1 ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
        mode.dmFields |= DM_COLOR;
    }
    mode.dmCopies = static_cast<short>(settings.copies);
    mode.dmFields |= DM_COPIES;
}

bool ChoosePrinter(HWND owner, PRINTDLGW& dialog, PrintSettings& settings)
{
    dialog.Flags = PD_RETURNDEFAULT;
    g_spooler.printDialog(&dialog);
    dialog.Flags = settings.dialogFlags;

    auto* preset = dialog.hDevMode ? static_cast<DEVMODEW*>(GlobalLock(dialog.hDevMode)) : nullptr;
    if (!preset) {
        // Without a default printer the dialog names the fault; otherwise the lock's error does.
        const DWORD error = GetLastError();
        ReportPrintingError(owner, error ? error : g_spooler.dialogError());
        return false;
    }
    PresetPrintDevMode(*preset, settings);
    GlobalUnlock(dialog.hDevMode);

    if (!g_spooler.printDialog(&dialog)) {
        if (const DWORD code = g_spooler.dialogError())
            ReportPrintingError(owner, code);
        return false;
    }

    DWORD error = 0;
    auto* mode = dialog.hDevMode ? static_cast<DEVMODEW*>(GlobalLock(dialog.hDevMode)) : nullptr;
    auto* names = dialog.hDevNames ? static_cast<DEVNAMES*>(GlobalLock(dialog.hDevNames)) : nullptr;
    bool made = false;
    if (!mode || !names) {
        error = GetLastError();
    } else {
        settings.landscape = mode->dmOrientation != DMORIENT_PORTRAIT;
        settings.paperCode = PaperEntryFromWindowsPaperCode(mode->dmPaperSize);
        settings.copies = mode->dmCopies > 0 ? mode->dmCopies : dialog.nCopies;
        settings.firstPage = dialog.nFromPage;
        settings.lastPage = dialog.nToPage;
        CopyToBufferW(settings.printerName, reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset, 260);
        made = MakePrinterDc(dialog, settings, mode, error);
    }
    if (names)
        GlobalUnlock(dialog.hDevNames);
    if (mode)
        GlobalUnlock(dialog.hDevMode);
    if (!made) {
        if (dialog.hDC) {
            DeleteDC(dialog.hDC);
            dialog.hDC = nullptr;
        }
        ReportPrintingError(owner, error);
    }
    return made;
}

bool RunPrintJob(PrintSettings& settings, HWND owner, PrintPageSink& sink)
{
    PRINTDLGW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.nCopies = 1;
    dialog.nFromPage = dialog.nMinPage = static_cast<WORD>(settings.firstPage);
    dialog.nToPage = dialog.nMaxPage = static_cast<WORD>(settings.lastPage);
    bool printed = false;
    if (ChoosePrinter(owner, dialog, settings)) {
        if (sink.Prepare(owner, settings)) {
            PrintDocument document;
            DWORD error = 0;
            printed = document.Run(dialog.hDC, sink, error);
            if (!printed && error != 0 && error != ERROR_CANCELLED)
                ReportPrintingError(owner, error);
        } else {
            DeleteDC(dialog.hDC);
        }
        dialog.hDC = nullptr;
    }
    FreeDialogBlocks(dialog);
    return printed;
}

bool PrintImage(ProjectPrintJob& renderer, HWND owner, bool landscape)
{
    PrintSettings settings;
    settings.dialogFlags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
    settings.paperCode = 5;
    settings.copies = 1;
    settings.firstPage = 1;
    settings.lastPage = 65535;
    settings.landscape = landscape;
    PrintPageSink sink(&renderer);
    return RunPrintJob(settings, owner, sink);
}
