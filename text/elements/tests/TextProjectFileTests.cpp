// The text kinds in a whole project file: written, read back equal and written again byte for byte;
// then the file cut short and damaged bit by bit.
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "elements/ShapeElementKinds.h"
#include "elements/tests/ElementStreams.h"
#include "foundation/threads/LNullTaskContext.h"
#include "text/elements/CurvedTextElement.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextElement.h"
#include "text/elements/TextElementKinds.h"
#include "text/elements/tests/TextTestSupport.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/TestDataFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool kGdiplusTextProjectFile = RegisterGdiplusSession();

using text_test::MakeRun;

class TextProjectFileTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        InstallShapeElementKinds();
        InstallTextElementKinds();
    }

    static Project* MakeProject()
    {
        auto* project = new Project(L"Texts", 400, 300, 96, 0xFFFFFFFFu, true);
        Layer* layer = project->layers;

        TextProperties plain;
        plain.SetFace(L"Arial");
        plain.text.Assign(L"Plain text");
        plain.fontSize = 22;
        plain.box = {5, 6, 150, 80};
        plain.rotation = 12;
        plain.scaleX = 1.5f;
        ShadowStyle shadow;
        shadow.blur = 9;
        plain.ShadowHolder::Set(&shadow);
        plain.LOptionalValue::Set(3);
        layer->AppendElement(new TextElement(plain));

        RichTextProperties rich;
        rich.box = {10, 20, 300, 200};
        rich.horizontalAlign = 1;
        rich.scaleY = 0.75f;
        TextRun* first = MakeRun(L"Rich ", 18.4f, 0x0000FF);
        first->bold = 1;
        first->layoutRect = {10, 20, 300, 200};
        rich.AppendRun(first);
        TextRun* second = MakeRun(L"text\n", 30, 0x00FF00, L"Times New Roman");
        second->italic = 1;
        second->layoutRect = {60, 20, 300, 200};
        rich.AppendRun(second);
        auto* richElement = new RichTextElement(rich);
        richElement->SetName(L"Heading");
        layer->AppendElement(richElement);

        CurvedTextProperties curved;
        TextRun* run = MakeRun(L"On a curve", 16, 0x112233);
        run->outlineWidth = 2;
        GradientStyle gradient;
        gradient.Init({0, 0}, {1, 1}, LColor{0x0000FF, 255}, LColor{0xFF0000, 255});
        run->paint = PaintValue::FromGradient(gradient);
        AppendTextRun(curved.runs, run);
        EditablePath path(400, 300);
        path.AddPoint(PathPoint::NewWithHandles({10, 250}, {10, 250}, {100, 150}), false, false);
        path.AddPoint(PathPoint::NewWithHandles({390, 250}, {300, 150}, {390, 250}), false, false);
        curved.SetBaseline(path, false, false);
        curved.ShadowHolder::Set(&shadow);
        layer->AppendElement(new CurvedTextElement(curved));
        return project;
    }

    std::string Save(ProjectDocument& document, const wchar_t* name)
    {
        LNullTaskContext task;
        EXPECT_EQ(0, SaveProjectFileCopy(document, &task, PathOf(name).c_str()));
        return ReadWholeFile(PathOf(name));
    }
    int Read(ProjectDocument& document, const wchar_t* name)
    {
        LNullTaskContext task;
        return ReadProjectFile(document, &task, PathOf(name).c_str());
    }
};

class TextProjectFileFlagsTest : public text_test::TextFlagsTest {};

TEST_F(TextProjectFileTest, EveryTextKindComesBackEqual)
{
    ProjectDocument document(L"texts.qvl");
    document.AddProject(MakeProject());
    const std::string first = Save(document, L"first.qvl");
    ProjectDocument back(L"texts.qvl");
    ASSERT_EQ(0, Read(back, L"first.qvl"));
    Layer* layer = back.currentProject->layers;
    ASSERT_EQ(3u, layer->CountElements());

    Element* written = document.currentProject->layers->elements;
    for (Element* read = layer->elements; read; read = read->next, written = written->next) {
        SCOPED_TRACE(RecordingDrawTarget::Narrow(read->GetTypeKey()));
        ASSERT_STREQ(written->GetTypeKey(), read->GetTypeKey());
        EXPECT_STREQ(written->GetDisplayName(), read->GetDisplayName());
        LRectF a{}, b{};
        written->GetBounds(a);
        read->GetBounds(b);
        EXPECT_TRUE(a.Equals(b));
    }
    auto* rich = static_cast<RichTextElement*>(layer->elements->next);
    const RichTextProperties runs = rich->GetProperties();
    ASSERT_EQ(2u, CountTextRuns(runs.runs));
    EXPECT_EQ(18.0f, runs.runs->fontSize);
    EXPECT_STREQ(L"text\n", runs.runs->next->text.Text());
    EXPECT_STREQ(L"Times New Roman", runs.runs->next->faceName);
    EXPECT_EQ(0.75f, runs.scaleY);
    EXPECT_TRUE(rich->customName);
    auto* curved = static_cast<CurvedTextElement*>(layer->elements->next->next);
    const CurvedTextProperties glyphs = curved->GetProperties();
    EXPECT_EQ(9u, CountBaselinePaths(glyphs.glyphs) - 1); // "On a curve": ten glyphs, two spaces
    ASSERT_NE(nullptr, glyphs.runs);
    EXPECT_TRUE(glyphs.runs->paint.IsGradient());
    EXPECT_EQ(2.0f, glyphs.runs->outlineWidth);

    const std::string second = Save(back, L"second.qvl");
    EXPECT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);
}

// Every cut of the file and a bit flipped all through it read as done or failed, never as a fault.
TEST_F(TextProjectFileTest, DamagedFilesFailCleanly)
{
    ProjectDocument document(L"texts.qvl");
    document.AddProject(MakeProject());
    const std::string file = Save(document, L"whole.qvl");
    const std::wstring path = PathOf(L"damaged.qvl");
    const size_t step = file.size() / 120 + 1;
    for (size_t length = 0; length < file.size(); length += step) {
        ASSERT_TRUE(WriteWholeFile(path.c_str(), file.substr(0, length)));
        ProjectDocument read(L"texts.qvl");
        const int status = Read(read, L"damaged.qvl");
        EXPECT_TRUE(status == 0 || status == 2) << "cut at " << length;
    }
    for (size_t at = 12; at < file.size(); at += step) {
        std::string flipped = file;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
        ASSERT_TRUE(WriteWholeFile(path.c_str(), flipped));
        ProjectDocument read(L"texts.qvl");
        const int status = Read(read, L"damaged.qvl");
        EXPECT_TRUE(status == 0 || status == 2) << "bit flipped at " << at;
    }
}

} // namespace
