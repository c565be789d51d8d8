// The three text kinds as elements: moving, scaling, bounds, naming, edit tools and what they ask of a
// drawing target.
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/project/ProjectTemplate.h"
#include "document/bases/ElementFactory.h"
#include "text/elements/CurvedTextElement.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "text/elements/TextElement.h"
#include "text/elements/TextElementKinds.h"
#include "text/elements/tests/TextTestSupport.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const bool kGdiplusTextElements = RegisterGdiplusSession();

using text_test::MakeRun;
using text_test::TextRecordingTarget;

class TextElementsTest : public text_test::TextFlagsTest {};

TextProperties PlainRecord(const wchar_t* text, uint32_t size)
{
    TextProperties record;
    record.SetFace(L"Arial");
    record.text.Assign(text);
    record.fontSize = size;
    record.box = {10, 20, 210, 120};
    return record;
}

TEST_F(TextElementsTest, PlainTextMovesAndScales)
{
    TextElement element(PlainRecord(L"abc", 12));
    element.ScaleBy(2, 1, false);
    EXPECT_EQ(18u, element.GetProperties().fontSize);
    EXPECT_TRUE(element.GetProperties().box.Equals(LRectF{20, 20, 420, 120}));
    TextElement half(PlainRecord(L"abc", 13));
    half.ScaleBy(0.5f, 0.5f, false);
    EXPECT_EQ(7u, half.GetProperties().fontSize);
    half.MoveBy(10, 5, 0, 0, nullptr);
    EXPECT_TRUE(half.GetProperties().box.Equals(LRectF{-5, 5, 95, 55}));
    half.SetPosition(1, 2, false, false);
    EXPECT_TRUE(half.GetProperties().box.Equals(LRectF{1, 2, 101, 52}));
    EXPECT_STREQ(L"Text", half.GetDisplayName());
}

TEST_F(TextElementsTest, PlainTextDrawsLinesInsideItsGroups)
{
    TextProperties record = PlainRecord(L"one two three four five six seven", 20);
    record.scaleX = 2;
    record.rotation = 10;
    TextElement element(record);
    LRectF bounds{};
    element.GetBounds(bounds);
    EXPECT_LT(bounds.right, 230.0f); // the scale does not enter the bounds
    TextRecordingTarget target;
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &target));
    ASSERT_GE(target.calls.size(), 5u);
    EXPECT_EQ("BeginRotateGroup 10 220 70", target.calls[0]);
    EXPECT_EQ("BeginScaleGroup 2 1", target.calls[1]);
    EXPECT_GE(target.Count("Text "), 2) << testing::PrintToString(target.calls); // wrapped into lines
    EXPECT_EQ("EndScaleGroup", target.calls[target.calls.size() - 2]);
    EXPECT_EQ("EndRotateGroup", target.calls.back());

    // A failing call ends the drawing with its status, the groups closed.
    TextRecordingTarget failing;
    failing.result = kDrawNotDrawn;
    EXPECT_EQ(2, element.DrawVector(&status, nullptr, &failing));
    EXPECT_EQ("EndRotateGroup", failing.calls.back());

    TextElement empty(PlainRecord(L"", 20));
    TextRecordingTarget none;
    EXPECT_EQ(0, empty.DrawVector(&status, nullptr, &none));
    EXPECT_TRUE(none.calls.empty());
    empty.GetBounds(bounds);
    EXPECT_TRUE(bounds.Equals(LRectF{10, 20, 210, 120}));
}

TEST_F(TextElementsTest, PlainEditToolChangesOnlyWhatDiffers)
{
    TextElement element(PlainRecord(L"abc", 12));
    std::unique_ptr<Tool> tool(element.CreateEditTool());
    ASSERT_NE(nullptr, tool);
    EXPECT_FALSE(element.ApplyEditTool(tool.get(), true, nullptr));
    static_cast<TextEditTool*>(tool.get())->PutText(L"abcd");
    EXPECT_TRUE(element.ApplyEditTool(tool.get(), false, nullptr));
    EXPECT_STREQ(L"abcd", element.GetProperties().text.Text());
}

RichTextProperties RichRecord()
{
    RichTextProperties record;
    record.box = {0, 0, 200, 100};
    return record;
}

