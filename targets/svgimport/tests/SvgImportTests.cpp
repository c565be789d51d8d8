#include "testsupport/HostileInputTimeLimit.h"
#include "targets/svgimport/SvgImport.h"

#include "codecs/svg/SvgItems.h"
#include "document/history/AutoRecoveryWorker.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/RecoveryCopy.h"
#include "elements/EllipseElement.h"
#include "elements/RectangleElement.h"
#include "elements/freehand/PenStroke.h"
#include "elements/images/ImageElement.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/LFile.h"
#include "foundation/threads/LNullTaskContext.h"
#include "targets/raster/RasterTarget.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgShapeImport.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/RecoveryFolderSession.h"
#include "testsupport/ScratchFolder.h"
#include "text/elements/TextElement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

namespace {

const bool kImageCodecsSvgImport = RegisterImageCodecsSession();
// Recovery copies of the documents tests import into go to a folder of the run's own.
const bool kRecoveryFolderSvgImport = RegisterRecoveryFolderSession();

const wchar_t kTooLarge[] = L"Project dimension is too large. Maximum width and height is 10000 pixels.";

std::string SvgDocument(const std::string& rootAttributes, const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + ">" + body +
           "</svg>";
}

std::vector<Element*> ElementsOf(const Project& project)
{
    std::vector<Element*> out;
    for (Element* element = project.layers ? project.layers->elements : nullptr; element; element = element->next)
        out.push_back(element);
    return out;
}

// Records the boxes of the images it is asked to make into elements; makes none.
std::vector<LRectF> g_imageBoxes;
Element* RecordImageBox(LImage& picture, const LRectF& box)
{
    EXPECT_TRUE(picture.IsValid());
    g_imageBoxes.push_back(box);
    return nullptr;
}

class SvgImport : public ScratchFolderTest {
protected:
    // Imports the document into the project; the result code.
    int Import(const std::string& text)
    {
        const std::wstring path = WriteScratchFile(L"in.svg", text);
        request.path.Assign(path.c_str());
        request.project = &project;
        int result = -1;
        ImportSvgFile(request, &result, &task);
        return result;
    }

    Project project{L"Untitled"};
    SvgImportRequest request;
    RecordingTaskContext task;
};

} // namespace

TEST_F(SvgImport, DocumentSizesAboveTheLimitOrNotPositiveFail)
{
    struct Case {
        const char* attributes;
        int result;
        bool message;
    } cases[] = {
            {"width=\"12000\" height=\"100\"", 2, true},
            {"width=\"100\" height=\"10001\"", 2, true},
            {"width=\"500\" height=\"500\" viewBox=\"0 0 20000 500\"", 2, true},
            {"width=\"1e40\" height=\"100\"", 2, true},
            {"width=\"0\" height=\"100\"", 2, false},
            {"width=\"100\" height=\"-5px\"", 2, false},
            {"width=\"nan\" height=\"100\"", 2, false},
            {"width=\"10000\" height=\"10000\"", 0, false},
    };
    for (const Case& c : cases) {
        task.errors.clear();
        request.errorShown = 0;
        EXPECT_EQ(Import(SvgDocument(c.attributes, "<rect width=\"5\" height=\"5\"/>")), c.result) << c.attributes;
        if (c.message) {
            ASSERT_EQ(task.errors.size(), 1u) << c.attributes;
            EXPECT_EQ(task.errors[0], kTooLarge);
            EXPECT_EQ(request.errorShown, 1);
        } else {
            EXPECT_TRUE(task.errors.empty()) << c.attributes;
            EXPECT_EQ(request.errorShown, 0);
        }
    }
    EXPECT_EQ(project.width, 10000);
    EXPECT_EQ(project.height, 10000);
    EXPECT_EQ(project.background, 0xFFFFFFFFu);
}

