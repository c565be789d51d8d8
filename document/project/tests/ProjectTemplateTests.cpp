#include "document/project/ProjectTemplate.h"

#include "testsupport/LayerTestElement.h"

#include "testsupport/ImageCodecsSession.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/SaveDispatch.h"
#include "foundation/markup/LXmlNode.h"
#include "testsupport/RecordingTaskContext.h"
#include "targets/raster/RasterTarget.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const bool kImageCodecs = RegisterImageCodecsSession();

// A test shape under another kind's type key ("richtext", "image", "rectangle"...), with the text a rich
// text slot reports; runs 0 makes an empty text.
class KeyedTestElement : public LayerTestElement {
public:
    KeyedTestElement(const wchar_t* typeKey, uint32_t colour) : LayerTestElement(colour), key(typeKey) {}
    Element* Clone() const override
    {
        auto* copy = new KeyedTestElement(key.c_str(), number);
        copy->bounds = bounds;
        copy->text = text;
        copy->runs = runs;
        copy->visible = visible;
        return copy;
    }
    const wchar_t* GetTypeKey() const override { return key.c_str(); }

    std::wstring key;
    std::wstring text = L"Hello";
    uint32_t runs = 1;
};

bool ReadTestText(Element& element, TemplateTextInfo& info)
{
    auto& keyed = static_cast<KeyedTestElement&>(element);
    info.left = keyed.bounds.left;
    info.top = keyed.bounds.top;
    info.width = keyed.bounds.Width();
    info.height = keyed.bounds.bottom - keyed.bounds.top;
    info.alignment = 1;
    info.runCount = keyed.runs;
    info.face = L"Arial";
    info.size = 23.5f;
    info.red = 10;
    info.green = 20;
    info.blue = 30;
    info.text = keyed.text;
    return true;
}

std::vector<int> g_answers; // what the question probe answers, front first
int g_questions = 0;

int FakeQuestion(HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*)
{
    ++g_questions;
    int answer = g_answers.empty() ? 1 : g_answers.front();
    if (!g_answers.empty())
        g_answers.erase(g_answers.begin());
    return answer;
}

class ProjectTemplateTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        SetTemplateFolderForTesting(m_folder);
        m_oldReader = InstallTemplateTextReader(ReadTestText);
        SaveProbes probes;
        probes.askQuestion = FakeQuestion;
        m_oldProbes = InstallSaveProbes(probes);
        g_answers.clear();
        g_questions = 0;
        m_oldMaker = GetRasterTargetMaker();
        InstallRasterTargets();
        m_project = new Project(L"Poster", 60, 40, 72, 0xFFFFFFFFu, false);
        m_document.AddProject(m_project);
        WriteScratchFile(L"user_default.xml", "<?xml version=\"1.0\"?>\r\n<xml>\r\n</xml>\r\n");
    }
    void TearDown() override
    {
        InstallRasterTargetMaker(m_oldMaker);
        InstallSaveProbes(m_oldProbes);
        InstallTemplateTextReader(m_oldReader);
        SetTemplateFolderForTesting(nullptr);
        ScratchFolderTest::TearDown();
    }

    KeyedTestElement* Add(Layer* layer, const wchar_t* key, LRectF bounds = {0, 0, 10, 10})
    {
        // Each element fills the canvas with a colour of its own, so the pictures show which one is on top.
        auto* element = new KeyedTestElement(key, 0xFF000000u | (0x102030u * ++m_made));
        element->bounds = bounds;
        layer->AppendElement(element);
        return element;
    }
    Layer* AddLayer(const wchar_t* name)
    {
        Layer* layer = new Layer(name);
        m_project->AppendLayer(layer);
        return layer;
    }
    // Layer names of a document's current project, bottom first, each with its elements' type keys.
    static std::vector<std::wstring> Describe(ProjectDocument& document)
    {
        std::vector<std::wstring> rows;
        for (Layer* layer = document.currentProject->layers; layer; layer = layer->next) {
            std::wstring row = layer->name;
            for (Element* element = layer->elements; element; element = element->next)
                row += std::wstring(L" ") + element->GetTypeKey();
            rows.push_back(row);
        }
        return rows;
    }
    std::string Run(int expected)
    {
        RecordingTaskContext task;
        int result = -1;
        EXPECT_EQ(expected, SaveProjectAsTemplate(&result, &task, m_document, GetDesktopWindow()));
        EXPECT_EQ(expected, result);
        std::string errors;
        for (const std::wstring& error : task.errors)
            errors += std::string(error.begin(), error.end()) + ";";
        return errors;
    }

    LayerTestElementKind m_kind;
    TemplateTextReader m_oldReader = nullptr;
    SaveProbes m_oldProbes;
    RasterTargetMaker m_oldMaker;
    ProjectDocument m_document{L"Poster"};
    Project* m_project = nullptr;
    uint32_t m_made = 0;
};

