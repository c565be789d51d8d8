#include "testsupport/HostileInputTimeLimit.h"
#include "targets/svgimport/SvgImport.h"

#include "document/bases/PropertyElement.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "elements/EllipseProperties.h"
#include "elements/LineProperties.h"
#include "elements/PolygonProperties.h"
#include "elements/RectangleProperties.h"
#include "elements/TriangleElement.h"
#include "elements/brushes/CustomBrushProperties.h"
#include "elements/freehand/PaintedStrokeProperties.h"
#include "elements/freehand/PenProperties.h"
#include "elements/images/ImageProperties.h"
#include "elements/pixelart/PixelArtProperties.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/Base64.h"
#include "imaging/LImage.h"
#include "targets/svg/SvgExportTarget.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgImportState.h"
#include "targets/svgimport/SvgOwnElements.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"
#include "text/elements/RichTextProperties.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

const bool kImageCodecsSvgOwnImport = RegisterImageCodecsSession();

// A tiny opaque red PNG (2 x 2), Base64.
const char kRedPng[] =
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8DwH4QZYAwAR8oH+WdZbrcAAAAASUVORK5CYII=";

std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* walk = text; *walk; ++walk)
        out.push_back(static_cast<char>(*walk));
    return out;
}

std::string OwnDocument(const std::string& body, const std::string& size = "width=\"200\" height=\"100\"")
{
    return "<?xml version=\"1.0\"?>\n<svg " + size + " xmlns=\"http://www.w3.org/2000/svg\" xmlns:qib=\"" +
           Narrow(kSvgQibNamespace) + "\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">" + body + "</svg>";
}

std::vector<Element*> LayerElements(const Layer* layer)
{
    std::vector<Element*> out;
    for (Element* element = layer ? layer->elements : nullptr; element; element = element->next)
        out.push_back(element);
    return out;
}

template <typename P>
P RecordOf(const Element* element)
{
    const auto* holder = dynamic_cast<const PropertyElement<P>*>(element);
    EXPECT_NE(holder, nullptr);
    return holder ? holder->GetProperties() : P();
}

class SvgOwnImport : public ScratchFolderTest {
protected:
    int Import(const std::string& text, const wchar_t* name = L"own.svg")
    {
        const std::wstring path = WriteScratchFile(name, text);
        request.path.Assign(path.c_str());
        request.project = &project;
        int result = -1;
        ImportSvgFile(request, &result, &task);
        return result;
    }

    // The elements of the only layer after importing the body; expects success.
    std::vector<Element*> ImportBody(const std::string& body)
    {
        EXPECT_EQ(0, Import(OwnDocument(body)));
        return LayerElements(project.GetLastLayer());
    }

    Project project{L"Untitled"};
    SvgImportRequest request;
    RecordingTaskContext task;
};

const char kTwoSegments[] = "qib:path=\"0.0,0.0,10.0,0.0,20.0,0.0 30.0,0.0,40.0,5.0,50.0,5.0 60.0,0.0,\"";

} // namespace