// Importing into a project that belongs to a document wakes its recovery copy (the canvas is resized);
// once the documents are gone no copy is left, whether it was written or only reserved.
TEST_F(SvgImport, ImportsIntoDocumentsLeaveNoRecoveryCopy)
{
    const std::wstring path =
            WriteScratchFile(L"in.svg", SvgDocument("width=\"40\" height=\"30\"", "<rect width=\"5\" height=\"5\"/>"));
    SetRecoveryFolderForTesting(m_folder);
    for (int i = 0; i < 3; ++i) {
        ProjectDocument document(L"Untitled");
        Project* target = new Project(L"Untitled");
        document.AddProject(target);
        SvgImportRequest into;
        into.path.Assign(path.c_str());
        into.project = target;
        int result = -1;
        ImportSvgFile(into, &result, nullptr);
        EXPECT_EQ(0, result);
        EXPECT_EQ(1u, ElementsOf(*target).size());
        AutoRecoveryWorker* worker = target->history.GetWorker();
        ASSERT_NE(nullptr, worker);
        worker->WaitUntilIdle();
        if (i == 0) {
            // This document's copy reaches the disk; the others stay reserved or cancelled.
            target->history.RequestRecoveryCopy();
            worker->WaitUntilIdle();
            EXPECT_GT(GetFileSizeOfPath(document.recoveryPath), 0u);
        }
    }
    SetRecoveryFolderForTesting(RecoveryFolderSession::Folder());
    EXPECT_EQ(std::vector<std::wstring>{L"in.svg"}, ListNames());
}

TEST_F(SvgImport, DamagedDocumentsFailByNameAndAddNothing)
{
    const std::string whole =
            SvgDocument("width=\"40\" height=\"30\"", "<rect width=\"5\" height=\"5\"/><g><circle r=\"4\"/></g>");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
            {"cut after a whole shape", whole.substr(0, whole.find("<g>") + 3)},
            {"cut inside a tag", whole.substr(0, whole.find("<circle") + 5)},
            {"closed by the wrong tag",
             SvgDocument("width=\"40\" height=\"30\"", "<g><rect width=\"5\" height=\"5\"/></a>")},
    };
    for (const auto& c : cases) {
        task.errors.clear();
        request.errorShown = 0;
        EXPECT_EQ(2, Import(c.text)) << c.name;
        EXPECT_TRUE(ElementsOf(project).empty()) << c.name;
        ASSERT_EQ(1u, task.errors.size()) << c.name;
        const std::wstring start =
                L"Unable to load the SVG file " + std::wstring(request.path.Text()) + L", it is damaged.";
        EXPECT_EQ(0u, task.errors[0].find(start)) << c.name;
        EXPECT_EQ(1, request.errorShown) << c.name;
    }
    // The whole document opens.
    task.errors.clear();
    EXPECT_EQ(0, Import(whole));
    EXPECT_EQ(2u, ElementsOf(project).size());
}

TEST_F(SvgImport, ViewBoxCornerBecomesTheCanvasOrigin)
{
    ASSERT_EQ(Import(SvgDocument("width=\"300\" height=\"200\" viewBox=\"100 50 300 200\"",
                                 "<rect x=\"100\" y=\"50\" width=\"30\" height=\"20\" fill=\"#00ff00\"/>"
                                 "<circle cx=\"120\" cy=\"70\" r=\"10\" stroke=\"blue\" stroke-width=\"3\"/>")),
              0);
    EXPECT_EQ(request.canvasWidth, 300);
    EXPECT_EQ(project.height, 200);
    const std::vector<Element*> elements = ElementsOf(project);
    ASSERT_EQ(elements.size(), 2u);
    const auto* rectangle = dynamic_cast<RectangleElement*>(elements[0]);
    ASSERT_NE(rectangle, nullptr);
    const RectangleProperties box = rectangle->GetProperties();
    EXPECT_FLOAT_EQ(box.bounds.left, 0.0f);
    EXPECT_FLOAT_EQ(box.bounds.top, 0.0f);
    EXPECT_FLOAT_EQ(box.bounds.right, 30.0f);
    EXPECT_FLOAT_EQ(box.bounds.bottom, 20.0f);
    EXPECT_FLOAT_EQ(box.strokeWidth, 0.0f);
    ASSERT_NE(box.fill, nullptr);
    EXPECT_EQ(box.fill->colour, 0x00FF00u);

    const auto* circle = dynamic_cast<EllipseElement*>(elements[1]);
    ASSERT_NE(circle, nullptr);
    const EllipseProperties round = circle->GetProperties();
    EXPECT_FLOAT_EQ(round.bounds.left, 10.0f);
    EXPECT_FLOAT_EQ(round.bounds.top, 10.0f);
    EXPECT_FLOAT_EQ(round.bounds.right, 30.0f);
    EXPECT_FLOAT_EQ(round.bounds.bottom, 30.0f);
    EXPECT_FLOAT_EQ(round.strokeWidth, 3.0f);
    EXPECT_EQ(round.stroke.colour, 0xFF0000u);
}

