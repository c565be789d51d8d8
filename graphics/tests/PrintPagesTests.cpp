// One printed page through a recording printer: StartPage, the job's drawing, EndPage, in that order.
#include "graphics/PrintPages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_printerLog;

int RecordStartPage(HDC dc)
{
    g_printerLog += "start:" + std::to_string(reinterpret_cast<uintptr_t>(dc)) + " ";
    return 7;
}

int RecordEndPage(HDC dc)
{
    g_printerLog += "end:" + std::to_string(reinterpret_cast<uintptr_t>(dc));
    return 42;
}

class RecordingPrintJob : public ProjectPrintJob {
public:
    void RenderPage(PrintDocument& document) override
    {
        g_printerLog += "render:" + std::to_string(reinterpret_cast<uintptr_t>(document.Dc())) + " ";
    }
};

} // namespace

TEST(PrintPages, PageIsBracketedByStartAndEnd)
{
    const PrinterDcCalls recording = {RecordStartPage, RecordEndPage};
    const PrinterDcCalls old = SetPrinterDcCallsForTesting(&recording);
    g_printerLog.clear();
    PrintDocument document(reinterpret_cast<HDC>(uintptr_t(0x1234)));
    EXPECT_EQ(7, document.StartPage());
    g_printerLog.clear();

    RecordingPrintJob job;
    PrintPageSink sink(&job);
    EXPECT_EQ(42, sink.PrintPage(document));
    EXPECT_EQ("start:4660 render:4660 end:4660", g_printerLog);
    SetPrinterDcCallsForTesting(&old);
}
