// The SVG export target's document: file text, layer groups, effect groups and their numbering,
// attributes on written nodes, erase masks, text boxes, images beside the file and writing the file.
#include "targets/svg/SvgExportTarget.h"

#include "targets/svg/tests/SvgTestSupport.h"

#include "document/strokes/EraseStroke.h"
#include "foundation/files/LFile.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool kImageCodecsSvgExportDocument = RegisterImageCodecsSession();

const char kHeader[] = "<?xml version=\"1.0\" standalone=\"no\"?>\r\n"
                       "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\r\n"
                       "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\r\n\r\n";

RectRecord RedRect(float left, float top, float right, float bottom, PaintValue& fill)
{
    RectRecord record;
    record.Init();
    record.cornerRadius = 0;
    fill = PaintValue::FromRgba(255, 0, 0, 255);
    record.fill = &fill;
    record.bounds = {left, top, right, bottom};
    return record;
}

void DrawRedRect(DrawTarget& target, float left, float top)
{
    PaintValue fill;
    RectRecord record = RedRect(left, top, left + 10, top + 10, fill);
    int status = 2;
    target.FillRect(&status, nullptr, &record);
    ASSERT_EQ(kDrawDone, status);
}

void MakeSolidImage(LImage& image, int width, int height, uint32_t pixel)
{
    image.Create(0, width, height);
    image.Fill(pixel);
}

} // namespace

TEST(SvgExportDocument, EmptyProjectIsTheHeaderAndTheRootWithBothTags)
{
    SvgExportTarget target(640, 480);
    const std::string text = SvgText(target);
    EXPECT_EQ(142u, sizeof(kHeader) - 1);
    EXPECT_EQ(std::string(kHeader) +
                      "<svg height=\"480\" transform=\"translate(0.5,0.5)\" version=\"1.1\" "
                      "width=\"640\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:qib=\"" +
                      "http://www.qibsoftware.com/quorvel/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"></svg>",
              text);
    // The estimate counts the root element and 140 bytes of header.
    EXPECT_EQ((text.size() - 142 + 140) / 1024, target.EstimateSizeKB());
}

TEST(SvgExportDocument, LayerNamesAreTakenLiterallyWithoutForbiddenCharacters)
{
    struct Case {
        const wchar_t* name;
        const char* written;
    } cases[] = {
            {L"50% blue", "<g class=\"50% blue\"/>"},
            {L"a&b\"c<d>", "<g class=\"a&amp;b&quot;c&lt;d&gt;\"/>"},
            {L"x\x01y\tz\xFFFE", "<g class=\"xy\tz\"/>"},
            {L"lone\xD800 pair\xD83D\xDE00", "<g class=\"lone pair\xF0\x9F\x98\x80\"/>"},
    };
    for (const Case& c : cases) {
        SvgExportTarget target(10, 10);
        target.BeginLayerGroup(c.name);
        EXPECT_TRUE(Contains(SvgBody(target), c.written)) << c.written << "\n" << SvgBody(target);
    }
}

TEST(SvgExportDocument, BackgroundAndElementsGoIntoTheLayerGroupInOrder)
{
    SvgExportTarget target(100, 50);
    int status = 2;
    target.DrawBackground(&status, 0x80336699u);
    EXPECT_EQ(kDrawDone, status);
    target.BeginLayerGroup(L"Layer");
    DrawRedRect(target, 1, 2);
    const std::string body = SvgBody(target);
    EXPECT_TRUE(Contains(body, "<rect fill=\"rgb(51,102,153)\" fill-opacity=\"0.502\" height=\"50\" id=\"background\" "
                               "width=\"100\" x=\"0\" y=\"0\"/><g class=\"Layer\"><rect fill=\"rgb(255,0,0)\" "
                               "fill-opacity=\"1.000\" height=\"10\""))
            << body;
}