TEST_F(SvgImport, ScaledRectangleScalesPositionAndSize)
{
    ASSERT_EQ(Import(SvgDocument("width=\"200\" height=\"200\"",
                                 "<rect transform=\"scale(2)\" x=\"10\" y=\"5\" width=\"30\" height=\"20\"/>")),
              0);
    const std::vector<Element*> elements = ElementsOf(project);
    ASSERT_EQ(elements.size(), 1u);
    const LRectF bounds = static_cast<RectangleElement*>(elements[0])->GetProperties().bounds;
    EXPECT_FLOAT_EQ(bounds.left, 20.0f);
    EXPECT_FLOAT_EQ(bounds.top, 10.0f);
    EXPECT_FLOAT_EQ(bounds.right, 80.0f);
    EXPECT_FLOAT_EQ(bounds.bottom, 50.0f);
}

TEST_F(SvgImport, TransformsTurnAndMoveRectanglesAndEllipses)
{
    ASSERT_EQ(Import(SvgDocument("width=\"200\" height=\"200\"",
                                 "<rect x=\"40\" y=\"20\" width=\"40\" height=\"20\" transform=\"rotate(30)\"/>"
                                 "<g transform=\"translate(5,7)\"><ellipse cx=\"10\" cy=\"10\" rx=\"4\" ry=\"2\" "
                                 "transform=\"translate(100,0) scale(2)\"/></g>"
                                 "<circle cx=\"10\" cy=\"10\" r=\"5\" transform=\"translate(50,60)\"/>"
                                 "<rect width=\"10\" height=\"10\" transform=\"matrix(1 0 0.5 1 0 0)\"/>")),
              0);
    const std::vector<Element*> elements = ElementsOf(project);
    ASSERT_EQ(elements.size(), 4u);
    // The rectangle keeps its size and turns about its centre, which the rotation carries round.
    const auto* turned = dynamic_cast<RectangleElement*>(elements[0]);
    ASSERT_NE(turned, nullptr);
    const RectangleProperties rect = turned->GetProperties();
    const double angle = 30.0 * 3.14159265358979323846 / 180.0;
    const double cx = 60.0 * std::cos(angle) - 30.0 * std::sin(angle);
    const double cy = 60.0 * std::sin(angle) + 30.0 * std::cos(angle);
    EXPECT_NEAR(rect.rotation, 30.0f, 1e-3);
    EXPECT_NEAR((rect.bounds.left + rect.bounds.right) / 2.0, cx, 1e-3);
    EXPECT_NEAR((rect.bounds.top + rect.bounds.bottom) / 2.0, cy, 1e-3);
    EXPECT_NEAR(rect.bounds.right - rect.bounds.left, 40.0, 1e-3);
    EXPECT_NEAR(rect.bounds.bottom - rect.bounds.top, 20.0, 1e-3);
    // The group's and the ellipse's own transforms both apply.
    const auto* moved = dynamic_cast<EllipseElement*>(elements[1]);
    ASSERT_NE(moved, nullptr);
    const LRectF ellipse = moved->GetProperties().bounds;
    EXPECT_NEAR(ellipse.left, 117.0f, 1e-3);
    EXPECT_NEAR(ellipse.top, 23.0f, 1e-3);
    EXPECT_NEAR(ellipse.right, 133.0f, 1e-3);
    EXPECT_NEAR(ellipse.bottom, 31.0f, 1e-3);
    EXPECT_EQ(moved->GetProperties().rotation, 0.0f);
    const auto* circle = dynamic_cast<EllipseElement*>(elements[2]);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetProperties().bounds.left, 55.0f, 1e-3);
    EXPECT_NEAR(circle->GetProperties().bounds.bottom, 75.0f, 1e-3);
    // A skewed box is no rectangle: its outline becomes a pen stroke.
    EXPECT_NE(dynamic_cast<PenStroke*>(elements[3]), nullptr);
}

