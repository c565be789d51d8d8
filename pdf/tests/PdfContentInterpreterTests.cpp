// The content interpreter against a device that records its calls: operators, operand counts, the
// graphics-state stack with its notifications, clips, painting, stops, and names resolved through
// resources.
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfLexer.h"
#include "pdf/render/PdfContentInterpreter.h"
#include "pdf/render/PdfResources.h"
#include "pdf/tests/PdfRenderFixtures.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int RunContent(PdfOutputDevice& device, const std::string& content, PdfResources* resources = nullptr,
               LTaskContext* task = nullptr)
{
    PdfContentInterpreter interpreter(device, resources);
    return interpreter.Run(reinterpret_cast<const uint8_t*>(content.data()), content.size(), task);
}

// Resources from the text of a resources dictionary (direct objects only).
struct TextResources {
    explicit TextResources(const std::string& text) : resources(&cache)
    {
        PdfLexer lexer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        lexer.NextToken(); // "<<"
        dictionary = ParseDictionary(lexer, nullptr);
        if (dictionary)
            resources.ReadDictionary(*dictionary);
    }
    PdfResourceCache cache;
    PdfPtr<PdfDictionary> dictionary;
    PdfResources resources;
};

} // namespace

TEST(PdfContentInterpreter, OperatorsReachTheDeviceInOrder)
{
    struct Case {
        const char* content;
        const char* calls;
    };
    const Case cases[] = {
            {"", ""},
            {"1 0 0 1 0 0 cm", ""},
            {"2 0 0 2 0 0 cm", "ctm"},
            {"Q", ""},
            {"q 0 0 1 rg 0 0 10 10 re f Q", "save,fill-colour,fill-source,paint f nz closed,fill-colour,restore"},
            {"0 0 10 10 re W n", "clip"},
            {"0 0 10 10 re W f", "paint f nz closed"},
            {"0 0 10 10 re W* n", "clip"},
            {"0 0 10 10 re F", "paint f nz closed"},
            {"0 0 10 10 re f*", "paint f eo"},
            {"0 0 m 10 0 l 10 10 l B", "paint f nz closed,paint s nz"},
            {"0 0 m 10 0 l h B*", "paint f s eo closed"},
            {"0 0 m 10 0 l b", "paint f s nz closed"},
            {"0 0 m 10 0 l S 0 0 m 10 0 l s", "paint s nz,paint s nz closed"},
            {"ri /Tag MP /Tag << /A 1 >> DP BX EX /X BDC EMC 0 0 10 10 re f", "paint f nz closed"},
            {"1 2 3 4 5 re f 10 10 l f", ""},
            {"2 w 2 w", "line-width"},
            {"/Missing Do /Missing gs /Missing sh", ""},
            {"q 0 0 10 10 re W n q 0 0 5 5 re W n Q Q",
             "save,clip,save,clip,clip-rebuild,restore,clip-rebuild,restore"},
            {"q 2 w Q", "save,line-width,line-width,restore"},
            {") } > 0 0 10 10 re f", "paint f nz closed"},
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        EXPECT_EQ(0, RunContent(device, c.content)) << c.content;
        EXPECT_EQ(c.calls, device.Joined()) << c.content;
    }
}

TEST(PdfContentInterpreter, ColoursClampAndConvertThroughTheirSpace)
{
    struct Case {
        const char* content;
        uint32_t fill;
        uint32_t stroke;
    };
    const Case cases[] = {
            {"1 0 0 rg", 0x0000FF, 0}, {"2 -1 0.5 rg", 0x8000FF, 0}, {"0 0 1 RG", 0, 0xFF0000}, {"0.5 g", 0x808080, 0},
            {"1 0 rg", 0, 0}, // two operands: nothing
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        RunContent(device, c.content);
        EXPECT_EQ(c.fill, device.State().fillColour) << c.content;
        EXPECT_EQ(c.stroke, device.State().strokeColour) << c.content;
    }
}

TEST(PdfContentInterpreter, DeviceNColoursTakeMoreThanSixOperands)
{
    // Eight colorants whose tint transform gives 1 minus the first one as grey; the second fill has too
    // few components and changes nothing.
    PdfPagesFixture pdf;
    const int tint = pdf.Add(PdfPagesFixture::Stream("{pop pop pop pop pop pop pop 1 exch sub}",
                                                     "/FunctionType 4 /Domain [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1] "
                                                     "/Range [0 1]"));
    pdf.Page("/CS0 cs 0.2 0 0 0 0 0 0 0 sc 0 0 100 100 re f 0.9 0 0 0 0 0 0 sc 0 0 50 50 re f",
             "/ColorSpace << /CS0 [/DeviceN [/A /B /C /D /E /F /G /H] /DeviceGray " + std::to_string(tint) +
                     " 0 R] >>");
    RenderedPages pages(pdf.Text());
    ASSERT_EQ(0, pages.result);
    EXPECT_EQ(0xCCCCCCu, pages.Rgb(75, 25));
    EXPECT_EQ(0xCCCCCCu, pages.Rgb(25, 75));
}