TEST_F(ProjectTemplateTest, EverySlotElementGetsALayerOfItsOwn)
{
    Layer* card = AddLayer(L"Card");
    Add(card, L"rectangle");
    Add(card, L"richtext");
    Add(card, L"rectangle");
    Add(card, L"image");
    Layer* title = AddLayer(L"Title");
    Add(title, L"richtext");
    Layer* back = AddLayer(L"Back");
    Add(back, L"line");
    Add(back, L"image")->visible = false;
    Add(back, L"pathtext");
    Add(back, L"sketchimage");
    Add(back, L"line");
    Add(back, L"rectangle");

    std::unique_ptr<ProjectDocument> copy(BuildTemplateDocument(m_document));
    ASSERT_NE(nullptr, copy);
    const std::vector<std::wstring> expected = {
            L"Card_0 rectangle", L"Card_1 richtext",    L"Card_2 rectangle",
            L"Card_3 image",     L"Title_0 richtext",   L"Back_0 line",
            L"Back_1 pathtext",  L"Back_2 sketchimage", L"Back_3 line rectangle",
    };
    EXPECT_EQ(expected, Describe(*copy));
    EXPECT_EQ(60, copy->currentProject->width);
    EXPECT_EQ(3u, m_project->CountLayers()) << "the source is never changed";
}

TEST_F(ProjectTemplateTest, WritesTheFilesAndTheEntryUnderAFreeTitle)
{
    wcscpy(m_project->filePath, PathOf(L"Poster.qvl").c_str());
    WriteScratchFile(L"Poster.qvl", "older template");
    WriteScratchFile(L"Poster_0.qvl", "older template");
    Layer* card = AddLayer(L"Card");
    Add(card, L"rectangle", {0, 0, 60, 40});
    Add(card, L"image", {2.5f, 3.4f, 22.5f, 13.6f});
    Add(card, L"richtext", {-1.5f, 4, 30, 20});

    EXPECT_EQ("", Run(0));
    EXPECT_EQ("older template", ReadWholeFile(PathOf(L"Poster.qvl")));
    EXPECT_EQ("older template", ReadWholeFile(PathOf(L"Poster_0.qvl")));
    EXPECT_EQ("\x89PNG", ReadWholeFile(PathOf(L"Poster_1.png")).substr(0, 4));
    EXPECT_EQ("\x89PNG", ReadWholeFile(PathOf(L"Poster_1_notext.png")).substr(0, 4));
    EXPECT_NE("<missing>", ReadWholeFile(PathOf(L"Poster_1.qvl")));

    LXmlNode list;
    wchar_t error[260];
    ASSERT_EQ(0, list.LoadFromFile(PathOf(L"user.xml").c_str(), error));
    LXmlNode* entry = list.FindChild(L"xml")->FindChild(L"template");
    ASSERT_NE(nullptr, entry);
    EXPECT_STREQ(L"Poster_1", entry->GetAttribute(L"name", L""));
    EXPECT_STREQ(L"Poster_1.png", entry->GetAttribute(L"previewName", L""));
    EXPECT_STREQ(L"Poster_1_notext.png", entry->GetAttribute(L"backgroundName", L""));
    EXPECT_STREQ(L"Poster_1.qvl", entry->GetAttribute(L"projectName", L""));
    EXPECT_STREQ(L"60", entry->GetAttribute(L"projectWidth", L""));
    EXPECT_STREQ(L"40", entry->GetAttribute(L"projectHeight", L""));

    // The layer made last comes first: the text, then the image.
    LXmlNode* text = entry->firstChild;
    while (text && !text->name)
        text = text->next;
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(L"text", text->name);
    EXPECT_STREQ(L"Card_2", text->GetAttribute(L"targetLayer", L""));
    EXPECT_STREQ(L"-2", text->GetAttribute(L"x", L"")) << "rounded half away from zero";
    EXPECT_STREQ(L"32", text->GetAttribute(L"width", L""));
    EXPECT_STREQ(L"center", text->GetAttribute(L"align", L""));
    EXPECT_STREQ(L"24", text->GetAttribute(L"size", L""));
    EXPECT_STREQ(L"Hello", text->GetText());
    LXmlNode* image = entry->FindChild(L"image");
    ASSERT_NE(nullptr, image);
    EXPECT_STREQ(L"3", image->GetAttribute(L"x", L""));
    EXPECT_STREQ(L"3", image->GetAttribute(L"y", L""));
    EXPECT_STREQ(L"20", image->GetAttribute(L"width", L""));
    EXPECT_STREQ(L"10", image->GetAttribute(L"height", L""));
    EXPECT_STREQ(L"Card_1", image->GetAttribute(L"targetLayer", L""));

    // The preview shows the text on top; the background picture hides its layer.
    EXPECT_NE(ReadWholeFile(PathOf(L"Poster_1.png")), ReadWholeFile(PathOf(L"Poster_1_notext.png")));
}