TEST(SvgOwnPathList, AnchorsControlsAndFigureBreaksReadBack)
{
    struct Case {
        const wchar_t* value;
        std::vector<std::vector<float>> anchors; // x, y, in x, in y, out x, out y, kind
    };
    const Case cases[] = {
            {L"0,0,10,0,20,0 30,0,", {{0, 0, 0, 0, 10, 0, 0}, {30, 0, 20, 0, 30, 0, 0}}},
            // A break: the control before the move is dropped and the anchor after it starts a figure.
            {L"0,0,1,1,2,2 M5,5,6,6,7,7 8,8,", {{0, 0, 0, 0, 1, 1, 0}, {5, 5, 5, 5, 6, 6, 1}, {8, 8, 7, 7, 8, 8, 0}}},
            // A control on the figure's first point closes it there.
            {L"0,0,3,0,0,0 ", {{0, 0, 0, 0, 3, 0, 0}, {0, 0, 0, 0, 0, 0, 0}}},
            {L"0.0,0.0,", {{0, 0, 0, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        LXmlNode node;
        node.SetName(L"path");
        node.SetAttribute(L"qib:path", c.value);
        EditablePath path(100, 100);
        ASSERT_TRUE(ReadQibPath(node, path)) << Narrow(c.value);
        ASSERT_EQ(path.GetPointCount(), c.anchors.size()) << Narrow(c.value);
        const PathPoint* p = path.First();
        for (const auto& a : c.anchors) {
            EXPECT_EQ(p->position.x, a[0]);
            EXPECT_EQ(p->position.y, a[1]);
            EXPECT_EQ(p->incoming.x, a[2]);
            EXPECT_EQ(p->incoming.y, a[3]);
            EXPECT_EQ(p->outgoing.x, a[4]);
            EXPECT_EQ(p->outgoing.y, a[5]);
            EXPECT_EQ(p->kind, a[6]) << Narrow(c.value);
            p = p->Next();
        }
    }
    LXmlNode empty;
    empty.SetName(L"path");
    EditablePath path(10, 10);
    EXPECT_FALSE(ReadQibPath(empty, path));
}

TEST_F(SvgOwnImport, StrokeKindsTakeWidthColourOpacityAndTheirGlows)
{
    const std::string glows = " qib:innerglow=\"3.000,rgb(1,2,3)\" qib:outerglow=\"4.000,rgb(4,5,6)\"";
    const auto elements = ImportBody(
            "<g class=\"L\"><g stroke=\"rgba(10,20,30,255)\" qib:stampwidth=\"7.000000\" qib:path-opacity=\"128\" "
            "qib:stamp=\"brush\" " +
            std::string(kTwoSegments) + glows +
            "/><g stroke=\"rgb(10,20,30)\" stroke-width=\"3\" qib:stamp=\"marker\" " + kTwoSegments + glows +
            "/><g stroke=\"rgb(1,1,1)\" qib:stamp=\"pencil\" qib:stampwidth=\"2\" " + kTwoSegments + "/></g>");
    ASSERT_EQ(elements.size(), 3u);
    ASSERT_EQ(elements[0]->GetTypeId(), ElementTypeId::BrushStroke);
    const BrushProperties brush = RecordOf<BrushProperties>(elements[0]);
    EXPECT_EQ(brush.size, 7.0f);
    EXPECT_EQ(brush.colour, 0x1E140Au);
    EXPECT_EQ(brush.alpha, 128); // "qib:path-opacity" beats the rgba alpha
    EXPECT_EQ(brush.smoothing, 0.0f);
    EXPECT_EQ(brush.first, nullptr);
    EXPECT_EQ(brush.second, nullptr);
    ASSERT_NE(brush.smoothed, nullptr);
    EXPECT_EQ(brush.smoothed->GetPointCount(), 3u);

    ASSERT_EQ(elements[1]->GetTypeId(), ElementTypeId::MarkerStroke);
    const MarkerProperties marker = RecordOf<MarkerProperties>(elements[1]);
    EXPECT_EQ(marker.size, 3.0f);
    EXPECT_EQ(marker.alpha, 255);
    ASSERT_NE(marker.first, nullptr);
    ASSERT_NE(marker.second, nullptr);
    EXPECT_EQ(marker.first->size, 3.0f);
    EXPECT_EQ(marker.second->colour, 0x060504u);

    ASSERT_EQ(elements[2]->GetTypeId(), ElementTypeId::PencilStroke);
    EXPECT_EQ(RecordOf<PencilProperties>(elements[2]).paint.colour, 0x010101u);
}

TEST_F(SvgOwnImport, PensAndFilledPathsByStrokeAndFill)
{
    const auto elements = ImportBody(
            // A fill-only pen: no outline drawn, width raised to 1.
            "<path qib:penfill=\"rgba(0,0,255,255)\" stroke-width=\"0.5\" " + std::string(kTwoSegments) +
            "/>"
            // A pen with a shadow in the compact form and a stroke gradient beside it.
            "<linearGradient id=\"strokeGrad7\" x1=\"0%\" x2=\"100%\"><stop offset=\"0%\" stop-color=\"rgb(255,0,0)\" "
            "stop-opacity=\"1\"/></linearGradient>"
            "<g stroke=\"url(#strokeGrad7)\" qib:stamp=\"pen\" qib:stampwidth=\"4\" qib:bevel=\"2.5\" "
            "qib:brush-type=\"11\" qib:shadow=\"9,3,4,20\" qib:shadow-color=\"rgba(0,0,255,100)\" " +
            kTwoSegments +
            "/>"
            // No stroke, no pen fill, a fill and three anchors: a filled path; two anchors: dropped.
            "<path fill=\"rgb(0,128,0)\" qib:stamp=\"simplepath\" " +
            kTwoSegments +
            "/><path fill=\"rgb(0,128,0)\" qib:stamp=\"simplepath\" qib:path=\"0,0,1,1,2,2 3,3,\"/>"
            // A plain path without pen fill or pen kind is not one of ours.
            "<path stroke=\"rgb(0,0,0)\" " +
            kTwoSegments + "/>");
    ASSERT_EQ(elements.size(), 3u);
    ASSERT_EQ(elements[0]->GetTypeId(), ElementTypeId::PenStroke);
    const PenProperties fillOnly = RecordOf<PenProperties>(elements[0]);
    EXPECT_EQ(fillOnly.width, 1.0f);
    EXPECT_EQ(fillOnly.stroke.alpha, 0);
    ASSERT_NE(fillOnly.fill, nullptr);
    EXPECT_EQ(fillOnly.fill->colour, 0xFF0000u);

    ASSERT_EQ(elements[1]->GetTypeId(), ElementTypeId::PenStroke);
    const PenProperties pen = RecordOf<PenProperties>(elements[1]);
    EXPECT_EQ(pen.width, 4.0f);
    EXPECT_EQ(pen.penType, 11);
    EXPECT_TRUE(pen.stroke.IsGradient());
    ASSERT_NE(pen.GetBevel(), nullptr);
    EXPECT_EQ(*pen.GetBevel(), 2.5f);
    ASSERT_NE(pen.shadow, nullptr);
    EXPECT_EQ(pen.shadow->blur, 9u);
    EXPECT_EQ(pen.shadow->offsetX, 3);
    EXPECT_EQ(pen.shadow->offsetY, 4);
    EXPECT_EQ(pen.shadow->size, 20);
    EXPECT_EQ(pen.shadow->colour, 0xFF0000u);
    EXPECT_EQ(pen.shadow->alpha, 100);

    EXPECT_EQ(elements[2]->GetTypeId(), ElementTypeId::SimplePath);
}

TEST_F(SvgOwnImport, ShapesEffectCopiesTrianglesAndPolygons)
{
    const auto elements = ImportBody(
            // The blurred copy of an effect draws nothing of its own.
            "<rect x=\"1\" y=\"1\" width=\"5\" height=\"5\" filter=\"url(#filter1)\"/>"
            "<rect x=\"1\" y=\"2\" width=\"5\" height=\"6\" rx=\"1.50\" filter=\"url(#filter1)\" "
            "qib:shadow-size=\"10\" qib:shadow-ofsx=\"2\" stroke=\"rgb(9,9,9)\" stroke-opacity=\"0.5\" "
            "stroke-width=\"3\" transform=\"rotate(30) translate(5,6)\"/>"
            // Right angle within a degree at the first point: a triangle.
            "<polygon points=\"0,0 100,0 1,100 \" qib:bounds=\"0,0,100,100\" qib:colorstroke=\"rgba(1,2,3,4)\"/>"
            // Two degrees off: a three-sided polygon.
            "<polygon points=\"0,0 100,0 -3,100 \" qib:bounds=\"0,0,100,100\"/>"
            // Twelve points keep the record's five sides.
            "<polygon points=\"0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 8,0 9,0 10,0 11,1 \" qib:bounds=\"0,0,10,10\"/>"
            "<polygon points=\"0,0 1,0 \" qib:bounds=\"0,0,10,10\"/>"
            "<ellipse cx=\"50\" cy=\"40\" rx=\"10\" ry=\"5\" fill=\"rgb(255,0,0)\" fill-opacity=\"0.5\"/>"
            "<line x1=\"1.5\" y1=\"2\" x2=\"30\" y2=\"40\" stroke=\"rgb(0,0,255)\" stroke-opacity=\"0.25\" "
            "qib:dashstyle=\"2\" qib:startcap=\"4\" qib:endcap=\"7\"/>");
    ASSERT_EQ(elements.size(), 6u);
    ASSERT_EQ(elements[0]->GetTypeId(), ElementTypeId::Rectangle);
    const RectangleProperties rect = RecordOf<RectangleProperties>(elements[0]);
    EXPECT_EQ(rect.bounds.left, 6.0f);
    EXPECT_EQ(rect.bounds.top, 8.0f);
    EXPECT_EQ(rect.bounds.right, 11.0f);
    EXPECT_EQ(rect.bounds.bottom, 14.0f);
    EXPECT_EQ(rect.rotation, 30.0f);
    EXPECT_EQ(rect.cornerRadius, 1.5f);
    EXPECT_EQ(rect.strokeWidth, 3.0f);
    EXPECT_EQ(rect.stroke.alpha, 128);
    ASSERT_NE(rect.shadow, nullptr);
    EXPECT_EQ(rect.shadow->size, 10);
    EXPECT_EQ(rect.shadow->offsetX, 2);
    EXPECT_EQ(rect.shadow->offsetY, 0);

    ASSERT_EQ(elements[1]->GetTypeId(), ElementTypeId::Triangle);
    const TriangleProperties triangle = RecordOf<TriangleProperties>(elements[1]);
    EXPECT_EQ(triangle.corner, kTriangleTopLeft); // the right angle at the top-left point
    EXPECT_EQ(triangle.stroke.alpha, 4);
    ASSERT_EQ(elements[2]->GetTypeId(), ElementTypeId::Polygon);
    EXPECT_EQ(RecordOf<PolygonProperties>(elements[2]).sides, 3);
    ASSERT_EQ(elements[3]->GetTypeId(), ElementTypeId::Polygon);
    EXPECT_EQ(RecordOf<PolygonProperties>(elements[3]).sides, 5);

    ASSERT_EQ(elements[4]->GetTypeId(), ElementTypeId::Ellipse);
    const EllipseProperties ellipse = RecordOf<EllipseProperties>(elements[4]);
    EXPECT_EQ(ellipse.bounds.left, 40.0f);
    EXPECT_EQ(ellipse.bounds.bottom, 45.0f);
    EXPECT_EQ(ellipse.strokeWidth, 0.0f);
    EXPECT_EQ(ellipse.stroke.alpha, 255); // no outline attribute: an opaque black outline paint
    ASSERT_NE(ellipse.fill, nullptr);
    EXPECT_EQ(ellipse.fill->alpha, 128);

    ASSERT_EQ(elements[5]->GetTypeId(), ElementTypeId::Line);
    const LineProperties line = RecordOf<LineProperties>(elements[5]);
    EXPECT_EQ(line.start.x, 1.5f);
    EXPECT_EQ(line.end.y, 40.0f);
    EXPECT_EQ(line.strokeWidth, 1.0f);
    EXPECT_EQ(line.stroke.alpha, 64);
    EXPECT_EQ(line.dashStyle, 2);
    EXPECT_EQ(line.startCap, 4);
    EXPECT_EQ(line.endCap, 7);
}

TEST_F(SvgOwnImport, MasksBecomeEraseStrokesOfTheElementsThatNameThem)
{
    const auto elements = ImportBody(
            "<g qib:erasable=\"\" mask=\"url(#Mask5)\"><rect x=\"0\" y=\"0\" width=\"50\" height=\"50\"/></g>"
            "<rect x=\"60\" y=\"0\" width=\"10\" height=\"10\"/>"
            "<mask id=\"Mask5\"><rect x=\"0\" y=\"0\" width=\"200\" height=\"100\" qib:accessory=\"maskbackground\"/>"
            "<ellipse cx=\"10\" cy=\"12\" rx=\"3\" ry=\"3\" fill=\"rgb(0,0,0)\"/>"
            "<path stroke-width=\"4.000\" qib:path=\"1,1,2,2,3,3 4,4,\" transform=\"matrix(1,0,0,1,5,6)\"/></mask>"
            // A mask that comes before anything names it erases nothing.
            "<mask id=\"Mask9\"><ellipse cx=\"1\" cy=\"1\" rx=\"1\" ry=\"1\"/></mask>"
            "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" mask=\"url(#Mask9)\"/>");
    ASSERT_EQ(elements.size(), 3u);
    const RectangleProperties erased = RecordOf<RectangleProperties>(elements[0]);
    ASSERT_EQ(erased.GetCount(), 2u);
    const EraseStroke* path = erased.head; // newest first
    const EraseStroke* dot = path->next;
    EXPECT_EQ(dot->width, 6.0f);
    EXPECT_EQ(dot->centreLine.GetPointCount(), 1u);
    EXPECT_EQ(path->width, 4.0f);
    EXPECT_EQ(path->transform.m[12], 5.0f);
    EXPECT_EQ(RecordOf<RectangleProperties>(elements[1]).GetCount(), 0u);
    EXPECT_EQ(RecordOf<RectangleProperties>(elements[2]).GetCount(), 0u);
}

TEST_F(SvgOwnImport, CustomBrushStrokesTakeTheirSymbolsPictureOnce)
{
    const std::string symbol = "<symbol id=\"Symbol3\"><image x=\"0\" y=\"0\" width=\"4px\" height=\"4px\" "
                               "xlink:href=\"data:image/png;base64," +
                               std::string(kRedPng) + "\"/></symbol>";
    const std::string group = "<g qib:stamp=\"custombrush\" qib:stampid=\"Symbol3\" qib:usecolor=\"1\" "
                              "qib:flipxy=\"1 0\" qib:jitterxy=\"0 1\" qib:counters=\"3 2 77\" "
                              "qib:pressure=\"1 0 0 0 0 0 1\" qib:strokeattr=\"2.0 6.0 0.5 10.0 0.75 0.25\" "
                              "qib:jitterattr=\"0.1 0.2 0.3 0.4\" qib:strokecolor=\"rgb(0,255,0)\" " +
                              std::string(kTwoSegments) + "/>";
    const auto elements = ImportBody(symbol + group + group);
    ASSERT_EQ(elements.size(), 1u);
    ASSERT_EQ(elements[0]->GetTypeId(), ElementTypeId::CustomBrush);
    const CustomBrushProperties record = RecordOf<CustomBrushProperties>(elements[0]);
    const CustomBrushStyle& style = record.style;
    EXPECT_TRUE(style.HasStamp());
    EXPECT_TRUE(style.useImageColours);
    EXPECT_TRUE(style.flipVertically);
    EXPECT_FALSE(style.flipHorizontally);
    EXPECT_TRUE(style.scatterY);
    EXPECT_EQ(style.count, 3);
    EXPECT_EQ(style.countFade, 2);
    EXPECT_EQ(style.seed, 77);
    EXPECT_TRUE(style.sizeByPressure);
    EXPECT_TRUE(style.angleByPressure);
    EXPECT_FALSE(style.spacingByPressure);
    EXPECT_EQ(style.outlineWidth, 2.0f);
    EXPECT_EQ(style.size, 6.0f);
    EXPECT_EQ(style.roundness, 0.5f);
    EXPECT_EQ(style.angle, 10.0f);
    EXPECT_EQ(style.hardness, 0.75f);
    EXPECT_EQ(style.spacing, 0.25f);
    EXPECT_EQ(style.sizeJitter, 0.4f);
    EXPECT_EQ(style.GetStampPaint().GetColour(), 0x00FF00u);
}

TEST_F(SvgOwnImport, LayersBackgroundAndTheRestOfTheRoot)
{
    const std::string rect = "<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>";
    ASSERT_EQ(0, Import(OwnDocument("<rect id=\"background\" x=\"0\" y=\"0\" width=\"200\" height=\"100\" "
                                    "fill=\"rgb(0,0,255)\" fill-opacity=\"0.5\"/>"
                                    "<g class=\"A\">" +
                                    rect + "</g><g class=\"B\">" + rect + rect + "</g><defs/>" + rect)));
    EXPECT_EQ(project.width, 200);
    EXPECT_EQ(project.height, 100);
    EXPECT_EQ(project.GetBackgroundColorRef(), 0xFF0000u);
    EXPECT_EQ(project.background >> 24, 128u);
    ASSERT_EQ(project.CountLayers(), 2u);
    EXPECT_STREQ(project.layers->name, L"A");
    EXPECT_STREQ(project.GetLastLayer()->name, L"B");
    EXPECT_EQ(LayerElements(project.layers).size(), 1u);
    // The rectangle after "defs" joins the last layer; the layer groups are not converted again.
    EXPECT_EQ(LayerElements(project.GetLastLayer()).size(), 3u);
}

TEST_F(SvgOwnImport, ShapesWithoutLayerGroupsGoToTheExistingLayer)
{
    const auto elements = ImportBody("<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/><g><line x1=\"0\" y1=\"0\" "
                                     "x2=\"1\" y2=\"1\"/></g>");
    EXPECT_EQ(project.CountLayers(), 1u);
    EXPECT_EQ(elements.size(), 2u);
}

TEST_F(SvgOwnImport, TextBoxLinesMakeOneRichText)
{
    const std::string line = "<text x=\"10.0\" y=\"20.0\" width=\"50.0\" height=\"12.0\" font-size=\"24px\" "
                             "font-family=\"Tahoma\" fill=\"rgba(255,0,0,255)\" fill-opacity=\"0.5\" "
                             "font-weight=\"bold\"><tspan x=\"10.0\">Hello</tspan></text>";
    const auto elements = ImportBody(
            "<g qib:text-alignX=\"2\" qib:bounds=\"10.000,20.000,110.000,80.000\" transform=\"translate(5,6)\">" +
            line + line + line +
            "<text filter=\"url(#filter2)\" x=\"1\" y=\"1\" width=\"1\" height=\"1\" font-size=\"3\" "
            "font-family=\"Tahoma\"/></g>");
    ASSERT_EQ(elements.size(), 1u);
    ASSERT_EQ(elements[0]->GetTypeId(), ElementTypeId::RichText);
    const RichTextProperties record = RecordOf<RichTextProperties>(elements[0]);
    EXPECT_EQ(CountTextRuns(record.runs), 3u);
    EXPECT_EQ(record.box.left, 15.0f);
    EXPECT_EQ(record.box.top, 26.0f);
    EXPECT_EQ(record.horizontalAlign, 0); // without a vertical alignment neither is read
    EXPECT_EQ(record.verticalAlign, 0);
    const TextRun& run = *record.runs;
    EXPECT_EQ(run.fontSize, 24.0f);
    EXPECT_STREQ(run.faceName, L"Tahoma");
    EXPECT_EQ(run.colour.colour, 0x0000FFu);
    EXPECT_EQ(run.colour.alpha, 128);
    EXPECT_EQ(run.bold, 1);
    EXPECT_STREQ(run.text.Text(), L"Hello");
}

TEST_F(SvgOwnImport, PixelCellsGatherByTheirIds)
{
    const auto cell = [](int id, int x, int y, const char* colour) {
        return "<path d=\" M" + std::to_string(x) + ".0," + std::to_string(y) + ".0 L1.0,0.0 Z\" stroke=\"" + colour +
               "\" qib:stamp=\"pixel\" qib:pixelpathid=\"" + std::to_string(id) + "\" qib:path=\"0,0,1,1,1,1 1,1,\"/>";
    };
    const auto elements =
            ImportBody(cell(1, 5, 2, "rgb(255,0,0)") + cell(1, 3, 2, "rgb(0,255,0)") + cell(2, 7, 7, "rgb(0,0,255)"));
    ASSERT_EQ(elements.size(), 2u);
    ASSERT_EQ(elements[0]->GetTypeId(), ElementTypeId::PixelArtBrush);
    const PixelArtProperties first = RecordOf<PixelArtProperties>(elements[0]);
    ASSERT_EQ(CountPixelCells(first.cells), 2u);
    EXPECT_EQ(first.cells->x, 3); // sorted along the row
    EXPECT_EQ(first.cells->colour, 0x00FF00u);
    EXPECT_EQ(CountPixelCells(RecordOf<PixelArtProperties>(elements[1]).cells), 1u);
}

TEST_F(SvgOwnImport, OwnSizesAreCheckedLikeOtherFiles)
{
    struct Case {
        const char* size;
        int result;
        bool message;
    };
    const Case cases[] = {
            {"width=\"12000\" height=\"100\"", 2, true}, {"width=\"1e40\" height=\"100\"", 2, true},
            {"width=\"100\" height=\"0\"", 2, false},    {"width=\"-5\" height=\"100\"", 2, false},
            {"width=\"NaN\" height=\"100\"", 2, false},  {"width=\"10000px\" height=\"10000\"", 0, false},
    };
    for (const Case& c : cases) {
        request.errorShown = 0;
        task.errors.clear();
        EXPECT_EQ(c.result, Import(OwnDocument("", c.size))) << c.size;
        EXPECT_EQ(c.message, request.errorShown != 0) << c.size;
    }
}

TEST_F(SvgOwnImport, HostileOwnDocumentsEndQuicklyAndOpenNothingOutside)
{
    // Pictures that the relative and absolute names would reach if they were followed; the document
    // lives in a folder below them.
    LBuffer bytes;
    ASSERT_TRUE(DecodeBase64Text(
            bytes,
            L"iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8DwH4QZYAwAR8oH+WdZbrcAAAAASUVORK5CYII="));
    const std::string png(reinterpret_cast<const char*>(bytes.data), bytes.size);
    WriteScratchFile(L"x.png", png);
    ASSERT_TRUE(CreateDirectoryW(PathOf(L"sub").c_str(), nullptr));
    WriteScratchFile(L"sub\\y.png", png);
    std::string uses = "<symbol id=\"s0\"><rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></symbol>";
    for (int i = 1; i <= 30; ++i)
        uses += "<symbol id=\"s" + std::to_string(i) + "\"><use xlink:href=\"#s" + std::to_string(i - 1) +
                "\"/><use xlink:href=\"#s" + std::to_string(i - 1) + "\"/></symbol>";
    std::string manyNames;
    for (int i = 0; i < 10000; ++i)
        manyNames += "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" mask=\"url(#Mask1)\"/>";
    manyNames += "<mask id=\"Mask1\">";
    for (int i = 0; i < 5; ++i)
        manyNames += "<path stroke-width=\"2\" qib:path=\"1,1,2,2,3,3 4,4,\"/>";
    manyNames += "</mask>";
    const std::string laughs = "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>";
    const std::string image = "<image x=\"0\" y=\"0\" width=\"1px\" height=\"1px\" xlink:href=\"";
    const std::string outside = image + "..\\x.png\"/>" + image + "../x.png\"/>" + image + "C:\\x.png\"/>" + image +
                                "\\\\host\\s\\x.png\"/>";
    struct Case {
        std::string text;
        size_t images;
    };
    const Case cases[] = {
            {OwnDocument(uses + "<use xlink:href=\"#s30\"/>"), 0},
            {OwnDocument(manyNames), 0},
            {"<?xml version=\"1.0\"?>" + laughs + OwnDocument("<text>&d;&d;&d;</text>").substr(21), 0},
            {OwnDocument(outside), 0},
            {OwnDocument(image + "y.png\"/>"), 1},
    };
    for (const Case& c : cases) {
        Project fresh(L"Untitled");
        SvgImportRequest own;
        own.project = &fresh;
        const std::wstring path = WriteScratchFile(L"sub\\in.svg", c.text);
        own.path.Assign(path.c_str());
        int result = -1;
        const auto started = std::chrono::steady_clock::now();
        ImportSvgFile(own, &result, &task);
        EXPECT_LT(std::chrono::steady_clock::now() - started, kHostileInputTimeLimit);
        size_t images = 0;
        for (const Element* element : LayerElements(fresh.layers))
            images += element->GetTypeId() == ElementTypeId::Image ? 1 : 0;
        EXPECT_EQ(images, c.images);
        EXPECT_LE(own.eraseStrokesAdded, kSvgImportMaxEraseStrokes);
    }
}