TEST(PdfContentInterpreter, ExtGStateSetsAlphasWithinRange)
{
    TextResources text("<< /ExtGState << /Half << /CA 0.5 /ca 0.25 /LW 3 >> /Over << /CA 1.5 /ca -1 >> >> >>");
    RecordingDevice device;
    RunContent(device, "/Half gs /Over gs", &text.resources);
    EXPECT_DOUBLE_EQ(0.5, device.State().strokeAlpha);
    EXPECT_DOUBLE_EQ(0.25, device.State().fillAlpha);
    EXPECT_DOUBLE_EQ(3.0, device.State().lineWidth);
    EXPECT_EQ("line-width,stroke-alpha,fill-alpha", device.Joined());
}

TEST(PdfContentInterpreter, AStopEndsTheRunWithinAHundredAndTwentyEightOperators)
{
    std::string content;
    for (int i = 0; i < 1000; ++i)
        content += "0 0 1 1 re f\n";
    RecordingDevice device;
    StoppedContext stopped;
    EXPECT_EQ(1, RunContent(device, content, nullptr, &stopped));
    EXPECT_LE(device.calls.size(), 64u);
}

TEST(PdfContentInterpreter, TextPositioningMovesTheMatrices)
{
    RecordingDevice device;
    RunContent(device, "BT 10 20 Td 14 TL T* 2 0 0 2 5 5 Tm ET 50 Tz");
    const LMatrix4D& tm = device.State().textMatrix;
    EXPECT_DOUBLE_EQ(2, tm.m[0]);
    EXPECT_DOUBLE_EQ(5, tm.m[12]);
    EXPECT_DOUBLE_EQ(14, device.State().leading);
    EXPECT_DOUBLE_EQ(0.5, device.State().horizontalScale);
    // Without a font, text shows nothing and the run goes on.
    RecordingDevice shown;
    EXPECT_EQ(0, RunContent(shown, "BT /F1 12 Tf (Hello) Tj [(A) -150 (B)] TJ ET 0 0 1 1 re f"));
    EXPECT_EQ("paint f nz closed", shown.Joined());
}

TEST(PdfContentInterpreter, InlineImageWithoutBitsPerComponentReadsNoData)
{
    RecordingDevice device;
    PdfResourceCache cache;
    PdfResources resources(&cache);
    PdfContentInterpreter interpreter(device, &resources);
    const std::string content = "BI /W 1 /H 1 /CS /G ID 0 0 2 2 re EI 0 0 1 1 re f";
    EXPECT_EQ(0, interpreter.Run(reinterpret_cast<const uint8_t*>(content.data()), content.size(), nullptr));
    EXPECT_EQ(1, interpreter.InlineImagesSeen());
    EXPECT_EQ(0, interpreter.ImagesDrawn());
    // The bytes after ID were read as operators: two rectangles filled.
    EXPECT_EQ("paint f nz closed", device.Joined());
}

TEST(PdfContentInterpreter, ExtGStatesResolvePerPage)
{
    // Both pages name their state /GS1 with another fill alpha.
    PdfPagesFixture pdf;
    pdf.Page("/GS1 gs 0 0 1 rg 0 0 100 100 re f", "/ExtGState << /GS1 << /ca 0.5 >> >>");
    pdf.Page("/GS1 gs 0 0 1 rg 0 0 100 100 re f", "/ExtGState << /GS1 << /ca 1.0 >> >>");
    RenderedPages pages(pdf.Text(), 72, 1, -1);
    ASSERT_EQ(0, pages.result);
    ASSERT_EQ(2u, pages.request.pages.size());
    const uint32_t half = pages.Rgb(50, 50, 0);
    EXPECT_NEAR(0x80, half >> 16, 2);
    EXPECT_EQ(0xFFu, half & 0xFF);
    EXPECT_EQ(0x0000FFu, pages.Rgb(50, 50, 1));
}

TEST(PdfContentInterpreter, FormsClipToTheirBoxAndStopNestingThemselves)
{
    PdfPagesFixture pdf;
    const int form = pdf.Add(
            PdfPagesFixture::Stream("0 0 1 rg 0 0 100 100 re f", "/Type /XObject /Subtype /Form /BBox [0 0 50 25]"));
    const int self = pdf.Add(PdfPagesFixture::Stream("/Me Do 1 0 0 rg 60 60 10 10 re f",
                                                     "/Type /XObject /Subtype /Form /BBox [0 0 100 100] "
                                                     "/Resources << /XObject << /Me 4 0 R >> >>"));
    ASSERT_EQ(4, self);
    pdf.Page("/Fm0 Do /Me Do", "/XObject << /Fm0 " + std::to_string(form) + " 0 R /Me 4 0 R >>");
    RenderedPages pages(pdf.Text());
    ASSERT_EQ(0, pages.result);
    EXPECT_EQ(0x0000FFu, pages.Rgb(25, 90)); // inside the box (page y 10)
    EXPECT_EQ(0xFFFFFFu, pages.Rgb(75, 90)); // right of it
    EXPECT_EQ(0xFFFFFFu, pages.Rgb(25, 50)); // above it
    EXPECT_EQ(0xFF0000u, pages.Rgb(65, 35)); // the self-drawing form painted at every level, then stopped
}
