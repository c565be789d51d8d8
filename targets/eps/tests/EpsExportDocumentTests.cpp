// The EPS export target's document: header and bounding box, layers and their page images, transform
// groups, clips and glows, the image data in ASCII85 and writing the file.
#include "targets/eps/EpsExportTarget.h"

#include "targets/eps/tests/EpsTestSupport.h"

#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "elements/RectangleElement.h"
#include "elements/RectangleProperties.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool kImageCodecsEpsDocument = RegisterImageCodecsSession();

void FillEpsDocTestImage(LImage& image, int width, int height, uint32_t pixel)
{
    image.Create(0, width, height);
    image.Fill(pixel);
}

std::string DrawEpsDocTestImage(LImage& image, LTaskContext* task = nullptr, int* result = nullptr)
{
    EpsExportTarget target(64, 48);
    LNullTaskContext never;
    int status = 5;
    target.DrawImage(&status, task ? task : &never, &image, 2, 3, image.format.width, image.format.height);
    if (result)
        *result = status;
    return EpsBody(target);
}

class EpsExportFileTest : public ScratchFolderTest {
protected:
    void TearDown() override
    {
        EpsExportTarget::SetWriteLimitForTesting(UINT64_MAX);
        ScratchFolderTest::TearDown();
    }

    size_t FilesInFolder() const
    {
        size_t count = 0;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(PathOf(L"*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return 0;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ++count;
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return count;
    }
};

} // namespace

TEST(EpsExportDocument, HeaderHoldsThePageSizeAndThePrologComesBeforeTheBody)
{
    EpsExportTarget target(640, 480);
    EXPECT_EQ(0u, target.EstimateSizeKB());
    int status = 5;
    target.DrawBackground(&status, 0xFF3366CCu);
    EXPECT_EQ(kDrawDone, status);
    FillRecord record;
    record.Init();
    record.bounds = {10, 10, 50, 30};
    target.StrokeEllipse(&status, nullptr, &record);

    LByteString file;
    target.Serialise(file, "2026-01-02", "03:04:05");
    const std::string text(file.Text(), file.length);
    EXPECT_EQ(0u, text.find("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 640 480\n%%LanguageLevel: 3\n"
                            "%%Creator: Qib Software\n%%CreationDate: 2026-01-02 03:04:05\n%%EndComments\n"
                            "\n%Ellipse procedure\n"));
    // The background: the page in the pixel's colour, red first (pixel bytes blue, green, red, alpha).
    EXPECT_TRUE(EpsHas(text, "\nnewpath\n0 0 moveto\n0 480 lineto\n640 480 lineto\n640 0 lineto\nclosepath\n"
                             "0.200 0.400 0.800 setrgbcolor\nfill\n"));
    EXPECT_LT(text.find("} def\n"), text.find("\nnewpath\n0 0 moveto"));
    EXPECT_EQ(std::string::npos, text.find("showpage"));
    EXPECT_EQ((146 + EpsBody(target).size() + EpsProlog(target).size()) / 1024, target.EstimateSizeKB());
    // The mirror received the background too.
    const uint8_t* pixel = target.GetMirror().GetImage()->GetPixels();
    EXPECT_EQ(0xCC, pixel[0]);
    EXPECT_EQ(0x33, pixel[2]);
}

TEST(EpsExportDocument, EveryLayerEndsWithAPageImageOfTheMirror)
{
    Project project(L"Layers", 120, 80, 72, 0xFFFFFFFFu, false);
    for (int i = 0; i < 2; ++i) {
        auto* layer = new Layer(i ? L"Top" : L"Bottom");
        RectangleProperties record;
        record.SetBounds(10.0f + 40 * i, 10, 40.0f + 40 * i, 50);
        PaintValue fill = PaintValue::FromRgba(200, 20, 20, 255);
        record.SetFillPaint(&fill);
        layer->AppendElement(new RectangleElement(record));
        project.AppendLayer(layer);
    }
    EpsExportTarget target(project.width, project.height);
    int status = 0;
    target.DrawBackground(&status, project.background);
    LNullTaskContext task;
    ASSERT_EQ(0, project.Render(&status, &task, &target, nullptr, false, false));
    const std::string body = EpsBody(target);
    ASSERT_EQ(2u, EpsCount(body, ">> image\n"));
    EXPECT_EQ(2u, EpsCount(body, "/Width 120 /Height 80\n"));
    const size_t firstShape = body.find("10 70 moveto\n");
    const size_t firstImage = body.find(">> image\n");
    const size_t secondShape = body.find("50 70 moveto\n");
    ASSERT_NE(std::string::npos, firstShape);
    ASSERT_NE(std::string::npos, secondShape);
    EXPECT_LT(firstShape, firstImage);
    EXPECT_LT(firstImage, secondShape);
    EXPECT_LT(secondShape, body.rfind(">> image\n"));
    EXPECT_TRUE(EpsHas(body, "gsave\n0 0 translate\n120 80 scale\n"));
}

TEST(EpsExportDocument, TransformGroupsAreNumberedInOrderAndRestoreTheirMatrix)
{
    EpsExportTarget target(200, 100);
    EXPECT_EQ(&target, target.BeginRotateGroup(30.0f, -10.0f, 40.0f));
    target.BeginRotateGroup(45.0f, 20.0f, 30.0f);
    target.EndRotateGroup();
    target.EndRotateGroup();
    target.BeginScaleGroup(2.0f, 0.5f);
    target.BeginTranslateGroup(10.0f, 20.0f);
    target.EndTranslateGroup();
    target.EndScaleGroup();
    const std::string body = EpsBody(target);
    EXPECT_TRUE(EpsHas(body, "\n%Begin Rotate\n/cmatrix0 matrix currentmatrix def\n-10.0 60.0 translate\n"
                             "-30.0 rotate\n10.0 -60.0 translate\ngsave\n"));
    EXPECT_TRUE(EpsHas(body, "/cmatrix1 matrix currentmatrix def\n20.0 70.0 translate\n-45.0 rotate\n"));
    EXPECT_TRUE(EpsHas(body, "\n%End Rotate\ngrestore\ncmatrix1 setmatrix\n"));
    EXPECT_LT(body.find("cmatrix1 setmatrix"), body.find("cmatrix0 setmatrix"));
    EXPECT_TRUE(EpsHas(body, "\n%Begin Scale\n/cmatrix2 matrix currentmatrix def\n0 100 translate\n"
                             "2.0 0.5 scale\n0 -100 translate\n"));
    EXPECT_TRUE(EpsHas(body, "\n%Begin Translate\n/cmatrix3 matrix currentmatrix def\n10.0 -20.0 translate\n"));
    EXPECT_TRUE(EpsHas(body, "\n%End Translate\ncmatrix3 setmatrix\n"));
    EXPECT_TRUE(EpsHas(body, "\n%End Scale\ncmatrix2 setmatrix\n"));
    EXPECT_EQ(EpsCount(body, "gsave"), EpsCount(body, "grestore"));
    // The mirror opened and closed the same groups.
    EXPECT_EQ(nullptr, target.GetMirror().GetChild());
}

TEST(EpsExportDocument, ClearClipRectClearsTheMirrorTargetTheClipWasSetOn)
{
    EpsExportTarget target(60, 40);
    target.BeginOpacityGroup(255);
    RasterTarget* group = target.GetMirror().GetChild();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(&target, target.SetClipRect({5, 5, 20, 20}));
    EXPECT_EQ(20.0f, group->GetClipRect().right);
    target.BeginTranslateGroup(3, 4);
    target.ClearClipRect();
    EXPECT_EQ(0.0f, group->GetClipRect().right);
    EXPECT_EQ(1u, EpsCount(EpsBody(target), ">> image\n"));
    target.EndTranslateGroup();
    target.EndOpacityGroup();
    EXPECT_EQ(nullptr, target.GetMirror().GetChild());
    EXPECT_EQ(2u, EpsCount(EpsBody(target), ">> image\n"));
}

TEST(EpsExportDocument, GlowEndsWriteAPageImageOfTheGroupOwner)
{
    EpsExportTarget target(30, 20);
    GlowStyle glow;
    glow.colour = 0x00EEFF;
    glow.size = 4.0f;
    EXPECT_EQ(&target, target.BeginOuterGlow(glow));
    target.BeginInnerGlow(glow);
    int status = 5;
    LNullTaskContext task;
    EXPECT_EQ(kDrawDone, target.EndInnerGlow(&status, &task));
    EXPECT_EQ(kDrawDone, target.EndOuterGlow(&status, &task));
    EXPECT_EQ(kDrawDone, status);
    EXPECT_EQ(2u, EpsCount(EpsBody(target), "/Width 30 /Height 20\n"));
}

TEST(EpsExportDocument, ImageDataIsAscii85OfTheRedGreenAndBlueBytes)
{
    struct Case {
        const char* name;
        int width, height;
        uint32_t pixel; // bytes blue, green, red, alpha
        const char* data;
    };
    const Case cases[] = {
            {"one pixel (1, 2, 3): a partial group of four characters", 1, 1, 0xFF010203u, "!<N?"},
            {"four black pixels: three zero groups", 4, 1, 0xFF000000u, "zzz"},
            {"two black pixels: one zero group, then a partial one never z", 2, 1, 0x00000000u, "z!!!"},
            {"alpha is dropped", 4, 1, 0x7F000000u, "zzz"},
            {"three white pixels", 3, 1, 0xFFFFFFFFu, "s8W-!s8W-!rr"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LImage image;
        FillEpsDocTestImage(image, row.width, row.height, row.pixel);
        const std::string body = DrawEpsDocTestImage(image);
        EXPECT_EQ(row.data, EpsFirstImageData(body));
        EXPECT_EQ(body.size() - 13, body.find("\n~>\ngrestore\n"));
    }
    LImage image;
    FillEpsDocTestImage(image, 5, 4, 0xFF000000u);
    const std::string body = DrawEpsDocTestImage(image);
    EXPECT_EQ(0u, body.find("gsave\n2 41 translate\n5 4 scale\n<< /ImageType 1\n/Width 5 /Height 4\n"
                            "/ImageMatrix [ 5 0 0 -4 0 4 ]\n/BitsPerComponent 8\n/Decode [ 0 1 0 1 0 1 ]\n"
                            "/DataSource currentfile\n/ASCII85Decode filter\n>> image\n"));
}

TEST(EpsExportDocument, ImageLinesHold255To269CharactersAndProgressIsReported)
{
    LImage image;
    image.Create(0, 97, 53);
    uint8_t* pixels = image.GetPixels();
    for (int y = 0; y < 53; ++y)
        for (int x = 0; x < 97; ++x) {
            uint8_t* p = pixels + y * image.rowStride0 + 4 * x;
            p[0] = uint8_t(x * 7 + y);
            p[1] = uint8_t(x ^ y);
            p[2] = uint8_t(y * 13);
            p[3] = 255;
        }
    RecordingTaskContext task;
    const std::string data = EpsFirstImageData(DrawEpsDocTestImage(image, &task));
    size_t lines = 0;
    size_t start = 0;
    for (size_t end = data.find('\n'); end != std::string::npos; end = data.find('\n', start)) {
        const size_t length = end - start;
        EXPECT_GE(length, 255u);
        EXPECT_LE(length, 269u);
        start = end + 1;
        ++lines;
    }
    EXPECT_GT(lines, 10u);
    EXPECT_LE(data.size() - start, 269u);
    EXPECT_GE(task.progress.size(), 19u);
    EXPECT_LE(task.progress.size(), 22u);
    EXPECT_EQ(0.0, task.progress.front());
}

TEST(EpsExportDocument, CancelledImageLeavesNoText)
{
    LImage image;
    FillEpsDocTestImage(image, 400, 300, 0xFF102030u);
    RecordingTaskContext stopping(3);
    int status = 0;
    EXPECT_EQ("", DrawEpsDocTestImage(image, &stopping, &status));
    EXPECT_EQ(kDrawCancelled, status);
}

TEST_F(EpsExportFileTest, WritesTheFileAndRefusesWhileAGroupIsOpen)
{
    EpsExportTarget target(50, 40);
    int status = 0;
    target.DrawBackground(&status, 0xFFFFFFFFu);
    const std::wstring path = PathOf(L"page.eps");
    target.BeginRotateGroup(10, 5, 5);
    EXPECT_FALSE(target.WriteFile(path.c_str()));
    EXPECT_EQ("<missing>", ReadWholeFile(path));
    EXPECT_EQ(0u, FilesInFolder());
    target.EndRotateGroup();
    ASSERT_TRUE(target.WriteFile(path.c_str()));
    const std::string text = ReadWholeFile(path);
    EXPECT_EQ(0u, text.find("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 50 40\n"));
    EXPECT_TRUE(EpsHas(text, "%%CreationDate: 2"));
    EXPECT_EQ(text.size() - EpsBody(target).size(), text.find(EpsBody(target)));
    EXPECT_EQ(std::string::npos, text.find('\r'));
    // The blocks stay: a second write gives the same text again.
    ASSERT_TRUE(target.WriteFile(PathOf(L"again.eps").c_str()));
    EXPECT_EQ(text.size(), ReadWholeFile(PathOf(L"again.eps")).size());
}

TEST_F(EpsExportFileTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const std::wstring path = WriteScratchFile(L"old.eps", "old content");
    EpsExportTarget target(300, 200);
    LImage image;
    FillEpsDocTestImage(image, 300, 200, 0xFF405060u);
    int status = 0;
    target.DrawImage(&status, nullptr, &image, 0, 0, 300, 200);
    ASSERT_EQ(kDrawDone, status);
    EpsExportTarget::SetWriteLimitForTesting(70000);
    EXPECT_FALSE(target.WriteFile(path.c_str()));
    EXPECT_EQ("old content", ReadWholeFile(path));
    EXPECT_EQ(1u, FilesInFolder());
    EpsExportTarget::SetWriteLimitForTesting(UINT64_MAX);
    EXPECT_TRUE(target.WriteFile(path.c_str()));
    EXPECT_GT(ReadWholeFile(path).size(), 70000u);
    EXPECT_EQ(1u, FilesInFolder());
}