TEST_F(SvgImport, NonzeroFillsKeepOverlappingAndRepeatedFigures)
{
    const struct {
        const char* name;
        const char* path;
        const char* rule;
        size_t pens;
    } cases[] = {
            {"overlapping squares", "M0 0H20V20H0Z M10 10H30V30H10Z", "", 2},
            {"overlapping squares, even-odd", "M0 0H20V20H0Z M10 10H30V30H10Z", "fill-rule=\"evenodd\"", 1},
            {"a repeated figure", "M0 0H20V20H0Z M0 0H20V20H0Z", "", 2},
            {"a ring drawn the other way inside", "M0 0H40V40H0Z M10 10V30H30V10Z", "", 1},
            {"a square drawn the same way inside", "M0 0H40V40H0Z M10 10H30V30H10Z", "", 2},
            {"overlapping squares drawn opposite ways", "M0 0H20V20H0Z M10 10V30H30V10Z", "", 1},
            {"a ring with an island", "M0 0H60V60H0Z M10 10V50H50V10Z M20 20H40V40H20Z", "", 1},
            {"apart", "M0 0H10V10H0Z M50 50H60V60H50Z", "", 1},
    };
    for (const auto& c : cases) {
        Project fresh{L"Untitled"};
        request.project = &fresh;
        const std::wstring path = WriteScratchFile(
                L"rule.svg", SvgDocument("width=\"100\" height=\"100\"",
                                         std::string("<path fill=\"#c03020\" ") + c.rule + " d=\"" + c.path + "\"/>"));
        request.path.Assign(path.c_str());
        int result = -1;
        ImportSvgFile(request, &result, &task);
        EXPECT_EQ(0, result) << c.name;
        const std::vector<Element*> elements = ElementsOf(fresh);
        EXPECT_EQ(c.pens, elements.size()) << c.name;
        for (Element* element : elements)
            EXPECT_NE(nullptr, dynamic_cast<PenStroke*>(element)) << c.name;
    }
    request.project = &project;
}

TEST_F(SvgImport, PolygonAndPathBecomePenStrokes)
{
    ASSERT_EQ(Import(SvgDocument("width=\"200\" height=\"200\"",
                                 "<polygon points=\"10,10 50,10 50,50 10,50\" stroke=\"black\" stroke-width=\"2\"/>"
                                 "<path d=\"M 0 0 L 20 0 L 20 20 Z M 40 40 L 60 40\" "
                                 "stroke=\"red\" stroke-opacity=\"0.5\" fill=\"none\"/>"
                                 "<path d=\"M 0 0 L 5 5\" stroke=\"red\"/>")),
              0);
    const std::vector<Element*> elements = ElementsOf(project);
    ASSERT_EQ(elements.size(), 3u);
    const auto* polygon = dynamic_cast<PenStroke*>(elements[0]);
    ASSERT_NE(polygon, nullptr);
    const PenProperties pen = polygon->GetProperties();
    ASSERT_NE(pen.smoothed, nullptr);
    EXPECT_EQ(pen.smoothed->GetPointCount(), 4u);
    EXPECT_FALSE(pen.smoothed->IsClosed());
    EXPECT_FLOAT_EQ(pen.smoothed->Last()->position.y, 50.0f);
    EXPECT_FLOAT_EQ(pen.width, 2.0f);
    EXPECT_FLOAT_EQ(pen.smoothing, 0.0f);

    const auto* translucent = dynamic_cast<PenStroke*>(elements[1]);
    ASSERT_NE(translucent, nullptr);
    const PenProperties joined = translucent->GetProperties();
    EXPECT_EQ(joined.fillClip, 0);
    EXPECT_EQ(joined.stroke.colour, 0x0000FFu);
    ASSERT_NE(joined.smoothed, nullptr);
    // Both figures end up in the one path, the second one starting a new figure.
    uint32_t figureStarts = 0;
    for (PathPoint* anchor = joined.smoothed->First(); anchor; anchor = anchor->Next())
        figureStarts += anchor->kind != 0 ? 1 : 0;
    EXPECT_GE(figureStarts, 1u);
    EXPECT_FLOAT_EQ(joined.smoothed->Last()->position.x, 60.0f);
    EXPECT_EQ(static_cast<PenStroke*>(elements[2])->GetProperties().fillClip, 1);
}