TEST(SvgExportDocument, NestedOpacityGroupsNestTheirFadedGroups)
{
    SvgExportTarget target(100, 100);
    target.BeginLayerGroup(L"L");
    DrawTarget* outer = target.BeginOpacityGroup(128);
    ASSERT_NE(nullptr, outer);
    DrawTarget* inner = outer->BeginOpacityGroup(128);
    ASSERT_NE(nullptr, inner);
    DrawRedRect(*inner, 0, 0);
    outer->EndOpacityGroup();
    target.EndOpacityGroup();
    DrawTarget* half = target.BeginOpacityGroup(128);
    DrawRedRect(*half, 20, 0);
    static_cast<SvgExportTarget*>(half)->SetNodeAttribute(L"opacity", L"0.500", L"rect", nullptr, 1);
    target.EndOpacityGroup();
    // Each group fades its content once, as a whole: the renderer multiplies nested groups, and an
    // element's own opacity stays its own.
    const std::string body = SvgBody(target);
    EXPECT_TRUE(Contains(body, "<g opacity=\"0.502\"><g opacity=\"0.502\"><rect ")) << body;
    EXPECT_TRUE(Contains(body, "<g opacity=\"0.502\"><rect ")) << body;
    EXPECT_TRUE(Contains(body, "opacity=\"0.500\"")) << body;
    EXPECT_FALSE(Contains(body, "0.252")) << body;
}

TEST(SvgExportDocument, GroupTransformsComeBeforeTheElementsOwn)
{
    SvgExportTarget target(100, 100);
    target.BeginLayerGroup(L"L");
    DrawTarget* scaled = target.BeginScaleGroup(2.0f, 0.5f);
    DrawTarget* turned = scaled->BeginRotateGroup(30.0f, 5.0f, 6.0f);
    DrawRedRect(*turned, 0, 0);
    scaled->EndRotateGroup();
    DrawTarget* moved = scaled->BeginTranslateGroup(3.0f, -4.0f);
    DrawRedRect(*moved, 0, 0);
    scaled->EndTranslateGroup();
    target.EndScaleGroup();
    const std::string body = SvgBody(target);
    EXPECT_TRUE(Contains(body, "transform=\"scale(2.000,0.500),rotate(30.00,5.00,6.00)\"")) << body;
    EXPECT_TRUE(Contains(body, "transform=\"scale(2.000,0.500),translate(3.000,-4.000)\"")) << body;
    EXPECT_EQ(nullptr, target.GetChild());
}

TEST(SvgExportDocument, EffectGroupsNumberTheirContent1024Apart)
{
    SvgExportTarget target(100, 100);
    target.BeginLayerGroup(L"L");
    auto* first = static_cast<SvgExportTarget*>(target.BeginOpacityGroup(200));
    EXPECT_EQ(0u, first->GetIdCounter());
    int status = 0;
    target.BeginTextBox({0, 0, 10, 10}, {0, 0, 10, 10}, 0, 0); // takes number 1024 in the parent
    first->BeginTextBox({0, 0, 10, 10}, {0, 0, 10, 10}, 0, 0); // takes number 0 in the group
    target.EndTextBox();
    target.EndOpacityGroup();
    auto* second = static_cast<SvgExportTarget*>(target.BeginTranslateGroup(1, 1));
    EXPECT_EQ(1025u, second->GetIdCounter());
    target.EndTranslateGroup();
    (void)status;
    const std::string body = SvgBody(target);
    EXPECT_EQ(1u, CountOf(body, "id=\"Mask0\""));
    EXPECT_EQ(1u, CountOf(body, "id=\"Mask1024\""));
    EXPECT_EQ(2049u, target.GetIdCounter());
    EXPECT_EQ(2u, target.GetShadowCounter());
}

