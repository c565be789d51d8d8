// Page size codes onto the paper table, and paper entries against Windows paper codes.
#include "targets/pdf/PdfPageSizes.h"

#include <gtest/gtest.h>

TEST(PdfPageSizes, CodesGivePaperAndResolution)
{
    struct Case {
        int code;
        double widthMm, heightMm;
        int dpi, width, height;
        bool found;
    } cases[] = {
            {12, 297, 210, 72, 842, 595, true},      // A4 landscape
            {9, 210, 297, 96, 794, 1123, true},      // A4 at 96 dpi
            {5, 216, 279, 600, 5102, 6591, true},    // Letter at 600 dpi
            {3, 216, 279, 150, 1276, 1648, true},    // Letter at 150
            {14, 356, 216, 72, 1009, 612, true},     // Legal landscape
            {8, 127.54, 178.54, 72, 362, 506, true}, // the manual size
            {29, 80, 5000, 96, 302, 18898, true},    // thermal 80 mm
            {24, 0, 0, 0, 0, 0, false},
            {25, 0, 0, 0, 0, 0, false},
            {30, 0, 0, 0, 0, 0, false},
            {-1, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        double w = -1, h = -1;
        EXPECT_EQ(c.found, GetPageSizeMillimetres(c.code, w, h)) << c.code;
        EXPECT_DOUBLE_EQ(c.widthMm, w) << c.code;
        EXPECT_DOUBLE_EQ(c.heightMm, h) << c.code;
        int dpi = -1, width = -1, height = -1;
        EXPECT_EQ(c.found, GetPageSizePixels(c.code, dpi, width, height)) << c.code;
        EXPECT_EQ(c.dpi, dpi) << c.code;
        EXPECT_EQ(c.width, width) << c.code;
        EXPECT_EQ(c.height, height) << c.code;
    }
}

TEST(PdfPageSizes, WindowsPaperCodesBothWays)
{
    EXPECT_EQ(5, PaperEntryFromWindowsPaperCode(9));
    EXPECT_EQ(9, WindowsPaperCodeFromPaperEntry(5));
    EXPECT_EQ(256, WindowsPaperCodeFromPaperEntry(22));
    EXPECT_EQ(28, PaperEntryFromWindowsPaperCode(2));
    EXPECT_EQ(5, PaperEntryFromWindowsPaperCode(0x10009)); // taken as 16 bits: 9
    for (int code : {1, 3, 4, 5, 6, 8, 9, 11, 12, 13, 66, 70})
        EXPECT_EQ(code, WindowsPaperCodeFromPaperEntry(PaperEntryFromWindowsPaperCode(code))) << code;
}