TEST_F(SvgImport, GradientFillsSpanTheElementBounds)
{
    ASSERT_EQ(Import(SvgDocument(
                      "width=\"400\" height=\"200\"",
                      "<defs><linearGradient id=\"l\" gradientUnits=\"userSpaceOnUse\" x1=\"100\" y1=\"0\" "
                      "x2=\"200\" y2=\"0\"><stop offset=\"0\" stop-color=\"#ff0000\"/>"
                      "<stop offset=\"0.25\" stop-color=\"#00ff00\"/><stop offset=\"1\" stop-color=\"#0000ff\"/>"
                      "</linearGradient>"
                      "<radialGradient id=\"r\"><stop offset=\"0\" stop-color=\"#ffffff\"/>"
                      "<stop offset=\"1\" stop-color=\"#000000\"/></radialGradient></defs>"
                      "<rect x=\"100\" y=\"0\" width=\"100\" height=\"50\" fill=\"url(#l)\"/>"
                      "<ellipse cx=\"300\" cy=\"100\" rx=\"50\" ry=\"50\" fill=\"url(#r)\"/>")),
              0);
    const std::vector<Element*> elements = ElementsOf(project);
    ASSERT_EQ(elements.size(), 2u);
    const RectangleProperties box = static_cast<RectangleElement*>(elements[0])->GetProperties();
    ASSERT_TRUE(box.fill && box.fill->IsGradient());
    const GradientStyle& linear = *box.fill->gradient;
    EXPECT_EQ(linear.radial, 0);
    EXPECT_NEAR(linear.start.x, 0.0f, 1e-4f);
    EXPECT_NEAR(linear.end.x, 1.0f, 1e-4f);
    ASSERT_EQ(linear.stopCount, 3u);
    EXPECT_EQ(linear.stopColours[0].colour, 0x0000FFu);
    EXPECT_FLOAT_EQ(linear.stopPositions[1], 0.25f);
    EXPECT_EQ(linear.stopColours[1].colour, 0x00FF00u);
    EXPECT_EQ(linear.stopColours[2].colour, 0xFF0000u);

    const EllipseProperties round = static_cast<EllipseElement*>(elements[1])->GetProperties();
    ASSERT_TRUE(round.fill && round.fill->IsGradient());
    const GradientStyle& radial = *round.fill->gradient;
    EXPECT_EQ(radial.radial, 1);
    ASSERT_EQ(radial.stopCount, 2u);
    EXPECT_EQ(radial.stopColours[0].colour, 0x000000u); // white at the centre comes last
    EXPECT_EQ(radial.stopColours[1].colour, 0xFFFFFFu);
    EXPECT_FLOAT_EQ(radial.stopPositions[0], 0.0f);
    EXPECT_FLOAT_EQ(radial.stopPositions[1], 1.0f);
}

