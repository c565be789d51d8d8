// The text records: copies, bounds and rotation of rich text, the curved baseline, and the records'
// chunk content as built byte by byte.
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "elements/tests/ElementStreams.h"
#include "text/elements/CurvedTextElement.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextElement.h"
#include "text/elements/TextRecordTags.h"
#include "text/elements/tests/TextTestSupport.h"
#include "ui/fonts/LFontFamilyList.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool kGdiplusTextRecords = RegisterGdiplusSession();

using text_test::MakeRun;
using namespace element_streams;

std::string Text(uint16_t tag, const char* utf8)
{
    return Chunk(tag, kChunkUtf8, std::string(utf8) + '\0');
}

TEST(TextRecordsTest, RunsCopyDeeplyAndCompareEveryField)
{
    TextRun* run = MakeRun(L"abc", 12.5f, 0x123456);
    run->layoutRect = {1, 2, 3, 4};
    TextRun copy(*run);
    EXPECT_EQ(nullptr, copy.next);
    EXPECT_TRUE(TextRun::Equals(*run, copy));
    copy.text.Assign(L"abd");
    EXPECT_FALSE(TextRun::Equals(*run, copy));
    copy.CopyFrom(*run);
    copy.layoutRect.bottom = 5;
    EXPECT_FALSE(TextRun::Equals(*run, copy));
    copy.CopyFrom(*run);
    copy.paint.alpha = 7;
    EXPECT_FALSE(TextRun::Equals(*run, copy));
    delete run;
}

TEST(TextRecordsTest, DefaultFacePrefersArialOnlyWhenAsked)
{
    LFontFamilyList families{LFontFamilyList::Empty{}};
    wchar_t face[kFaceNameSize] = L"untouched";
    ChooseDefaultTextFace(families, true, face);
    EXPECT_STREQ(L"", face);
    for (const wchar_t* name : {L"Zapf", L"ARIAL", L"Bodoni"})
        families.Names().AddFront(name);
    families.Sort();
    families.Rewind();
    ChooseDefaultTextFace(families, true, face);
    EXPECT_STREQ(L"ARIAL", face); // as listed
    ChooseDefaultTextFace(families, false, face);
    EXPECT_STREQ(L"ARIAL", face); // the first of the sorted list
    LFontFamilyList others{LFontFamilyList::Empty{}};
    others.Names().AddFront(L"Zapf");
    others.Names().AddFront(L"Bodoni");
    others.Sort();
    others.Rewind();
    ChooseDefaultTextFace(others, true, face);
    EXPECT_STREQ(L"Bodoni", face);
}

TEST(TextRecordsTest, RichCopyKeepsTargetSpacingWhenSourceHasNone)
{
    RichTextProperties target;
    AppendSpacingAdjustment(target.spacingAdjustments, 1, 5, 2, 2);
    target.positionedRuns = MakeRun(L"placed");
    RichTextProperties source;
    source.AppendRun(MakeRun(L"new"));
    source.scaleX = 2;
    target.CopyFrom(source);
    EXPECT_EQ(2.0f, target.scaleX);
    ASSERT_NE(nullptr, target.runs);
    EXPECT_STREQ(L"new", target.runs->text.Text());
    ASSERT_NE(nullptr, target.spacingAdjustments);
    EXPECT_EQ(5, target.spacingAdjustments->value);
    ASSERT_NE(nullptr, target.positionedRuns);
    EXPECT_STREQ(L"placed", target.positionedRuns->text.Text());

    AppendSpacingAdjustment(source.spacingAdjustments, 2, 9, 0, 3);
    target.CopyFrom(source);
    ASSERT_NE(nullptr, target.spacingAdjustments);
    EXPECT_EQ(9, target.spacingAdjustments->value);
    EXPECT_EQ(nullptr, target.positionedRuns);
}

TEST(TextRecordsTest, RichBoundsMoveTheRuns)
{
    RichTextProperties record;
    record.box = {10, 20, 110, 70};
    TextRun* run = MakeRun(L"x");
    run->layoutRect = {15, 25, 110, 70};
    record.AppendRun(run);
    record.SetBounds(record.box);
    EXPECT_EQ(15.0f, record.runs->layoutRect.left);
    record.SetBounds({0, 0, 100, 50});
    EXPECT_EQ(5.0f, record.runs->layoutRect.left);
    EXPECT_EQ(5.0f, record.runs->layoutRect.top);
    EXPECT_EQ(100.0f, record.box.right);
}

EditablePath* StraightPath(std::initializer_list<LPointF> points)
{
    auto* path = new EditablePath(1000, 1000);
    for (const LPointF& p : points)
        path->AddPoint(PathPoint::NewAt(p), false, false);
    return path;
}

TEST(TextRecordsTest, CurvedBaselineSetsDefaultSizeAndLeftmostStart)
{
    CurvedTextProperties record;
    EditablePath* single = StraightPath({{5, 5}});
    record.SetBaseline(*single, false, true);
    EXPECT_EQ(nullptr, record.Baseline());
    delete single;

    EditablePath* wide = StraightPath({{0, 0}, {400, 200}});
    record.SetBaseline(*wide, false, false);
    ASSERT_NE(nullptr, record.Baseline());
    EXPECT_FLOAT_EQ(37.5f, record.defaultRun.fontSize);
    delete wide;

    // Closed: the leftmost anchor is the third.
    EditablePath* closed = StraightPath({{50, 0}, {100, 50}, {0, 60}, {40, 100}, {50, 0}});
    record.SetBaseline(*closed, false, true);
    ASSERT_NE(nullptr, record.Baseline());
    EXPECT_EQ(0.0f, record.Baseline()->First()->position.x);
    EXPECT_EQ(60.0f, record.Baseline()->First()->position.y);
    delete closed;
}

