// Whole print jobs under Wine: its PostScript driver with a PPD of our own, installed as the default
// printer whose port is a file in a scratch folder, and the Print dialog answered by a posted button.
// With QUORVEL_PRINT_OUT set, the PostScript file is copied there for Ghostscript to render
// (print-interop.sh).
#include "shell/printing/PrintJob.h"

#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kTestPrinter = L"Quorvel Test PostScript";
constexpr const wchar_t* kTestDriver = L"Quorvel Test PostScript Driver";

// A colour PostScript printer of A4 and Letter at 300 dpi.
const char kTestPpd[] = "*PPD-Adobe: \"4.3\"\n"
                        "*FormatVersion: \"4.3\"\n"
                        "*FileVersion: \"1.0\"\n"
                        "*LanguageVersion: English\n"
                        "*LanguageEncoding: ISOLatin1\n"
                        "*PCFileName: \"QVTEST.PPD\"\n"
                        "*Manufacturer: \"Quorvel Tests\"\n"
                        "*Product: \"(Quorvel Test PostScript)\"\n"
                        "*ModelName: \"Quorvel Test PostScript\"\n"
                        "*ShortNickName: \"Quorvel Test PostScript\"\n"
                        "*NickName: \"Quorvel Test PostScript\"\n"
                        "*PSVersion: \"(3010.000) 0\"\n"
                        "*LanguageLevel: \"3\"\n"
                        "*ColorDevice: True\n"
                        "*DefaultColorSpace: RGB\n"
                        "*TTRasterizer: Type42\n"
                        "*DefaultResolution: 300dpi\n"
                        "*OpenUI *PageSize/Media Size: PickOne\n"
                        "*OrderDependency: 10 AnySetup *PageSize\n"
                        "*DefaultPageSize: A4\n"
                        "*PageSize A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
                        "*PageSize Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
                        "*CloseUI: *PageSize\n"
                        "*OpenUI *PageRegion: PickOne\n"
                        "*OrderDependency: 10 AnySetup *PageRegion\n"
                        "*DefaultPageRegion: A4\n"
                        "*PageRegion A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
                        "*PageRegion Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
                        "*CloseUI: *PageRegion\n"
                        "*DefaultImageableArea: A4\n"
                        "*ImageableArea A4/A4: \"18 18 577 824\"\n"
                        "*ImageableArea Letter/US Letter: \"18 18 594 774\"\n"
                        "*DefaultPaperDimension: A4\n"
                        "*PaperDimension A4/A4: \"595 842\"\n"
                        "*PaperDimension Letter/US Letter: \"612 792\"\n";

void DeleteTestPrinter()
{
    PRINTER_DEFAULTSW all = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (OpenPrinterW(const_cast<wchar_t*>(kTestPrinter), &printer, &all)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

// The driver (Wine's PostScript driver over our PPD) and the default printer printing into port.
bool InstallTestPrinter(const std::wstring& port)
{
    wchar_t folder[MAX_PATH] = {};
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof(folder), &needed))
        return false;
    const std::wstring ppd = std::wstring(folder) + L"\\quorvel-test.ppd";
    HANDLE file = CreateFileW(ppd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(file, kTestPpd, sizeof(kTestPpd) - 1, &written, nullptr);
    CloseHandle(file);

    DRIVER_INFO_3W driver = {};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t*>(kTestDriver);
    driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
    driver.pDataFile = const_cast<wchar_t*>(L"quorvel-test.ppd");
    driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
    if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<BYTE*>(&driver)) &&
        GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED)
        return false;

    DeleteTestPrinter();
    PRINTER_INFO_2W info = {};
    info.pPrinterName = const_cast<wchar_t*>(kTestPrinter);
    info.pPortName = const_cast<wchar_t*>(port.c_str());
    info.pDriverName = const_cast<wchar_t*>(kTestDriver);
    // The driver writes PostScript itself; the plain print processor hands it to the port as it is.
    info.pPrintProcessor = const_cast<wchar_t*>(L"winprint");
    info.pDatatype = const_cast<wchar_t*>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!printer)
        return false;
    ClosePrinter(printer);
    return SetDefaultPrinterW(kTestPrinter) != FALSE;
}

// Presses a button of the Print dialog once it shows (a thread timer runs inside its modal loop), and
// keeps the orientation the dialog's DEVMODE held then.
int g_printAnswer = IDOK;
bool g_printPressed = false;
short g_dialogOrientation = 0;
BOOL WINAPI RecordingPrintDialog(PRINTDLGW* dialog)
{
    if (!(dialog->Flags & PD_RETURNDEFAULT) && dialog->hDevMode) {
        auto* mode = static_cast<DEVMODEW*>(GlobalLock(dialog->hDevMode));
        g_dialogOrientation = mode->dmOrientation;
        GlobalUnlock(dialog->hDevMode);
    }
    return PrintDlgW(dialog);
}