TEST_F(SvgImport, TextChunksBecomeOneTextElementEach)
{
    ASSERT_EQ(Import(SvgDocument("width=\"300\" height=\"200\"",
                                 "<text font-family=\"Arial\" font-size=\"20\" font-weight=\"bold\" fill=\"#0000ff\">"
                                 "<tspan x=\"10\" y=\"40\">First</tspan><tspan x=\"10\" y=\"90\">Second</tspan>"
                                 "</text>")),
              0);
    const std::vector<Element*> elements = ElementsOf(project);
    ASSERT_EQ(elements.size(), 2u);
    const TextProperties first = static_cast<TextElement*>(elements[0])->GetProperties();
    const TextProperties second = static_cast<TextElement*>(elements[1])->GetProperties();
    EXPECT_STREQ(first.text.Text(), L"First");
    EXPECT_STREQ(second.text.Text(), L"Second");
    EXPECT_EQ(first.fontSize, 20u);
    EXPECT_EQ(first.bold, 1);
    EXPECT_EQ(first.colour.colour, 0xFF0000u);
    EXPECT_GT(first.box.Width(), 0.0f);
    EXPECT_GT(first.box.Height(), 0.0f);
    EXPECT_GT(second.box.top, first.box.top);
}

TEST_F(SvgImport, ImagesOnlyFromPlainNamesBesideTheFile)
{
    LImage picture;
    picture.Create(0, 4, 3);
    ASSERT_TRUE(picture.IsValid());
    picture.Fill(LImageColour{});
    LBuffer png;
    ASSERT_EQ(LImage::EncodeToMemory(picture, png, kMemoryImagePng), 0);
    const std::string bytes(reinterpret_cast<const char*>(png.data), png.size);
    WriteScratchFile(L"x.png", bytes);
    const SvgImageElementMaker previous = SetSvgImageElementMaker(RecordImageBox);
    g_imageBoxes.clear();
    const auto started = std::chrono::steady_clock::now();
    const int result = Import(SvgDocument(
            "width=\"100\" height=\"100\" viewBox=\"10 0 100 100\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"",
            "<image xlink:href=\"../x.png\" x=\"0\" y=\"0\" width=\"4\" height=\"3\"/>"
            "<image xlink:href=\"C:\\x.png\" x=\"0\" y=\"0\" width=\"4\" height=\"3\"/>"
            "<image xlink:href=\"\\\\host\\s\\x.png\" x=\"0\" y=\"0\" width=\"4\" height=\"3\"/>"
            "<image xlink:href=\"x.png\" x=\"30\" y=\"20\" width=\"4\" height=\"3\"/>"));
    SetSvgImageElementMaker(previous);
    EXPECT_LT(std::chrono::steady_clock::now() - started, kHostileInputTimeLimit);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(g_imageBoxes.size(), 1u);
    EXPECT_FLOAT_EQ(g_imageBoxes[0].left, 20.0f);
    EXPECT_FLOAT_EQ(g_imageBoxes[0].top, 20.0f);
    EXPECT_FLOAT_EQ(g_imageBoxes[0].right, 24.0f);
}

// A 4 x 3 PNG filled with one colour.
std::string FilledPng(LImageColour colour)
{
    LImage picture;
    picture.Create(0, 4, 3);
    EXPECT_TRUE(picture.IsValid());
    picture.Fill(colour);
    LBuffer png;
    EXPECT_EQ(LImage::EncodeToMemory(picture, png, kMemoryImagePng), 0);
    return std::string(reinterpret_cast<const char*>(png.data), png.size);
}

