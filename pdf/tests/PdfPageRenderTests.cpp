// Pages rendered through the GDI+ device: paths, clips, images, shadings and patterns checked on the
// pixels; the page transform with rotation and the size cap; shading stops; the frame source.
#include "codecs/FrameSources.h"
#include "graphics/LImageGraphics.h"
#include "pdf/PdfLexer.h"
#include "pdf/render/PdfContentInterpreter.h"
#include "pdf/render/PdfGdipDevice.h"
#include "pdf/render/PdfPageFrameSource.h"
#include "pdf/render/PdfShading.h"
#include "pdf/tests/PdfRenderFixtures.h"
#include "pdf/tests/PdfTestComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

PdfPtr<PdfDictionary> DictionaryFromText(const std::string& text)
{
    PdfLexer lexer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    lexer.NextToken(); // "<<"
    return ParseDictionary(lexer, nullptr);
}

bool Near(uint32_t rgb, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((rgb >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

const char kRedToBlue[] = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";

} // namespace

TEST(PdfPageRender, PathsFillStrokeAndClip)
{
    struct Case {
        const char* content;
        int x, y; // image pixel (y down)
        uint32_t rgb;
    };
    const Case cases[] = {
            // A rectangle of negative width fills its normalised area.
            {"0 0 1 rg 60 20 -40 30 re f", 40, 65, 0x0000FF},
            {"0 0 1 rg 60 20 -40 30 re f", 70, 65, 0xFFFFFF},
            // Even-odd leaves the inner square's hole; non-zero fills it.
            {"1 0 0 rg 10 10 80 80 re 30 30 40 40 re f*", 50, 50, 0xFFFFFF},
            {"1 0 0 rg 10 10 80 80 re 30 30 40 40 re f", 50, 50, 0xFF0000},
            // A wide stroke in the stroke colour.
            {"0 1 0 RG 10 w 10 50 m 90 50 l S", 50, 48, 0x00FF00},
            // The clip of an inner section is dropped on Q and rebuilt from the outer one under its own CTM.
            {"q 0 0 50 100 re W n q 2 0 0 2 0 0 cm 0 0 10 10 re W n Q 0 0 1 rg 0 0 100 100 re f Q", 25, 10, 0x0000FF},
            {"q 0 0 50 100 re W n q 2 0 0 2 0 0 cm 0 0 10 10 re W n Q 0 0 1 rg 0 0 100 100 re f Q", 75, 50, 0xFFFFFF},
            // W before f fills without clipping.
            {"0 0 10 10 re W f 0 0 1 rg 50 50 40 40 re f", 70, 30, 0x0000FF},
            // An empty page stays white.
            {"", 50, 50, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        PdfPagesFixture pdf;
        pdf.Page(c.content);
        RenderedPages pages(pdf.Text());
        ASSERT_EQ(0, pages.result) << c.content;
        EXPECT_EQ(c.rgb, pages.Rgb(c.x, c.y)) << c.content << " at " << c.x << "," << c.y;
    }
}

TEST(PdfPageRender, InlineAndXObjectImagesFillTheirUnitSquare)
{
    PdfPagesFixture pdf;
    const std::string samples("\xFF\x00\x00\x00\xFF\x00", 6);
    const int image = pdf.Add(PdfPagesFixture::Stream(
            samples, "/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB"));
    pdf.Page("q 100 0 0 50 0 50 cm BI /W 2 /H 1 /BPC 8 /CS /RGB ID " + samples + " EI Q q 100 0 0 50 0 0 cm /Im0 Do Q",
             "/XObject << /Im0 " + std::to_string(image) + " 0 R >>");
    RenderedPages pages(pdf.Text());
    ASSERT_EQ(0, pages.result);
    EXPECT_EQ(0xFF0000u, pages.Rgb(25, 25));
    EXPECT_EQ(0x00FF00u, pages.Rgb(75, 25));
    EXPECT_EQ(0xFF0000u, pages.Rgb(25, 75));
    EXPECT_EQ(0x00FF00u, pages.Rgb(75, 75));
}

TEST(PdfPageRender, StencilMasksPaintTheFillColour)
{
    PdfPagesFixture pdf;
    // One row of 8 samples: 0 paints (the default Decode), 1 leaves the page.
    pdf.Page("0 0 1 rg q 100 0 0 100 0 0 cm BI /W 8 /H 1 /IM true ID \x0F EI Q");
    RenderedPages pages(pdf.Text());
    ASSERT_EQ(0, pages.result);
    EXPECT_EQ(0x0000FFu, pages.Rgb(20, 50));
    EXPECT_EQ(0xFFFFFFu, pages.Rgb(80, 50));
}

TEST(PdfPageRender, RotationAndTheSizeCap)
{
    struct Case {
        const char* entries;
        double dpi;
        int32_t width, height;
    };
    const Case cases[] = {
            {"/MediaBox [0 0 612 792] /Rotate 90", 72, 792, 612},
            {"/MediaBox [0 0 612 792] /Rotate -90", 72, 792, 612},
            {"/MediaBox [0 0 612 792] /Rotate 180", 144, 1224, 1584},
            {"/MediaBox [0 0 7200 720]", 300, 15360, 1536},
            {"/MediaBox [0 0 612 792] /CropBox [100 100 300 200]", 72, 200, 100},
    };
    for (const Case& c : cases) {
        PdfPagesFixture pdf;
        pdf.Page("0 0 1 rg 0 0 10 10000 re f", "", c.entries);
        RenderedPages pages(pdf.Text(), c.dpi);
        ASSERT_EQ(0, pages.result) << c.entries;
        EXPECT_EQ(c.width, pages.Image().format.width) << c.entries;
        EXPECT_EQ(c.height, pages.Image().format.height) << c.entries;
        int32_t listedWidth = 0, listedHeight = 0;
        ASSERT_TRUE(PdfPagePixelSize(pages.document.Page(0), c.dpi, c.dpi, listedWidth, listedHeight));
        EXPECT_EQ(c.width, listedWidth) << c.entries;
        EXPECT_EQ(c.height, listedHeight) << c.entries;
    }
}

TEST(PdfPageRender, RotatedPagesPutTheLeftEdgeWhereItTurns)
{
    // A blue strip along the page's left edge.
    auto render = [](const char* rotation) {
        PdfPagesFixture pdf;
        pdf.Page("0 0 1 rg 0 0 10 792 re f", "", std::string("/MediaBox [0 0 612 792] /Rotate ") + rotation);
        return std::make_unique<RenderedPages>(pdf.Text());
    };
    auto quarter = render("90");
    ASSERT_EQ(0, quarter->result);
    EXPECT_EQ(0x0000FFu, quarter->Rgb(396, 5));
    EXPECT_EQ(0xFFFFFFu, quarter->Rgb(396, 606));
    auto minus = render("-90");
    auto three = render("270");
    ASSERT_EQ(0, minus->result);
    ASSERT_EQ(0, three->result);
    EXPECT_EQ(0x0000FFu, minus->Rgb(396, 606));
    EXPECT_TRUE(LImage::PixelsEqual(minus->Image(), three->Image()));
}

TEST(PdfPageRender, LastPageMinusOneRendersEveryPage)
{
    PdfPagesFixture pdf;
    pdf.Page("1 0 0 rg 0 0 100 100 re f");
    pdf.Page("0 1 0 rg 0 0 100 100 re f");
    pdf.Page("0 0 1 rg 0 0 100 100 re f");
    RenderedPages all(pdf.Text(), 72, 2, -1);
    ASSERT_EQ(0, all.result);
    ASSERT_EQ(2u, all.request.pages.size());
    EXPECT_EQ(0x00FF00u, all.Rgb(50, 50, 0));
    EXPECT_EQ(0x0000FFu, all.Rgb(50, 50, 1));
}

TEST(PdfShadings, StopsOfExponentialStitchedAndSampledFunctions)
{
    struct Case {
        std::string shading;
        std::vector<float> positions;
        uint32_t first, last; // COLORREF
    };
    const Case cases[] = {
            {std::string("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function ") + kRedToBlue +
                     " >>",
             {0.0f, 1.0f},
             0x0000FF,
             0xFF0000},
            {std::string("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function << /FunctionType 3 "
                         "/Domain [0 1] /Bounds [0.3] /Encode [0 1 0 1] /Functions [") +
                     kRedToBlue + " << /FunctionType 2 /Domain [0 1] /C0 [0 0 1] /C1 [0 1 0] /N 1 >>] >> >>",
             {0.0f, 0.3f, 1.0f},
             0x0000FF,
             0x00FF00},
    };
    for (const Case& c : cases) {
        PdfPtr<PdfDictionary> dictionary = DictionaryFromText(c.shading);
        ASSERT_TRUE(dictionary);
        PdfShading shading;
        ASSERT_TRUE(ReadShading(*dictionary, shading)) << c.shading;
        LPaint paint;
        ASSERT_TRUE(ShadingToPaint(shading, paint));
        EXPECT_EQ(LPaint::KindLinear, paint.kind);
        ASSERT_EQ(c.positions.size(), paint.stopCount) << c.shading;
        for (size_t i = 0; i < c.positions.size(); ++i)
            EXPECT_FLOAT_EQ(c.positions[i], paint.stopPositions.items[i]);
        EXPECT_EQ(c.first, paint.stopColours.items[0].colour);
        EXPECT_EQ(c.last, paint.stopColours.items[paint.stopCount - 1].colour);
    }
}

TEST(PdfShadings, RadialGeometryAndShadingsThatGiveNoPaint)
{
    PdfPtr<PdfDictionary> radial = DictionaryFromText(
            std::string("<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [10 20 0 10 20 50] /Function ") + kRedToBlue +
            " >>");
    PdfShading shading;
    ASSERT_TRUE(ReadShading(*radial, shading));
    LPaint paint;
    ASSERT_TRUE(ShadingToPaint(shading, paint));
    EXPECT_EQ(LPaint::KindRadial, paint.kind);
    EXPECT_FLOAT_EQ(10, paint.geometry[0]);
    EXPECT_FLOAT_EQ(20, paint.geometry[1]);
    EXPECT_FLOAT_EQ(50, paint.geometry[2]);
    const char* none[] = {
            "<< /ShadingType 4 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Function << /FunctionType 2 /Domain [0 1] "
            "/C0 [0] /C1 [1] /N 1 >> >>",
            "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1 1] /Function << /FunctionType 2 /Domain [0 1] "
            "/C0 [0] /C1 [1] /N 1 >> >>",
            "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Extend [true true true] /Function << "
            "/FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >>",
            "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] >>",
    };
    for (const char* text : none) {
        PdfShading read;
        EXPECT_FALSE(ReadShading(*DictionaryFromText(text), read)) << text;
    }
}

TEST(PdfShadings, ShFillsTheClipAndPatternsFillPaths)
{
    struct Case {
        std::string content;
        int x, y;
        uint32_t rgb;
    };
    const std::string axial =
            std::string("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Extend [true true] /Function ") +
            kRedToBlue + " >>";
    const std::string radial =
            std::string("<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [50 50 0 50 50 40] /Extend [true true] "
                        "/Function ") +
            kRedToBlue + " >>";
    const std::string resources = "/Shading << /Ax " + axial + " /Ra " + radial +
                                  " >> /Pattern << /P0 << /PatternType 2 /Shading " + axial +
                                  " >> /T0 3 0 R >>"; // the tile is the first object after the page tree
    const Case cases[] = {
            {"/Ax sh", 2, 50, 0xFF0000},
            {"/Ax sh", 97, 50, 0x0000FF},
            {"/Ax sh", 50, 50, 0x800080},
            {"q 0 0 50 100 re W n /Ax sh Q", 75, 50, 0xFFFFFF},
            {"/Ra sh", 50, 50, 0xFF0000},
            {"/Ra sh", 50, 5, 0x0000FF},
            {"/Ra sh", 70, 50, 0x800080},
            {"/Pattern cs /P0 scn 0 0 100 50 re f", 2, 75, 0xFF0000},
            {"/Pattern cs /P0 scn 0 0 100 50 re f", 97, 75, 0x0000FF},
            {"/Pattern cs /P0 scn 0 0 100 50 re f", 50, 25, 0xFFFFFF},
            // A pattern chosen inside q ... Q does not outlive it.
            {"q /Pattern cs /P0 scn Q 0 0 100 100 re f", 97, 75, 0x000000},
            // A tiling pattern of 10-unit red squares in 20-unit cells.
            {"/Pattern cs /T0 scn 0 0 100 100 re f", 5, 95, 0xFF0000},
            {"/Pattern cs /T0 scn 0 0 100 100 re f", 15, 95, 0xFFFFFF},
            {"/Pattern cs /T0 scn 0 0 100 100 re f", 45, 55, 0xFF0000},
    };
    for (const Case& c : cases) {
        PdfPagesFixture pdf;
        const int tile = pdf.Add(PdfPagesFixture::Stream(
                "1 0 0 rg 0 0 10 10 re f", "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 "
                                           "/YStep 20 /Resources << >>"));
        ASSERT_EQ(3, tile);
        pdf.Page(c.content, resources);
        RenderedPages pages(pdf.Text());
        ASSERT_EQ(0, pages.result) << c.content;
        EXPECT_TRUE(Near(pages.Rgb(c.x, c.y), c.rgb, 12))
                << c.content << " at " << c.x << "," << c.y << ": " << std::hex << pages.Rgb(c.x, c.y);
    }
}

TEST(PdfGdipDevice, AlphasPensAndTheOneStrokePattern)
{
    LImage image;
    image.Create(0, 20, 20);
    LImageGraphics graphics(image);
    PdfGdipDevice device(graphics);
    device.Synchronise();
    PdfPtr<PdfDictionary> dictionary = DictionaryFromText(
            std::string("<< /ExtGState << /Over << /CA 1.5 >> /Half << /CA 0.5 >> >> /Pattern << /P0 << /PatternType 2 "
                        "/Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 10 0] /Function ") +
            kRedToBlue + " >> >> >> >>");
    PdfResourceCache cache;
    PdfResources resources(&cache);
    resources.ReadDictionary(*dictionary);
    auto run = [&](const std::string& content) {
        PdfContentInterpreter interpreter(device, &resources);
        return interpreter.Run(reinterpret_cast<const uint8_t*>(content.data()), content.size(), nullptr);
    };
    run("/Over gs");
    EXPECT_EQ(0xFFu, device.PenArgb() >> 24);
    run("/Half gs");
    EXPECT_EQ(127u, device.PenArgb() >> 24);
    run("/Pattern CS /P0 SCN");
    ASSERT_NE(nullptr, device.StrokePaint());
    EXPECT_EQ(LPaint::KindLinear, device.StrokePaint()->kind);
    run("0 0 m 10 10 l S");
    EXPECT_EQ(nullptr, device.StrokePaint());
}

TEST(PdfPageFrameSource, ListsAndRendersPagesThroughTheDispatch)
{
    InstallPdfTestComponents();
    RegisterPdfPageFrameSource();
    PdfPagesFixture pdf;
    pdf.Page("1 0 0 rg 0 0 100 100 re f");
    pdf.Page("0 0 1 rg 0 0 10 10 re f", "", "/MediaBox [0 0 200 100] /Rotate 90");
    TempFilePath path;
    const std::wstring file = std::wstring(path.c_str()) + L".pdf";
    TempFilePath cleanup;
    {
        HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        const std::string text = pdf.Text();
        DWORD written = 0;
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(handle);
    }
    PdfDocumentContext context;
    context.xResolution = context.yResolution = 144;
    LImage picture;
    ImageFrameRequest request;
    request.Init(file.c_str(), &picture, &context);
    request.frameNumber = 2;
    LNullTaskContext task;
    EXPECT_EQ(0, LoadImageFrame(&task, request));
    EXPECT_EQ(2u, request.frameCount);
    EXPECT_EQ(200, picture.format.width);
    EXPECT_EQ(400, picture.format.height);
    // A page past the end fails after the count was read; a damaged file fails.
    request.frameNumber = 3;
    EXPECT_EQ(2, LoadImageFrame(&task, request));
    {
        HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(handle, "%PDF-1.4\nrubbish", 16, &written, nullptr);
        CloseHandle(handle);
    }
    request.frameNumber = 1;
    EXPECT_EQ(2, LoadImageFrame(&task, request));
    DeleteFileW(file.c_str());
}
