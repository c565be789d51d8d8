// Printing: the Print dialog's preset, cancelling, printer and spooler errors, and a whole job through
// Wine's PostScript driver into a file.
#include "shell/printing/PrintJob.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

namespace {

const bool kPrintGdiplus = RegisterGdiplusSession();

struct PrintErrorRecord {
    std::wstring text;
    std::wstring caption;
};
std::vector<PrintErrorRecord> g_printErrors;

void RecordPrintError(HWND, const wchar_t* text, const wchar_t* caption)
{
    g_printErrors.push_back({text, caption});
}

std::wstring SystemText(DWORD code)
{
    wchar_t text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, 512, nullptr);
    return text;
}

// Draws white with a red square of a fifth of the page's width at its centre.
class RedSquarePage : public ProjectPrintJob {
public:
    int pages = 0;
    void RenderPage(PrintDocument& document) override
    {
        ++pages;
        LGraphics& graphics = document.Graphics();
        graphics.FillRectColourI(RGB(255, 255, 255), 0, 0, document.width, document.height);
        const int side = document.width / 5;
        graphics.FillRectColourI(RGB(255, 0, 0), (document.width - side) / 2, (document.height - side) / 2, side, side);
    }
};

// A Print dialog that the user cancels, or that names a printer which does not exist.
bool g_fakeNamesUnknownPrinter = false;
HGLOBAL MakeFakeDevMode()
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    auto* mode = static_cast<DEVMODEW*>(GlobalLock(block));
    mode->dmSize = sizeof(DEVMODEW);
    mode->dmOrientation = DMORIENT_PORTRAIT;
    mode->dmPaperSize = DMPAPER_A4;
    GlobalUnlock(block);
    return block;
}

BOOL WINAPI FakePrintDialog(PRINTDLGW* dialog)
{
    if (!dialog->hDevMode)
        dialog->hDevMode = MakeFakeDevMode();
    if (dialog->Flags & PD_RETURNDEFAULT)
        return TRUE;
    if (!g_fakeNamesUnknownPrinter)
        return FALSE; // cancelled
    const wchar_t name[] = L"No Such Printer";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + sizeof(name) + 16);
    auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
    names->wDeviceOffset = sizeof(DEVNAMES) / sizeof(wchar_t) + 1;
    wcscpy(reinterpret_cast<wchar_t*>(names) + names->wDeviceOffset, name);
    GlobalUnlock(block);
    dialog->hDevNames = block;
    return TRUE;
}

DWORD WINAPI NoDialogError()
{
    return 0;
}

class PrintJobErrors : public testing::Test {
protected:
    void SetUp() override
    {
        g_printErrors.clear();
        g_fakeNamesUnknownPrinter = false;
        m_oldError = SetPrintErrorFunctionForTesting(RecordPrintError);
        PrintSpoolerCalls fake;
        fake.printDialog = FakePrintDialog;
        fake.dialogError = NoDialogError;
        m_oldSpooler = SetPrintSpoolerCallsForTesting(&fake);
    }
    void TearDown() override
    {
        SetPrintSpoolerCallsForTesting(&m_oldSpooler);
        SetPrintErrorFunctionForTesting(m_oldError);
    }

    PrintErrorFunction m_oldError = nullptr;
    PrintSpoolerCalls m_oldSpooler;
};

int g_startDocResult = 0;
DWORD g_startDocError = 0;
int g_endDocs = 0;
int g_deletedDcs = 0;

int FakeStartDoc(HDC, const DOCINFOW* info)
{
    EXPECT_STREQ(L"Quorvel Graphic Design Software Printing", info->lpszDocName);
    EXPECT_EQ(static_cast<DWORD>(DI_ROPS_READ_DESTINATION), info->fwType);
    SetLastError(g_startDocError);
    return g_startDocResult;
}

int FakeEndDoc(HDC)
{
    ++g_endDocs;
    return 1;
}

BOOL FakeDeleteDc(HDC)
{
    ++g_deletedDcs;
    return TRUE;
}

} // namespace

