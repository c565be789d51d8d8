// The bytes of each kind's element chunk stay what earlier releases wrote: every kind saves a record
// that sets each of its tags, the result is compared with a fixture written by the earlier code
// (tests/data/*.chunk), and the fixture read back and saved again gives the same bytes.
#include "document/bases/ElementGroup.h"
#include "document/paths/EditablePath.h"
#include "foundation/settings/BlendModeFeature.h"
#include "elements/LineElement.h"
#include "elements/RectangleElement.h"
#include "elements/tests/ElementStreams.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/TestDataFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace element_streams;

namespace {

const bool kGdiplusElementChunkBytes = RegisterGdiplusSession();

EraseStroke MakeEraseStrokeElementChunkBytes(float x)
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({x, 2}), false, false);
    centre.AddPoint(PathPoint::NewAt({x + 30, 40}), false, false);
    return EraseStroke(centre, 6, 10, 0xFFFFFF, 255, nullptr, nullptr, false, false);
}

GradientStyle MakeGradient(bool radial)
{
    GradientStyle gradient;
    gradient.Init({0.1f, 0.2f}, {0.9f, 0.8f}, LColor{0x0000FF, 255}, LColor{0xFF0000, 128});
    gradient.radial = radial ? 1 : 0;
    gradient.alpha = 230;
    return gradient;
}

Element* MakeLine(bool gradient)
{
    LineProperties record;
    record.start = {5, 6};
    record.end = {300, 70};
    record.strokeWidth = 7.5f;
    record.startCap = 2;
    record.endCap = 5;
    record.dashStyle = 3;
    record.stroke = gradient ? PaintValue::FromGradient(MakeGradient(false)) : PaintValue::FromRgba(1, 2, 3, 4);
    if (gradient)
        record.AddStroke(MakeEraseStrokeElementChunkBytes(20));
    return new LineElement(record);
}

RectangleProperties MakeRectangleRecord(bool rounded)
{
    RectangleProperties record;
    record.SetBounds(10, 20, 130, 100);
    record.strokeWidth = 3.5f;
    record.rotation = 12.5f;
    record.cornerRadius = rounded ? 14.0f : 0.0f;
    if (rounded) {
        record.stroke = PaintValue::FromGradient(MakeGradient(true));
        const PaintValue fill = PaintValue::FromGradient(MakeGradient(false));
        record.SetFillPaint(&fill);
        GlowStyle inner;
        inner.colour = 0x00FF00;
        inner.size = 6;
        GlowStyle outer;
        outer.alpha = 77;
        outer.size = 12.5f;
        record.SetFirst(&inner);
        record.SetSecond(&outer);
    } else {
        record.stroke = PaintValue::FromRgba(10, 20, 30, 240);
        record.blendMode = 5;
        record.background = 1;
        const PaintValue fill = PaintValue::FromRgba(40, 50, 60, 200);
        record.SetFillPaint(&fill);
        ShadowStyle shadow;
        shadow.size = 3;
        shadow.offsetX = -4;
        shadow.colour = 0x123456;
        shadow.alpha = 99;
        shadow.blur = 22;
        record.ShadowHolder::Set(&shadow);
        record.LOptionalValue::Set(3.25f);
        record.AddStroke(MakeEraseStrokeElementChunkBytes(40));
    }
    return record;
}

Element* MakeRectangle()
{
    return new RectangleElement(MakeRectangleRecord(false));
}

Element* MakeRoundedRectangle()
{
    return new RoundedRectangleElement(MakeRectangleRecord(true));
}

Element* MakeEmptyLine()
{
    return new LineElement(LineProperties());
}

Element* MakeEmptyRectangle()
{
    return new RectangleElement(RectangleProperties());
}

Element* MakeEmptyRoundedRectangle()
{
    return new RoundedRectangleElement(RoundedRectangleProperties());
}

struct KindCase {
    const wchar_t* fixture;
    Element* (*make)();
    Element* (*makeEmpty)();
    const wchar_t* name; // null: the kind's own
    bool visible;
    bool grouped;
};

Element* MakeGradientLine()
{
    return MakeLine(true);
}

Element* MakeColourLine()
{
    return MakeLine(false);
}

const KindCase kCases[] = {
        {L"line-gradient.chunk", MakeGradientLine, MakeEmptyLine, L"Ruler", false, true},
        {L"line-colour.chunk", MakeColourLine, MakeEmptyLine, nullptr, true, false},
        {L"rectangle.chunk", MakeRectangle, MakeEmptyRectangle, L"Backdrop", true, true},
        {L"rounded-rectangle.chunk", MakeRoundedRectangle, MakeEmptyRoundedRectangle, nullptr, false, false},
};

class ElementChunkBytesTest : public ::testing::Test {
protected:
    void SetUp() override { m_previousFlag = SetFeatureFuwdForTesting(1); }
    void TearDown() override { SetFeatureFuwdForTesting(m_previousFlag); }

    int m_previousFlag = 0;
    ElementGroup m_group{7, false, false, L"Set"};
};

TEST_F(ElementChunkBytesTest, EveryKindWritesAndRereadsTheBytesOfEarlierReleases)
{
    for (const KindCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.fixture);
        const std::string fixture = ReadTestDataFile(c.fixture);
        ASSERT_FALSE(fixture.empty());

        std::unique_ptr<Element> written(c.make());
        if (c.name)
            written->SetName(c.name);
        written->visible = c.visible;
        written->group = c.grouped ? &m_group : nullptr;
        int status = -1;
        EXPECT_TRUE(SaveElement(*written, &status) == fixture);
        EXPECT_EQ(0, status);

        std::unique_ptr<Element> read(c.makeEmpty());
        ASSERT_EQ(0, LoadElement(*read, fixture));
        EXPECT_STREQ(written->name, read->name);
        EXPECT_EQ(c.visible, read->visible);
        EXPECT_EQ(c.grouped ? 7 : -1, read->fileGroupId);
        // The project reader resolves the group id read into the group.
        read->group = read->fileGroupId == m_group.id ? &m_group : nullptr;
        EXPECT_TRUE(SaveElement(*read, &status) == fixture);
        EXPECT_EQ(0, status);
    }
}

} // namespace