TEST_F(TextElementsTest, RichScaleChangesOnlyTheScaleFactors)
{
    RichTextProperties record = RichRecord();
    record.AppendRun(MakeRun(L"abc", 10));
    RichTextElement element(record);
    LRectF before{};
    element.GetBounds(before);
    EXPECT_FLOAT_EQ(210.0f, before.right); // the largest font size added
    element.ScaleBy(2, 2, false);
    LRectF after{};
    element.GetBounds(after);
    EXPECT_FLOAT_EQ(410.0f, after.right);
    EXPECT_FLOAT_EQ(200.0f, after.bottom);
    EXPECT_TRUE(element.GetProperties().box.Equals(record.box));
    EXPECT_EQ(10.0f, element.GetProperties().runs->fontSize);
    element.MoveBy(10, 4, 0, 0, nullptr);
    EXPECT_TRUE(element.GetProperties().box.Equals(LRectF{-5, -2, 195, 98}));
}

TEST_F(TextElementsTest, RichShadowSourcesCountDownOnMarkupTargets)
{
    RichTextProperties record = RichRecord();
    for (const wchar_t* text : {L"a", L"b", L"c"})
        record.AppendRun(MakeRun(text));
    ShadowStyle shadow;
    record.ShadowHolder::Set(&shadow);
    record.EraseMaskList::AddStroke(EraseStroke(EditablePath(10, 10), 3, 0, 0, 255, nullptr, nullptr, false, false));
    RichTextElement element(record);
    TextRecordingTarget target;
    target.textDocument = true;
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &target));
    std::vector<std::string> sources;
    for (const std::string& call : target.calls) {
        if (call.rfind("Attribute id=shadowsource", 0) == 0)
            sources.push_back(call);
    }
    EXPECT_EQ((std::vector<std::string>{"Attribute id=shadowsource text 3", "Attribute id=shadowsource text 2",
                                        "Attribute id=shadowsource text 1"}),
              sources);
    EXPECT_EQ(3, target.Count("TextShadow"));
    EXPECT_EQ("BeginErasableGroup", target.calls.front());
    EXPECT_EQ("EndErasableGroup", target.calls.back());
    EXPECT_EQ("EndTextBox", target.calls[target.calls.size() - 2]);

    // A failure closes the text box and the erasable group.
    TextRecordingTarget failing;
    failing.textDocument = true;
    failing.failAfter = 3;
    EXPECT_EQ(2, element.DrawVector(&status, nullptr, &failing));
    EXPECT_EQ("EndErasableGroup", failing.calls.back());
    EXPECT_EQ(1, failing.Count("EndTextBox"));
}

// Types a text into a rich text through its edit tool and takes it back.
void TypeInto(RichTextElement& element, const wchar_t* text)
{
    std::unique_ptr<Tool> tool(element.CreateEditTool());
    ASSERT_NE(nullptr, tool);
    auto* edit = static_cast<TextEditTool*>(tool.get());
    edit->ApplyTextFormat(L"Arial", 12, LColor{0, 255}, false, false, false, 0, 0);
    edit->editor->SelectAll();
    edit->ReplaceSelection(text);
    EXPECT_TRUE(element.ApplyEditTool(tool.get(), false, nullptr));
}

TEST_F(TextElementsTest, RichTextNamesItselfFromItsText)
{
    const struct {
        const wchar_t* text;
        const wchar_t* name;
    } cases[] = {
            {L"Hello\nabc def ghi jkl", L"Hello abc def..."},
            {L"one two", L"one two"},
            {L"12345678901234567890123456789012345678901234567890", L"12345678901234567890123456789012345678901..."},
    };
    for (const auto& c : cases) {
        RichTextProperties wide = RichRecord();
        wide.box.right = 2000; // one line for the long word
        RichTextElement element(wide);
        TypeInto(element, c.text);
        EXPECT_STREQ(c.name, element.name) << RecordingDrawTarget::Narrow(c.text);
    }
    RichTextElement named(RichRecord());
    named.SetName(L"Mine");
    named.customName = true;
    TypeInto(named, L"other words");
    EXPECT_STREQ(L"Mine", named.name);
    std::wstring joined;
    const RichTextProperties typed = named.GetProperties();
    for (const TextRun* run = typed.runs; run; run = run->next)
        joined += run->text.Text();
    EXPECT_EQ(L"other words", joined);
    EXPECT_FALSE(named.IsEmptyText());
}