TEST_F(ProjectTemplateTest, NameFromAFileStaysInsideTheFolder)
{
    wcscpy(m_project->name, L"..\\..\\escape");
    Add(AddLayer(L"Card"), L"image");
    EXPECT_EQ("", Run(0));
    EXPECT_NE("<missing>", ReadWholeFile(PathOf(L"escape.qvl")));
}

TEST_F(ProjectTemplateTest, EmptyTextAsksOnceAndStopLeavesNoFiles)
{
    Layer* card = AddLayer(L"Card");
    Add(card, L"richtext")->runs = 0;
    Add(card, L"richtext")->runs = 0;

    g_answers = {0}; // Stop
    EXPECT_EQ("", Run(1));
    EXPECT_EQ(1, g_questions);
    EXPECT_EQ(std::vector<std::wstring>{L"user_default.xml"}, ListNames());

    g_answers = {1}; // Ignore: the layers stay, the entry has no text
    g_questions = 0;
    EXPECT_EQ("", Run(0));
    EXPECT_EQ(1, g_questions);
    LXmlNode list;
    wchar_t error[260];
    ASSERT_EQ(0, list.LoadFromFile(PathOf(L"user.xml").c_str(), error));
    LXmlNode* entry = list.FindChild(L"xml")->FindChild(L"template");
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(nullptr, entry->FindChild(L"text"));
}

TEST_F(ProjectTemplateTest, FailuresReportAndCleanUp)
{
    RecordingTaskContext task;
    int result = -1;
    EXPECT_EQ(2, SaveProjectAsTemplate(&result, &task, m_document, nullptr));
    ASSERT_EQ(1u, task.errors.size());
    EXPECT_EQ(L"The current project has no layers, unable to create a template.", task.errors[0]);

    Add(AddLayer(L"Card"), L"image");
    // user.xml that is not XML: the files written so far are removed.
    WriteScratchFile(L"user.xml", "<xml><broken");
    EXPECT_NE(std::string::npos, Run(2).find("Error loading template file: "));
    EXPECT_EQ(2u, ListNames().size());

    // user.xml without its "xml" element: reported, the three files stay.
    WriteScratchFile(L"user.xml", "<other/>");
    EXPECT_EQ("user.xml has been corrupted, unable to add templates.;", Run(2));
    EXPECT_EQ(5u, ListNames().size());
}

} // namespace