TEST_F(SvgImport, EmbeddedAndBesideImagesBecomeImageElements)
{
    const LImageColour embeddedColour = 0xFF102030u, besideColour = 0xFF405060u;
    const std::string embedded = FilledPng(embeddedColour);
    LByteString base64;
    EncodeBase64(base64, embedded.data(), static_cast<uint32_t>(embedded.size()), kBase64NoLineBreaks);
    WriteScratchFile(L"x.png", FilledPng(besideColour));
    const std::string body = "<image xlink:href=\"data:image/png;base64," + std::string(base64.Text()) +
                             "\" x=\"15\" y=\"10\" width=\"40\" height=\"30\"/>"
                             "<image xlink:href=\"../x.png\" x=\"0\" y=\"0\" width=\"4\" height=\"3\"/>"
                             "<image xlink:href=\"x.png\" x=\"30\" y=\"20\" width=\"8\" height=\"6\"/>";
    ASSERT_EQ(Import(SvgDocument("width=\"100\" height=\"100\" viewBox=\"10 5 100 100\" "
                                 "xmlns:xlink=\"http://www.w3.org/1999/xlink\"",
                                 body)),
              0);
    const std::vector<Element*> elements = ElementsOf(project);
    ASSERT_EQ(elements.size(), 2u);
    struct Expected {
        LRectF box;
        LImageColour colour;
    } expected[] = {{{5, 5, 45, 35}, embeddedColour}, {{20, 15, 28, 21}, besideColour}};
    for (size_t i = 0; i < elements.size(); ++i) {
        auto* image = dynamic_cast<ImageElement*>(elements[i]);
        ASSERT_NE(image, nullptr) << i;
        const ImageProperties record = image->GetProperties();
        EXPECT_FLOAT_EQ(record.x, expected[i].box.left) << i;
        EXPECT_FLOAT_EQ(record.y, expected[i].box.top) << i;
        EXPECT_FLOAT_EQ(record.width, expected[i].box.right - expected[i].box.left) << i;
        EXPECT_FLOAT_EQ(record.height, expected[i].box.bottom - expected[i].box.top) << i;
        EXPECT_EQ(record.sketchEffect, 0) << i; // drawn as the picture it is, not as a sketch
        EXPECT_EQ(record.vectorised, 0) << i;
        LImage picture;
        ASSERT_TRUE(image->CopyPicture(picture)) << i;
        EXPECT_EQ(picture.format.width, 4) << i;
        EXPECT_EQ(picture.format.height, 3) << i;
        const auto* pixels = reinterpret_cast<const LImageColour*>(picture.GetPixels());
        ASSERT_NE(pixels, nullptr) << i;
        EXPECT_EQ(pixels[0], expected[i].colour) << i;
    }
}