TEST_F(TextElementsTest, RichEditToolCarriesRunsAndScale)
{
    RichTextProperties record = RichRecord();
    record.scaleX = 2;
    record.AppendRun(MakeRun(L"first ", 16, 0x0000FF));
    record.AppendRun(MakeRun(L"second", 24, 0x00FF00));
    RichTextElement element(record);
    std::unique_ptr<Tool> tool(element.CreateEditTool());
    ASSERT_NE(nullptr, tool);
    float sx = 0, sy = 0;
    tool->GetScaleFactors(sx, sy);
    EXPECT_EQ(2.0f, sx);
    EXPECT_EQ(400.0f, tool->GetBounds().right);
    auto* edit = static_cast<TextEditTool*>(tool.get());
    EXPECT_EQ(12u, edit->document->Length());
    EXPECT_TRUE(element.ApplyEditTool(tool.get(), false, nullptr));
    const RichTextProperties back = element.GetProperties();
    ASSERT_NE(nullptr, back.runs);
    EXPECT_EQ(16.0f, back.runs->fontSize);
    EXPECT_EQ(0x0000FFu, back.runs->colour.colour);
    const TextRun* last = back.runs;
    while (last->next)
        last = last->next;
    EXPECT_EQ(24.0f, last->fontSize);
    EXPECT_EQ(0x00FF00u, last->colour.colour);
}

TEST_F(TextElementsTest, SpacingAwareTextDrawsItsPositionedRuns)
{
    SetFlags(true, true);
    RichTextProperties record = RichRecord();
    record.AppendRun(MakeRun(L"kerned", 20));
    // From a file: an end far past the text is kept inside it when the tool uses the list.
    AppendSpacingAdjustment(record.spacingAdjustments, kSpacingTracking, 5, 1, 400);
    RichTextElement element(record);
    std::unique_ptr<Tool> tool(element.CreateEditTool());
    ASSERT_NE(nullptr, tool);
    EXPECT_TRUE(element.spacingAware);
    EXPECT_TRUE(element.UsesPositionedRuns());
    const RichTextProperties placed = element.GetProperties();
    ASSERT_NE(nullptr, placed.positionedRuns);
    EXPECT_GT(CountTextRuns(placed.positionedRuns), 1u); // tracked characters go one by one
    auto* edit = static_cast<TextEditTool*>(tool.get());
    const SpacingAdjustment* used = edit->document->adjustments;
    ASSERT_NE(nullptr, used);
    EXPECT_LE(used->end, edit->document->Length());
    TextRecordingTarget target;
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &target));
    EXPECT_EQ(static_cast<int>(CountTextRuns(placed.positionedRuns)), target.Count("Text "));
}

TEST_F(TextElementsTest, KindsAreBuiltFromTheirKeysAndTemplatesReadRichText)
{
    InstallTextElementKinds();
    for (const wchar_t* key : {L"text", L"richtext", L"pathtext"}) {
        std::unique_ptr<Element> element(CreateElementFromTypeKey(key));
        ASSERT_NE(nullptr, element);
        EXPECT_STREQ(key, element->GetTypeKey());
        EXPECT_TRUE(element->IsEmptyText() || element->GetTypeId() == ElementTypeId::Text);
    }
    RichTextProperties record = RichRecord();
    record.AppendRun(MakeRun(L"Big ", 30, 0x0000FF, L"Times New Roman"));
    record.AppendRun(MakeRun(L"words", 12));
    RichTextElement element(record);
    TemplateTextReader reader = InstallTemplateTextReader(nullptr);
    InstallTemplateTextReader(reader);
    ASSERT_NE(nullptr, reader);
    TemplateTextInfo info;
    ASSERT_TRUE(reader(element, info));
    EXPECT_EQ(L"Times New Roman", info.face);
    EXPECT_EQ(30.0f, info.size);
    EXPECT_EQ(255, info.red);
    EXPECT_EQ(L"Big words", info.text);
    EXPECT_EQ(2u, info.runCount);
}

CurvedTextProperties CurvedRecord(const wchar_t* text, float size)
{
    CurvedTextProperties record;
    TextRun* run = MakeRun(text, size);
    run->outlineWidth = 1;
    AppendTextRun(record.runs, run);
    EditablePath path(1000, 1000);
    path.AddPoint(PathPoint::NewWithHandles({0, 100}, {0, 100}, {100, 100}), false, false);
    path.AddPoint(PathPoint::NewWithHandles({300, 100}, {200, 100}, {300, 100}), false, false);
    record.SetBaseline(path, false, false);
    return record;
}