TEST(PrintDevModePreset, OrientationPaperColourAndCopies)
{
    struct Case {
        bool landscape;
        int paperCode;
        float width, height;
        int colourMode;
        short orientation, paper, length, paperWidth, colour;
        DWORD fields;
    } cases[] = {
            {true, 5, 0, 0, 0, DMORIENT_LANDSCAPE, DMPAPER_A4, 0, 0, 0, DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES},
            {false, 5, 0, 0, 2, DMORIENT_PORTRAIT, DMPAPER_A4, 0, 0, DMCOLOR_COLOR,
             DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLOR},
            {false, 5, 0, 0, 1, DMORIENT_PORTRAIT, DMPAPER_A4, 0, 0, DMCOLOR_MONOCHROME,
             DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLOR},
            // A user paper asks its size in tenths of a millimetre, rounded half away from zero.
            {false, 22, 210.04f, 296.96f, 3, DMORIENT_PORTRAIT, DMPAPER_USER, 2970, 2100, 0,
             DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PAPERLENGTH | DM_PAPERWIDTH},
    };
    for (const Case& c : cases) {
        PrintSettings settings;
        settings.landscape = c.landscape;
        settings.paperCode = c.paperCode;
        settings.printableWidth = c.width;
        settings.printableHeight = c.height;
        settings.colourMode = c.colourMode;
        settings.copies = 3;
        DEVMODEW mode = {};
        PresetPrintDevMode(mode, settings);
        EXPECT_EQ(0x401, mode.dmSpecVersion);
        EXPECT_EQ(c.orientation, mode.dmOrientation);
        EXPECT_EQ(c.paper, mode.dmPaperSize);
        EXPECT_EQ(c.length, mode.dmPaperLength);
        EXPECT_EQ(c.paperWidth, mode.dmPaperWidth);
        EXPECT_EQ(c.colour, mode.dmColor);
        EXPECT_EQ(3, mode.dmCopies);
        EXPECT_EQ(c.fields, mode.dmFields) << c.paperCode << " " << c.colourMode;
    }
}

TEST_F(PrintJobErrors, CancelledDialogShowsAndPrintsNothing)
{
    RedSquarePage page;
    EXPECT_FALSE(PrintImage(page, nullptr, false));
    EXPECT_EQ(0, page.pages);
    EXPECT_TRUE(g_printErrors.empty());
}

TEST_F(PrintJobErrors, UnknownPrinterShowsTheSystemText)
{
    g_fakeNamesUnknownPrinter = true;
    RedSquarePage page;
    EXPECT_FALSE(PrintImage(page, nullptr, false));
    EXPECT_EQ(0, page.pages);
    ASSERT_EQ(1u, g_printErrors.size());
    EXPECT_EQ(L"Printing Error", g_printErrors[0].caption);
    EXPECT_EQ(SystemText(ERROR_INVALID_PRINTER_NAME), g_printErrors[0].text);
    EXPECT_FALSE(g_printErrors[0].text.empty());
}

TEST_F(PrintJobErrors, SpoolerAbortCountsAsDoneAndOtherStartFailuresFail)
{
    PrinterDcCalls fake = {};
    fake.startDoc = FakeStartDoc;
    fake.endDoc = FakeEndDoc;
    fake.deleteDc = FakeDeleteDc;
    const PrinterDcCalls old = SetPrinterDcCallsForTesting(&fake);
    struct Case {
        int result;
        DWORD error;
        bool printed;
    } cases[] = {{SP_USERABORT, ERROR_CANCELLED, true}, {SP_APPABORT, 0, true}, {SP_ERROR, ERROR_ACCESS_DENIED, false}};
    for (const Case& c : cases) {
        g_startDocResult = c.result;
        g_startDocError = c.error;
        g_endDocs = g_deletedDcs = 0;
        RedSquarePage page;
        PrintPageSink sink(&page);
        PrintDocument document;
        DWORD error = 12345;
        EXPECT_EQ(c.printed, document.Run(reinterpret_cast<HDC>(uintptr_t(0x4321)), sink, error)) << c.result;
        EXPECT_EQ(c.error, error);
        EXPECT_EQ(0, page.pages);
        EXPECT_EQ(0, g_endDocs);
        EXPECT_EQ(1, g_deletedDcs);
    }
    SetPrinterDcCallsForTesting(&old);
}