TEST(SvgExportDocument, ShadowSourceTakesTheNumberOfItsShadow)
{
    SvgExportTarget target(100, 100);
    target.BeginLayerGroup(L"L");
    PaintValue fill;
    RectRecord record = RedRect(10, 10, 50, 50, fill);
    ShadowStyle shadow;
    record.shadow = &shadow;
    int status = 2;
    target.CastRectShadow(&status, nullptr, &record);
    EXPECT_EQ(kDrawDone, status);
    target.FillRect(&status, nullptr, &record);
    target.SetNodeAttribute(L"id", L"shadowsource", L"rect", nullptr, 1);
    const std::string body = SvgBody(target);
    EXPECT_TRUE(Contains(body, "href=\"#shadowsource-0\"")) << body;
    EXPECT_TRUE(Contains(body, "id=\"shadowsource-0\"")) << body;
}

TEST(SvgExportDocument, SetNodeAttributeSearchesDownIntoTheLastGroup)
{
    SvgExportTarget target(100, 100);
    // Without a layer group: the root's last child of the tag.
    DrawRedRect(target, 0, 0);
    target.SetNodeAttribute(L"qib:shadow", L"1,2,3,4", L"rect", nullptr, 1);
    EXPECT_TRUE(Contains(SvgBody(target), "qib:shadow=\"1,2,3,4\""));

    target.BeginLayerGroup(L"L");
    target.BeginErasableGroup();
    DrawRedRect(target, 0, 0);
    target.EndErasableGroup();
    target.SetNodeAttribute(L"qib:stamp", L"simplepath", L"rect", nullptr, 1);
    target.SetNodeAttribute(L"nothing", L"x", L"circle", nullptr, 1);
    const std::string body = SvgBody(target);
    EXPECT_TRUE(Contains(body, "<g qib:erasable=\"\"><rect")) << body;
    EXPECT_TRUE(Contains(body, "qib:stamp=\"simplepath\"")) << body;
    EXPECT_FALSE(Contains(body, "nothing"));
}

TEST(SvgExportDocument, EraseMaskOfBrushAreaAndDotStrokes)
{
    SvgExportTarget target(200, 100);
    target.BeginLayerGroup(L"L");
    target.BeginErasableGroup();
    DrawRedRect(target, 0, 0);
    target.EndErasableGroup();

    EraseStroke dot;
    dot.width = 6.0f;
    dot.centreLine.AddPoint(PathPoint::NewAt({10.4f, 20.6f}), false, false);
    EraseStroke line;
    line.width = 2.5f;
    line.centreLine.AddPoint(PathPoint::NewAt({0, 0}), false, false);
    line.centreLine.AddPoint(PathPoint::NewAt({10, 5}), false, false);
    line.next = &dot;
    EraseStroke area;
    area.area = 1;
    area.outline.AddRectangle(1, 2, 3, 4);
    area.outline.CloseFigure();
    dot.next = &area;

    LNullTaskContext task;
    int status = 2;
    target.DrawEraseMask(&status, &task, &line);
    dot.next = nullptr;
    line.next = nullptr;
    EXPECT_EQ(kDrawDone, status);
    const std::string body = SvgBody(target);
    EXPECT_TRUE(Contains(body, "<g mask=\"url(#Mask0)\" qib:erasable=\"\">")) << body;
    EXPECT_TRUE(Contains(body, "<mask id=\"Mask0\"><rect fill=\"rgb(255,255,255)\" fill-opacity=\"1\" height=\"100\" "
                               "qib:accessory=\"maskbackground\" width=\"200\" x=\"0\" y=\"0\"/>"))
            << body;
    EXPECT_TRUE(Contains(body, "d=\"M0,0 C0,0 10,5 10,5\" fill-opacity=\"0\""));
    EXPECT_TRUE(Contains(body, "stroke-width=\"2.500\""));
    EXPECT_TRUE(Contains(body, "transform=\"matrix(1.000,0.000,0.000,1.000,0.000,0.000)\""));
    EXPECT_TRUE(Contains(body, "<ellipse cx=\"10\" cy=\"21\" fill=\"rgb(0,0,0)\" fill-opacity=\"100\"")) << body;
    EXPECT_TRUE(Contains(body, "rx=\"3\" ry=\"3\" stroke-width=\"0.000\""));
    EXPECT_TRUE(Contains(body, "d=\" M1,2 L4,2 L4,6 L1,6 Z\" fill=\"rgb(0,0,0)\" fill-opacity=\"1\" "
                               "fill-rule=\"evenodd\""))
            << body;
    EXPECT_EQ(1u, target.GetIdCounter());

    // Without anything written there is nothing to mask.
    SvgExportTarget empty(10, 10);
    empty.DrawEraseMask(&status, &task, &dot);
    EXPECT_EQ(kDrawNotDrawn, status);
}