TEST_F(TextElementsTest, CurvedTextScalesAndMovesItsBaseline)
{
    CurvedTextElement element(CurvedRecord(L"abc", 10));
    element.ScaleBy(2, 4, false);
    CurvedTextProperties record = element.GetProperties();
    EXPECT_EQ(30.0f, record.runs->fontSize);
    EXPECT_EQ(3.0f, record.runs->outlineWidth);
    EXPECT_EQ(600.0f, record.Baseline()->Last()->position.x);
    EXPECT_EQ(400.0f, record.Baseline()->Last()->position.y);

    record.EraseMaskList::AddStroke(EraseStroke(EditablePath(10, 10), 3, 0, 0, 255, nullptr, nullptr, false, false));
    element.SetProperties(record, false, nullptr);
    element.SetPosition(100, 50, false, false);
    const CurvedTextProperties moved = element.GetProperties();
    const LRectF b = moved.Baseline()->GetBounds(1.0f);
    EXPECT_NEAR(100.0f, b.left, 0.01f);
    EXPECT_NEAR(50.0f, b.top, 0.01f);
    ASSERT_NE(nullptr, moved.head);
    LRectF bounds{};
    element.GetBounds(bounds);
    EXPECT_LE(bounds.left, b.left);
    ASSERT_NE(nullptr, moved.glyphs);
    EXPECT_NEAR(moved.glyphs->startPoint.x, b.left + 6.0f, 0.5f); // t = 0.01 of 600
}

TEST_F(TextElementsTest, CurvedTextStampsItsGlyphPaths)
{
    CurvedTextProperties record = CurvedRecord(L"ab c", 20);
    ShadowStyle shadow;
    shadow.colour = 0x030201;
    record.ShadowHolder::Set(&shadow);
    CurvedTextElement element(record);
    TextRecordingTarget target;
    target.textDocument = true;
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &target));
    EXPECT_EQ(3, target.Count("FillPath")); // the space has no outline
    EXPECT_EQ(3, target.Count("PathShadow"));
    EXPECT_EQ(3, target.Count("Attribute qib:stamp=pathtext path 1"));
    EXPECT_EQ(3, target.Count("Attribute qib:shadow-color=rgba(1,2,3,191)"));

    CurvedTextElement empty(CurvedTextProperties{});
    TextRecordingTarget none;
    EXPECT_EQ(0, empty.DrawVector(&status, nullptr, &none));
    EXPECT_TRUE(none.calls.empty());
    EXPECT_TRUE(empty.IsEmptyText());
}

TEST_F(TextElementsTest, CurvedEditToolTurnsTheBaseline)
{
    CurvedTextElement element(CurvedRecord(L"abc", 10));
    std::unique_ptr<Tool> tool(element.CreateEditTool());
    ASSERT_NE(nullptr, tool);
    tool->SetRotation(90);
    const LRectF box = tool->GetBounds();
    EXPECT_TRUE(element.ApplyEditTool(tool.get(), false, nullptr));
    const CurvedTextProperties record = element.GetProperties();
    EXPECT_EQ(90.0f, record.rotation);
    // The baseline turns about the centre of the tool's box, which holds the glyphs too.
    const LPointF first = CurvedRecord(L"abc", 10).Baseline()->First()->position;
    const LPointF turned = RotatePointAbout(first, {(box.left + box.right) / 2, (box.top + box.bottom) / 2}, 90);
    EXPECT_NEAR(turned.x, record.Baseline()->First()->position.x, 0.01f);
    EXPECT_NEAR(turned.y, record.Baseline()->First()->position.y, 0.01f);
    EXPECT_EQ(0.0f, tool->GetRotation());

    SetFlags(false, false);
    CurvedTextElement fixed(CurvedRecord(L"abc", 10));
    std::unique_ptr<Tool> other(fixed.CreateEditTool());
    other->SetRotation(45);
    fixed.ApplyEditTool(other.get(), false, nullptr);
    EXPECT_EQ(0.0f, fixed.GetProperties().rotation);
    EXPECT_EQ(0.0f, fixed.GetProperties().Baseline()->First()->position.x);
}