class TextChunkTest : public text_test::TextFlagsTest {};

TEST_F(TextChunkTest, RichTextWithoutRunsWritesNoRunAndSizesRound)
{
    RichTextProperties record;
    RichTextElement empty(record);
    const std::string bytes = SaveElement(empty);
    EXPECT_EQ(std::string::npos, bytes.find(LE16(kChunkTextRun) + LE16(kChunkContainer)));
    RichTextElement back(RichTextProperties{});
    ASSERT_EQ(0, LoadElement(back, bytes));
    EXPECT_EQ(nullptr, back.GetProperties().runs);
    EXPECT_FLOAT_EQ(12.0f, back.GetProperties().defaultRun.fontSize);

    for (const auto& [size, saved] : {std::pair{12.5f, 13}, {12.4f, 12}, {0.5f, 1}}) {
        RichTextProperties sized;
        sized.AppendRun(MakeRun(L"a", size));
        RichTextElement element(sized);
        const std::string stream = SaveElement(element);
        EXPECT_NE(std::string::npos, stream.find(Int(kTagFontSize, saved))) << size;
        RichTextElement read(RichTextProperties{});
        ASSERT_EQ(0, LoadElement(read, stream));
        ASSERT_NE(nullptr, read.GetProperties().runs);
        EXPECT_EQ(static_cast<float>(saved), read.GetProperties().runs->fontSize);
    }
}

TEST_F(TextChunkTest, OlderRunTagAndSpacingAwareness)
{
    const std::string run = Container(kChunkTextRunOld,
                                      Int(kTagFontSize, 20) + Text(kTagFaceName, "Arial") + Text(kTagText, "old run"));
    RichTextElement element(RichTextProperties{});
    ASSERT_EQ(0, LoadElement(element, ElementStream(run)));
    ASSERT_NE(nullptr, element.GetProperties().runs);
    EXPECT_STREQ(L"old run", element.GetProperties().runs->text.Text());
    EXPECT_EQ(20.0f, element.GetProperties().runs->fontSize);
    EXPECT_FALSE(element.spacingAware);
    EXPECT_FALSE(element.UsesPositionedRuns());

    RichTextElement aware(RichTextProperties{});
    ASSERT_EQ(0, LoadElement(aware, ElementStream(Float(kTagLineSpacing, 1.5f) + run)));
    EXPECT_TRUE(aware.spacingAware);
    EXPECT_FALSE(aware.UsesPositionedRuns()); // the flag is off
    SetFlags(true, true);
    EXPECT_TRUE(aware.UsesPositionedRuns());
}

TEST_F(TextChunkTest, SpacingIsWrittenOnlyWithTheFlag)
{
    RichTextProperties record;
    record.AppendRun(MakeRun(L"abc"));
    AppendSpacingAdjustment(record.spacingAdjustments, 1, 40, 1, 1);
    RichTextElement element(record);
    EXPECT_EQ(std::string::npos, SaveElement(element).find(Int(kTagSpacingValue, 40)));
    SetFlags(true, true);
    const std::string stream = SaveElement(element);
    EXPECT_NE(std::string::npos, stream.find(Int(kTagSpacingValue, 40)));
    RichTextElement back(RichTextProperties{});
    ASSERT_EQ(0, LoadElement(back, stream));
    const RichTextProperties read = back.GetProperties();
    ASSERT_NE(nullptr, read.spacingAdjustments);
    EXPECT_TRUE(SpacingAdjustmentsEqual(record.spacingAdjustments, read.spacingAdjustments));
}

TEST_F(TextChunkTest, PlainTextFieldsAndLongFace)
{
    TextProperties record;
    record.SetFace(L"Arial");
    record.text.Assign(L"hello");
    record.fontSize = 30;
    record.box = {1, 2, 300, 100};
    record.rotation = 15;
    record.colour = {0x00FF00, 128};
    TextElement element(record);
    TextElement back(TextProperties{});
    ASSERT_EQ(0, LoadElement(back, SaveElement(element)));
    const TextProperties read = back.GetProperties();
    EXPECT_STREQ(L"hello", read.text.Text());
    EXPECT_EQ(30u, read.fontSize);
    EXPECT_EQ(15.0f, read.rotation);
    EXPECT_EQ(128, read.colour.alpha);
    EXPECT_TRUE(read.box.Equals(record.box));

    std::string face(300, 'f');
    TextElement cut(TextProperties{});
    ASSERT_EQ(0, LoadElement(cut, ElementStream(Text(kTagFaceName, face.c_str()) + Text(kTagText, ""))));
    EXPECT_EQ(259u, wcslen(cut.GetProperties().faceName));
    EXPECT_STREQ(L"", cut.GetProperties().text.Text());
}

TEST_F(TextChunkTest, CurvedRotationIsReadOnlyWithTheFlag)
{
    const std::string values = Float(1013, 33.0f);
    CurvedTextElement on(CurvedTextProperties{});
    ASSERT_EQ(0, LoadElement(on, ElementStream(values)));
    EXPECT_EQ(33.0f, on.GetProperties().rotation);
    SetFlags(false, false);
    CurvedTextElement off(CurvedTextProperties{});
    ASSERT_EQ(0, LoadElement(off, ElementStream(values)));
    EXPECT_EQ(0.0f, off.GetProperties().rotation);
    EXPECT_EQ(std::string::npos, SaveElement(off).find(values));
}

} // namespace