TEST(SvgExportDocument, TextBoxIsAMaskedGroupThatTakesTheElements)
{
    SvgExportTarget target(100, 100);
    target.BeginLayerGroup(L"L");
    target.BeginTextBox({1, 2, 51, 32}, {0, 0, 60, 40}, 1, 2);
    DrawRedRect(target, 0, 0);
    target.EndTextBox();
    DrawRedRect(target, 5, 5);
    const std::string body = SvgBody(target);
    EXPECT_TRUE(Contains(body, "<g height=\"30.0\" mask=\"url(#Mask0)\" qib:bounds=\"0.000,0.000,60.000,40.000\" "
                               "qib:parentmaskid=\"\" qib:text-alignX=\"1\" qib:text-alignY=\"2\" width=\"50.0\" "
                               "x=\"1.0\" y=\"2.0\"><mask id=\"Mask0\"><rect"))
            << body;
    EXPECT_TRUE(Contains(body, "</g><rect fill=\"rgb(255,0,0)\" fill-opacity=\"1.000\" height=\"10\"")) << body;
}

class SvgExportFiles : public ScratchFolderTest {};

TEST_F(SvgExportFiles, ImagesBesideTheFileAreNumberedInOrderAlsoInsideGlows)
{
    SvgExportTarget target(64, 64);
    target.BeginLayerGroup(L"L");
    LImage image;
    MakeSolidImage(image, 4, 3, 0xFF00FF00u);
    int status = 2;
    target.DrawImage(&status, nullptr, &image, 1, 2, 8, 6);
    EXPECT_EQ(kDrawDone, status);
    GlowStyle glow;
    DrawTarget* child = target.BeginOuterGlow(glow);
    child->DrawImage(&status, nullptr, &image, 0, 0, 4, 3);
    target.EndOuterGlow(&status, nullptr);
    target.DrawImage(&status, nullptr, &image, 0, 0, 4, 3);
    EXPECT_EQ(3u, target.GetImageCounter());
    const std::string body = SvgBody(target);
    EXPECT_TRUE(Contains(body, "xlink:href=\"0.png\"") && Contains(body, "xlink:href=\"1.png\"") &&
                Contains(body, "xlink:href=\"2.png\""))
            << body;
    EXPECT_TRUE(Contains(body, "height=\"6px\" preserveAspectRatio=\"none\" width=\"8px\" x=\"1\""));
    // The raw size of the three pictures counts in the estimate: 3 x 4 x 3 x 32 bits is below 1 KB.
    const std::wstring path = PathOf(L"out.svg");
    ASSERT_TRUE(target.WriteFile(path.c_str()));
    for (const wchar_t* name : {L"0.png", L"1.png", L"2.png"}) {
        LImage back;
        EXPECT_NE(0, LImage::LoadFile(PathOf(name).c_str(), back)) << name;
        EXPECT_EQ(4, back.format.width);
    }
    EXPECT_EQ(SvgText(target), ReadWholeFile(path));
}