// The tool the canvas keeps current follows its text when the element changed under it (an undo, say),
// while typing too: the box with its scales and rotation and the text itself come from a tool just made
// from the element, and the caret stays where it was, held within the shorter text.
TEST_F(TextElementsTest, EveryTextKindsToolTakesItsTextAndBoxFromAFreshTool)
{
    TextElement plain(PlainRecord(L"Before", 12));
    std::unique_ptr<Tool> plainMade(plain.CreateEditTool());
    auto* plainShown = static_cast<TextEditTool*>(plainMade.get());
    TextProperties plainRecord = PlainRecord(L"After", 12);
    plainRecord.box = {40, 60, 240, 160};
    plainRecord.scaleX = 2.0f;
    plainRecord.rotation = 20;
    plain.SetProperties(plainRecord, false, nullptr);
    std::unique_ptr<Tool> plainFresh(plain.CreateEditTool());
    ASSERT_TRUE(plainShown->FollowElementTool(*plainFresh));
    EXPECT_STREQ(L"After", plainShown->GetText());
    EXPECT_TRUE(plainShown->GetBounds().Equals(LRectF{80, 60, 480, 160}));
    EXPECT_FLOAT_EQ(2.0f, plainShown->scaleX);
    EXPECT_FLOAT_EQ(20.0f, plainShown->GetRotation());

    RichTextProperties richRecord;
    richRecord.box = {10, 20, 310, 220};
    richRecord.AppendRun(MakeRun(L"Hello world", 18, 0x0000FF));
    RichTextElement rich(richRecord);
    std::unique_ptr<Tool> richMade(rich.CreateEditTool());
    auto* richShown = static_cast<TextEditTool*>(richMade.get());
    ASSERT_TRUE(richShown->IsEditing());
    richShown->editor->caret = 11;
    RichTextProperties shorter;
    shorter.box = {50, 20, 350, 220};
    shorter.AppendRun(MakeRun(L"Hi", 18, 0x00FF00));
    rich.SetProperties(shorter, false, nullptr);
    std::unique_ptr<Tool> richFresh(rich.CreateEditTool());
    ASSERT_TRUE(richShown->FollowElementTool(*richFresh));
    ASSERT_EQ(2u, richShown->document->Length());
    EXPECT_EQ(L'H', richShown->document->text.text.Text()[0]);
    TextCharFormat format;
    richShown->document->GetCharFormatAt(0, format);
    EXPECT_EQ(0x00FF00u, format.colour.colour);
    EXPECT_EQ(2u, richShown->editor->caret);
    EXPECT_TRUE(richShown->GetBounds().Equals(richFresh->GetBounds()));
    // A plain text's tool is no rich text's.
    EXPECT_FALSE(richShown->FollowElementTool(*plainFresh));

    CurvedTextElement curved(CurvedRecord(L"abcdef", 10));
    std::unique_ptr<Tool> curvedMade(curved.CreateEditTool());
    auto* curvedShown = static_cast<CurvedTextEditTool*>(curvedMade.get());
    curvedShown->caret = 6;
    CurvedTextProperties curvedRecord = CurvedRecord(L"abc", 10);
    curved.SetProperties(curvedRecord, false, nullptr);
    curved.MoveBy(-30, -40, 0, 0, nullptr);
    std::unique_ptr<Tool> curvedFresh(curved.CreateEditTool());
    ASSERT_TRUE(curvedShown->FollowElementTool(*curvedFresh));
    EXPECT_EQ(3u, curvedShown->TextLength());
    EXPECT_EQ(3, curvedShown->caret);
    EXPECT_NEAR(30.0f, curvedShown->baseline->First()->position.x, 0.01f);
    EXPECT_NEAR(140.0f, curvedShown->baseline->First()->position.y, 0.01f);
    EXPECT_TRUE(curvedShown->GetBounds().Equals(curvedFresh->GetBounds()));
    // Its anchors are edited on the new baseline.
    EXPECT_NEAR(30.0f, curvedShown->path.First()->position.x, 0.01f);
}

// The colour and opacity the text panel gives a plain text's tool reach the element when the tool is
// applied, one change each; a tool made from the element starts from its colour.
TEST_F(TextElementsTest, APlainTextTakesTheColourAndOpacityOfItsTool)
{
    TextProperties record = PlainRecord(L"Colour", 12);
    record.colour = LColor{0x0000FF, 255};
    TextElement element(record);
    std::unique_ptr<Tool> made(element.CreateEditTool());
    auto* tool = static_cast<TextEditTool*>(made.get());
    EXPECT_EQ(0x0000FFu, tool->plainEditor.textColour);
    EXPECT_FALSE(element.ApplyEditTool(tool, false, nullptr));

    tool->SetTextColour(LColor{0x00FF00, 255});
    ASSERT_TRUE(element.ApplyEditTool(tool, false, nullptr));
    EXPECT_EQ((LColor{0x00FF00, 255}), element.GetProperties().colour);
    tool->SetTextOpacity(100);
    ASSERT_TRUE(element.ApplyEditTool(tool, false, nullptr));
    EXPECT_EQ((LColor{0x00FF00, 100}), element.GetProperties().colour);
    EXPECT_FALSE(element.ApplyEditTool(tool, false, nullptr));
}

} // namespace
