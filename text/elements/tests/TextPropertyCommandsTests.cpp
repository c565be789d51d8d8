// Property commands on the text kinds: a panel change over rich texts is one undo step through the
// panel host's rich-text merge, and the records of the edited text elements are read as they are.
#include "document/bases/Tool.h"
#include "document/project/EditedElement.h"
#include "text/elements/CurvedTextElement.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/RichTextPanelMerge.h"
#include "text/elements/TextElement.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/RecoveryFolderSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Edits in this test program write recovery copies: they go to a scratch folder of its own.
const bool kRecoveryFolderTextProperties = RegisterRecoveryFolderSession();

const bool kGdiplusTextPropertyCommands = RegisterGdiplusSession();

// A host whose text panels hold a line spacing of 2.
class SpacingPanelHost : public ElementPanelHost {
public:
    void MergeRichTextPanels(const RichTextProperties&, RichTextProperties& out) override { out.lineSpacing = 2.0f; }
};

struct TextSelection {
    ProjectDocument document{L"d.qvl"};
    Project* project = nullptr;
    std::vector<std::unique_ptr<Tool>> tools;

    TextSelection() : project(new Project(L"P", 400, 300, 72, 0xFF000000u, true)) { document.AddProject(project); }
    Tool* Add(Element* element)
    {
        project->layers->AppendElement(element);
        tools.emplace_back(new Tool(element, 0, 0, false, false, 1, true));
        return tools.back().get();
    }
};

TEST(TextPropertyCommands, APanelChangeOverThreeRichTextsIsOneStep)
{
    TextSelection s;
    std::vector<RichTextElement*> texts;
    std::vector<Tool*> tools;
    for (int i = 0; i < 3; ++i) {
        RichTextProperties record;
        record.horizontalAlign = i;
        texts.push_back(new RichTextElement(record));
        tools.push_back(s.Add(texts.back()));
    }
    SpacingPanelHost host;
    const uint32_t count = s.project->history.GetCount();
    ASSERT_TRUE(ApplyPanelChangeToSelection<RichTextProperties>(
            s.document, s.project->layers, tools,
            [&](const RichTextProperties& in, RichTextProperties& out) { MergePanelsIntoRecord(host, in, out); }));
    ASSERT_EQ(count + 1, s.project->history.GetCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(2.0f, texts[i]->GetProperties().lineSpacing);
        EXPECT_EQ(i, texts[i]->GetProperties().horizontalAlign); // what the panels do not hold stays
    }
    s.document.Undo();
    for (RichTextElement* text : texts)
        EXPECT_EQ(1.0f, text->GetProperties().lineSpacing);

    // Without panels the merge hands the record back as it was.
    ElementPanelHost none;
    RichTextProperties merged;
    MergePanelsIntoRecord(none, texts[2]->GetProperties(), merged);
    EXPECT_EQ(2, merged.horizontalAlign);
    EXPECT_EQ(1.0f, merged.lineSpacing);
}

TEST(TextPropertyCommands, TheEditedTextRecordsAreReadAsTheyAre)
{
    TextSelection s;
    TextProperties plain;
    plain.fontSize = 31;
    Tool* plainTool = s.Add(new TextElement(plain));
    CurvedTextProperties curved;
    curved.rotation = 30;
    Tool* curvedTool = s.Add(new CurvedTextElement(curved));

    TextProperties read;
    ASSERT_TRUE(CopyEditedProperties(&s.document, plainTool, s.project->layers, read));
    EXPECT_EQ(31u, read.fontSize);
    EXPECT_EQ(30.0f, GetEditedProperties<CurvedTextProperties>(&s.document, curvedTool, s.project->layers).rotation);
    // A text tool over the curved text finds no plain text record: the record stays, defaults are read.
    read.fontSize = 9;
    EXPECT_FALSE(CopyEditedProperties(&s.document, curvedTool, s.project->layers, read));
    EXPECT_EQ(9u, read.fontSize);
    EXPECT_EQ(0.0f, GetEditedProperties<CurvedTextProperties>(&s.document, plainTool, s.project->layers).rotation);
}

} // namespace