BOOL CALLBACK PressInDialog(HWND window, LPARAM)
{
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(g_printAnswer, BN_CLICKED), 0);
        g_printPressed = true;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerPrintDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (g_printPressed)
        return;
    EnumThreadWindows(GetCurrentThreadId(), PressInDialog, 0);
    if (g_printPressed)
        KillTimer(nullptr, timer);
}

std::vector<std::wstring> g_fileErrors;
void RecordFileError(HWND, const wchar_t* text, const wchar_t* caption)
{
    g_fileErrors.push_back(std::wstring(caption) + L": " + text);
}

class RedSquareJob : public ProjectPrintJob {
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

int AccessDeniedStartDoc(HDC, const DOCINFOW*)
{
    SetLastError(ERROR_ACCESS_DENIED);
    return SP_ERROR;
}

class PrintToFile : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_output = PathOf(L"page.ps");
        ASSERT_TRUE(InstallTestPrinter(m_output));
        g_fileErrors.clear();
        m_oldError = SetPrintErrorFunctionForTesting(RecordFileError);
        PrintSpoolerCalls recording;
        recording.printDialog = RecordingPrintDialog;
        m_oldSpooler = SetPrintSpoolerCallsForTesting(&recording);
    }
    void TearDown() override
    {
        SetPrintSpoolerCallsForTesting(&m_oldSpooler);
        SetPrintErrorFunctionForTesting(m_oldError);
        DeleteTestPrinter();
        ScratchFolderTest::TearDown();
    }

    // Runs PrintImage with the dialog answered by the button.
    bool PrintAnswering(int answer, RedSquareJob& job, bool landscape)
    {
        g_printAnswer = answer;
        g_printPressed = false;
        g_dialogOrientation = 0;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerPrintDialog);
        const bool printed = PrintImage(job, nullptr, landscape);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(g_printPressed);
        return printed;
    }

    std::wstring m_output;
    PrintErrorFunction m_oldError = nullptr;
    PrintSpoolerCalls m_oldSpooler;
};

} // namespace

TEST_F(PrintToFile, PrintsToPostScriptFile)
{
    RedSquareJob job;
    ASSERT_TRUE(PrintAnswering(IDOK, job, true));
    EXPECT_EQ(DMORIENT_LANDSCAPE, g_dialogOrientation);
    EXPECT_EQ(1, job.pages);
    EXPECT_TRUE(g_fileErrors.empty());
    const std::string postScript = ReadWholeFile(m_output);
    ASSERT_EQ(0u, postScript.rfind("%!PS-Adobe", 0)) << postScript.substr(0, 64);
    EXPECT_NE(std::string::npos, postScript.find("%%Orientation: Landscape"));
    EXPECT_NE(std::string::npos, postScript.find("%%Title: Quorvel Graphic Design Software Printing"));
    EXPECT_NE(std::string::npos, postScript.find("%%EOF"));

    wchar_t out[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"QUORVEL_PRINT_OUT", out, MAX_PATH)) {
        EXPECT_TRUE(CopyFileW(m_output.c_str(), (std::wstring(out) + L"\\page.ps").c_str(), FALSE));
    }
}

TEST_F(PrintToFile, CancelShowsAndPrintsNothing)
{
    RedSquareJob job;
    EXPECT_FALSE(PrintAnswering(IDCANCEL, job, false));
    EXPECT_EQ(DMORIENT_PORTRAIT, g_dialogOrientation);
    EXPECT_EQ(0, job.pages);
    EXPECT_TRUE(g_fileErrors.empty());
    const std::string left = ReadWholeFile(m_output);
    EXPECT_TRUE(left.empty() || left == "<missing>") << left.substr(0, 64);
}

TEST_F(PrintToFile, FailedDocumentStartShowsPrintingError)
{
    PrinterDcCalls failing = {};
    failing.startDoc = AccessDeniedStartDoc;
    const PrinterDcCalls old = SetPrinterDcCallsForTesting(&failing);
    RedSquareJob job;
    EXPECT_FALSE(PrintAnswering(IDOK, job, false));
    SetPrinterDcCallsForTesting(&old);
    EXPECT_EQ(0, job.pages);
    ASSERT_EQ(1u, g_fileErrors.size());
    wchar_t text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED, 0, text,
                   512, nullptr);
    EXPECT_EQ(std::wstring(L"Printing Error: ") + text, g_fileErrors[0]);
}