TEST_F(SvgImport, HostileDocumentsFailFast)
{
    // Entities nested ten deep, each ten of the one before; and thirty levels of use, each doubling.
    std::string entities = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY a0 \"lol\">\n";
    for (int i = 1; i < 10; ++i) {
        entities += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            entities += "&a" + std::to_string(i - 1) + ";";
        entities += "\">\n";
    }
    entities += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><text x=\"1\" "
                "y=\"20\">&a9;</text></svg>";
    std::string uses = "<defs><rect id=\"u0\" width=\"1\" height=\"1\"/>";
    for (int i = 1; i <= 30; ++i) {
        const std::string previous = "#u" + std::to_string(i - 1);
        uses += "<g id=\"u" + std::to_string(i) + "\"><use xlink:href=\"" + previous + "\"/><use xlink:href=\"" +
                previous + "\"/></g>";
    }
    uses += "</defs><use xlink:href=\"#u30\"/>";
    struct Case {
        const char* name;
        std::string text;
        bool fails;
    } cases[] = {
            {"entities", entities, false},
            {"doubling use",
             SvgDocument("width=\"100\" height=\"100\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"", uses), true},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const int result = Import(c.text);
        EXPECT_LT(std::chrono::steady_clock::now() - started, kHostileInputTimeLimit) << c.name;
        if (c.fails) {
            EXPECT_NE(result, 0) << c.name;
        }
        EXPECT_LT(ElementsOf(project).size(), 10u) << c.name;
    }
}

TEST(SvgShapeImport, PngDeclaringTooManyPixelsIsSkippedUndecoded)
{
    // Signature and an IHDR of 20000 x 10000 pixels, nothing after it.
    const uint8_t header[] = {0x89, 'P', 'N', 'G',  0x0D, 0x0A, 0x1A, 0x0A, 0,    0, 0, 13, 'I', 'H', 'D',
                              'R',  0,   0,   0x4E, 0x20, 0,    0,    0x27, 0x10, 8, 6, 0,  0,   0};
    EXPECT_EQ(DeclaredPngPixels(header, sizeof(header)), 200000000u);
    EXPECT_EQ(DeclaredPngPixels(header, 20), 0u);
    EXPECT_EQ(DeclaredPngPixels(reinterpret_cast<const uint8_t*>("GIF89a and more bytes..."), 24), 0u);

    Project project(L"Untitled");
    SvgImportRequest request;
    request.project = &project;
    SvgImageItem image;
    image.png = new uint8_t[sizeof(header)];
    std::copy(header, header + sizeof(header), image.png);
    image.pngSize = sizeof(header);
    image.width.value = 10;
    image.height.value = 10;
    const SvgImageElementMaker previous = SetSvgImageElementMaker(RecordImageBox);
    g_imageBoxes.clear();
    EXPECT_EQ(ConvertSvgShape(image, request), 0);
    SetSvgImageElementMaker(previous);
    EXPECT_TRUE(g_imageBoxes.empty());
}

// With QUORVEL_SVG_IMPORT_INTEROP_OUT set: for each drawing NAME.svg, the project the import makes of it
// drawn through the raster target as NAME.png, which svg-import-interop.sh compares with what
// rsvg-convert draws of NAME.svg.
TEST(SvgImportInterop, WritesFilesForTheInteropCheck)
{
    const char* out = std::getenv("QUORVEL_SVG_IMPORT_INTEROP_OUT");
    if (!out)
        GTEST_SKIP() << "run by svg-import-interop.sh";
    const std::wstring folder(out, out + std::strlen(out));
    const struct {
        const wchar_t* name;
        const char* body;
    } drawings[] = {
            // Overlapping and repeated figures of one path, filled without a fill rule (nonzero).
            {L"overlapping", "<path fill=\"#c03020\" d=\"M20 20H100V100H20Z M60 60H140V140H60Z M150 20H190V60H150Z "
                             "M150 20H190V60H150Z M20 110V190H100V110Z M40 130H80V170H40Z\"/>"},
            // A rotated rectangle and a square drawn as a path under the same rotation.
            {L"rotated-rect",
             "<rect x=\"80\" y=\"10\" width=\"60\" height=\"30\" fill=\"#2050c0\" transform=\"rotate(35)\"/>"
             "<path d=\"M120 60h40v40h-40z\" fill=\"#20a040\" transform=\"rotate(-20 140 80)\"/>"},
            // Ellipses moved by their group and by their own transform.
            {L"translated-ellipse",
             "<g transform=\"translate(60,40)\"><ellipse cx=\"30\" cy=\"20\" rx=\"25\" ry=\"12\" "
             "fill=\"#e0a010\"/><circle cx=\"10\" cy=\"80\" r=\"15\" fill=\"#8020a0\" "
             "transform=\"translate(40,10)\"/></g>"},
    };
    for (const auto& drawing : drawings) {
        const std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">" +
                                 std::string(drawing.body) + "</svg>";
        const std::wstring svg = folder + L"\\" + drawing.name + L".svg";
        ASSERT_TRUE(SaveBufferToFile(svg.c_str(), text.data(), static_cast<uint32_t>(text.size())));
        Project project(L"Untitled");
        SvgImportRequest request;
        request.path.Assign(svg.c_str());
        request.project = &project;
        int result = -1;
        ImportSvgFile(request, &result, nullptr);
        ASSERT_EQ(0, result);
        RasterTarget raster(project.width, project.height);
        int status = 0;
        raster.DrawBackground(&status, project.background);
        LNullTaskContext task;
        EXPECT_EQ(0, project.Render(&status, &task, &raster, nullptr, false, false));
        EXPECT_TRUE(raster.WriteFile((folder + L"\\" + drawing.name + L".png").c_str()));
    }
}