TEST_F(SvgExportFiles, FailedWritesLeaveTheOldFilesAsTheyWere)
{
    const std::wstring path = WriteScratchFile(L"old.svg", "old content");
    SvgExportTarget target(64, 64);
    target.BeginLayerGroup(L"L");
    DrawRedRect(target, 0, 0);

    // A write that fails part way through.
    const uint32_t limit = SetSaveBufferWriteLimitForTesting(100);
    EXPECT_FALSE(target.WriteFile(path.c_str()));
    SetSaveBufferWriteLimitForTesting(limit);
    EXPECT_EQ("old content", ReadWholeFile(path));
    EXPECT_EQ(1u, ListNames().size());

    // A picture beside the file that cannot be written fails the save before the SVG is touched.
    LImage image;
    MakeSolidImage(image, 2, 2, 0xFFFFFFFFu);
    int status = 0;
    target.DrawImage(&status, nullptr, &image, 0, 0, 2, 2);
    ASSERT_TRUE(CreateDirectoryW(PathOf(L"0.png").c_str(), nullptr));
    EXPECT_FALSE(target.WriteFile(path.c_str()));
    EXPECT_EQ("old content", ReadWholeFile(path));
    EXPECT_EQ(2u, ListNames().size());
    RemoveDirectoryW(PathOf(L"0.png").c_str());

    // The estimate serialises once; the write takes those bytes.
    const uint32_t kb = target.EstimateSizeKB();
    EXPECT_EQ((SvgText(target).size() - 2) / 1024, kb);
    ASSERT_TRUE(target.WriteFile(path.c_str()));
    EXPECT_EQ(SvgText(target), ReadWholeFile(path));
}

TEST(SvgExportDocument, GlowsAreAColourRectBetweenTwoMasksOfTheShape)
{
    for (const bool outer : {true, false}) {
        SvgExportTarget target(100, 80);
        target.BeginLayerGroup(L"L");
        GlowStyle glow;
        glow.colour = 0x0000FF;
        glow.size = 6.0f;
        DrawTarget* child = outer ? target.BeginOuterGlow(glow) : target.BeginInnerGlow(glow);
        ASSERT_NE(nullptr, child);
        DrawRedRect(*child, 10, 10);
        int status = 2;
        if (outer)
            target.EndOuterGlow(&status, nullptr);
        else
            target.EndInnerGlow(&status, nullptr);
        EXPECT_EQ(kDrawDone, status);
        EXPECT_EQ(nullptr, target.GetChild());
        const std::string body = SvgBody(target);
        // The shape, then the glow group over the canvas, the mask outside the shape (a black copy on
        // white), the mask inside it (a white copy) and the blur.
        EXPECT_TRUE(Contains(
                body, std::string("<g filter=\"url(#filter1026)\" mask=\"url(#Mask") + (outer ? "1024" : "1025") +
                              ")\"><rect fill=\"rgb(255,0,0)\" fill-opacity=\"1\" height=\"80\" mask=\"url(#Mask" +
                              (outer ? "1025" : "1024") + ")\" width=\"100\" x=\"0\" y=\"0\"/></g>"))
                << body;
        EXPECT_TRUE(Contains(body,
                             "<mask id=\"Mask1024\" qib:accessory=\"effectsMask\"><rect fill=\"rgb(255,255,255)\" "
                             "fill-opacity=\"1\" height=\"80\" width=\"100\" x=\"0\" y=\"0\"/><rect "
                             "fill=\"rgb(0,0,0)\""))
                << body;
        EXPECT_TRUE(Contains(body,
                             "<mask id=\"Mask1025\" qib:accessory=\"effectsMask\"><rect fill=\"rgb(255,255,255)\" "
                             "fill-opacity=\"1.000\" height=\"10\""))
                << body;
        EXPECT_TRUE(Contains(body, "<filter id=\"filter1026\"><feGaussianBlur in=\"SourceGraphic\" "
                                   "stdDeviation=\"6.000000\"/></filter>"))
                << body;
        EXPECT_EQ(1027u, target.GetIdCounter());
    }
}
