// The text, image and filled-path records between the selected element and the tool panels: what the
// panels build from an element's record, and what they show of it.
#include "tools/tests/ToolPanelHostFixture.h"

#include "tools/ElementRecordPanels.h"

#include <gtest/gtest.h>

#include <string>

using namespace hosttest;

namespace {

// A test panel that also shows and builds the text and image records: it records what it was shown
// and writes its own values into what it builds.
class RecordPanel : public HostTestPanel {
public:
    using HostTestPanel::HostTestPanel;

    void LoadTextRecord(const TextProperties& record) override { Shown(L"text", record.fontSize); }
    void LoadRichTextRecord(const RichTextProperties& record) override
    {
        Shown(L"richtext", static_cast<uint32_t>(record.lineSpacing));
    }
    void LoadCurvedTextRecord(const CurvedTextProperties& record) override
    {
        Shown(L"pathtext", static_cast<uint32_t>(record.defaultRun.fontSize));
    }
    void LoadImageRecord(const ImageProperties& record) override
    {
        Shown(L"image", static_cast<uint32_t>(record.sketchStrength));
    }
    bool BuildTextRecord(TextProperties& out, int32_t, int32_t) const override
    {
        out.fontSize = 40;
        return true;
    }
    bool BuildRichTextRecord(RichTextProperties& out, int32_t, int32_t) const override
    {
        out.lineSpacing = 2.5f;
        return true;
    }
    bool BuildCurvedTextRecord(CurvedTextProperties& out) const override
    {
        out.defaultRun.fontSize = 30.0f;
        return true;
    }
    bool BuildImageRecord(ImageProperties& out) const override
    {
        out.vectorDetail = 77;
        return true;
    }
    int32_t FrameType() const override { return frameType; }
    void SetFrameType(int32_t type) override { frameType = type; }
    int32_t SketchValue() const override { return sketch; }
    void SetSketchValue(int32_t value) override { sketch = value; }
    const ShadowStyle* ShownShadow() const override { return &ownShadow; }
    bool ShownBevel(float& size) const override
    {
        size = 3.0f;
        return true;
    }

    std::wstring loaded;
    uint32_t loadedValue = 0;
    int32_t frameType = 0;
    int32_t sketch = 0;
    ShadowStyle ownShadow;

private:
    void Shown(const wchar_t* what, uint32_t value)
    {
        loaded = what;
        loadedValue = value;
    }
};

OptionPanel* MakeRecordPanel(const ToolPanelRow& row, ToolPanelHost&)
{
    if (!g_made.count(row.panelId))
        return nullptr;
    if (row.panelId == kColourPanelId)
        return new FakeColourPanel;
    return new RecordPanel(row.panelId, row.caption);
}

class ElementRecordPanels : public ToolPanelHostWindow {
protected:
    RecordPanel* Record(ToolPanel slot) { return dynamic_cast<RecordPanel*>(host->GetPanel(slot)); }
    bool Visible(ToolPanel slot) { return host->GetPanel(slot)->IsPanelVisible(); }
};

constexpr int32_t kTextPanelId = 4006;
constexpr int32_t kCurvedTextPanelId = 4024;
constexpr int32_t kImagePanelId = 4016;
constexpr int32_t kFramePanelId = 4035;
constexpr int32_t kWatermarkPanelId = 4036;

} // namespace

TEST_F(ElementRecordPanels, TextRecordsTakeTheirPanelAndTheShownShadowAndBevelKeepingTheirText)
{
    Make({kColourPanelId, kTextPanelId, kCurvedTextPanelId, kDropShadowPanelId, kBevelEmbossPanelId}, MakeRecordPanel);
    Record(ToolPanel::DropShadow)->ownShadow.offsetX = 12;
    TextProperties current;
    current.text.Assign(L"Hello");
    current.bold = 1;
    ShadowStyle old;
    current.ShadowHolder::Set(&old);

    // Both effect panels hidden: the shadow goes whichever panel changed last, the text stays.
    host->SetLastChanged(kTextPanelId, -1);
    TextProperties built;
    BuildTextProperties(*host, built, &current);
    EXPECT_EQ(40u, built.fontSize);
    EXPECT_EQ(1, built.bold);
    EXPECT_STREQ(L"Hello", built.text.Text());
    EXPECT_EQ(nullptr, built.shadow);
    EXPECT_FALSE(built.HasValue());

    // Shown: the panels' shadow and bevel go in.
    host->ShowDropShadowPanel(static_cast<const ShadowStyle*>(nullptr));
    host->ShowBevelEmbossPanel(static_cast<const float*>(nullptr));
    RichTextProperties rich;
    BuildRichTextProperties(*host, rich, nullptr);
    EXPECT_FLOAT_EQ(2.5f, rich.lineSpacing);
    ASSERT_NE(nullptr, rich.shadow);
    EXPECT_EQ(12, rich.shadow->offsetX);
    EXPECT_FLOAT_EQ(3.0f, rich.Get());
    // The curved text is built by its own panel.
    CurvedTextProperties curved;
    BuildCurvedTextProperties(*host, curved, nullptr);
    EXPECT_FLOAT_EQ(30.0f, curved.defaultRun.fontSize);
    ASSERT_NE(nullptr, curved.shadow);
}

TEST_F(ElementRecordPanels, WithoutTheirPanelsTextRecordsStayAsTheyAre)
{
    Make({kColourPanelId}, MakeRecordPanel);
    TextProperties current;
    current.fontSize = 17;
    ShadowStyle shadow;
    current.ShadowHolder::Set(&shadow);
    current.LOptionalValue::Set(4.0f);
    TextProperties built;
    BuildTextProperties(*host, built, &current);
    EXPECT_EQ(17u, built.fontSize);
    EXPECT_NE(nullptr, built.shadow);
    EXPECT_FLOAT_EQ(4.0f, built.Get());
}

TEST_F(ElementRecordPanels, ImageRecordsFollowTheFirstShownPanel)
{
    struct Case {
        const char* label;
        bool frame, watermark, sketch, image;
        int32_t lastPanel;
        uint8_t framePicture;
        int32_t framePictureIndex, vectorDetail, sketchStrength;
        uint8_t sketchEffect;
    };
    // The current record: detail 50, strength 5, no sketch effect. The panels: frame picture 1, detail
    // 77, sketch strength 9.
    const Case cases[] = {
            {"frame first", true, true, true, true, -1, 1, 1, 50, 5, 0},
            {"watermark", false, true, true, true, -1, 0, 0, 77, 5, 0},
            {"sketch alone", false, false, true, false, -1, 0, 0, 50, 9, 0},
            {"image, sketch not last", false, false, true, true, kImagePanelId, 0, 0, 77, 5, 0},
            {"image, sketch last", false, false, true, true, kSketchPanelId, 0, 0, 77, 9, 1},
            {"image, sketch hidden", false, false, false, true, kDropShadowPanelId, 0, 0, 77, 9, 0},
    };
    Make({kColourPanelId, kImagePanelId, kFramePanelId, kWatermarkPanelId, kSketchPanelId}, MakeRecordPanel);
    Record(ToolPanel::Frame)->frameType = 1;
    Record(ToolPanel::Sketch)->sketch = 9;
    for (const Case& c : cases) {
        host->GetPanel(ToolPanel::Frame)->Show(c.frame);
        host->GetPanel(ToolPanel::Watermark)->Show(c.watermark);
        host->GetPanel(ToolPanel::Image)->Show(c.image);
        if (c.sketch)
            host->ShowSketchPanel(true);
        else
            host->HideSketchPanel();
        host->SetLastChanged(c.lastPanel, -1);
        ImageProperties current;
        current.sketchStrength = 5;
        current.rotation = 30.0f;
        ImageProperties built;
        BuildImageProperties(*host, built, &current);
        EXPECT_EQ(c.framePicture, built.framePicture) << c.label;
        EXPECT_EQ(c.framePictureIndex, built.framePictureIndex) << c.label;
        EXPECT_EQ(c.vectorDetail, built.vectorDetail) << c.label;
        EXPECT_EQ(c.sketchStrength, built.sketchStrength) << c.label;
        EXPECT_EQ(c.sketchEffect, built.sketchEffect) << c.label;
        EXPECT_FLOAT_EQ(30.0f, built.rotation) << c.label; // what no panel shows stays
    }
}

TEST_F(ElementRecordPanels, ShowingARecordLoadsItsPanelAndSetsTheEffectPanels)
{
    Make({kColourPanelId, kTextPanelId, kCurvedTextPanelId, kImagePanelId, kFramePanelId, kWatermarkPanelId,
          kSketchPanelId, kDropShadowPanelId, kBevelEmbossPanelId, kInnerGlowPanelId, kOuterGlowPanelId},
         MakeRecordPanel);
    host->ShowInnerGlowPanel(static_cast<const GlowStyle*>(nullptr));

    // A text with a shadow and no bevel: its panel, the shadow panel with its shadow, no glows.
    TextProperties text;
    text.fontSize = 21;
    ShadowStyle shadow;
    shadow.offsetX = 7;
    text.ShadowHolder::Set(&shadow);
    host->ShowElementSettings(text);
    EXPECT_EQ(L"text", Record(ToolPanel::Text)->loaded);
    EXPECT_EQ(21u, Record(ToolPanel::Text)->loadedValue);
    EXPECT_TRUE(Visible(ToolPanel::DropShadow));
    ASSERT_NE(nullptr, Record(ToolPanel::DropShadow)->shadow);
    EXPECT_EQ(7, Record(ToolPanel::DropShadow)->shadow->offsetX);
    EXPECT_FALSE(Visible(ToolPanel::BevelEmboss));
    EXPECT_FALSE(Visible(ToolPanel::InnerGlow));

    // A curved text reaches the text panel and its own; a bevel shows its panel.
    CurvedTextProperties curved;
    curved.defaultRun.fontSize = 33.0f;
    curved.LOptionalValue::Set(2.0f);
    host->ShowElementSettings(curved);
    EXPECT_EQ(L"pathtext", Record(ToolPanel::Text)->loaded);
    EXPECT_EQ(33u, Record(ToolPanel::CurvedText)->loadedValue);
    EXPECT_TRUE(Visible(ToolPanel::BevelEmboss));
    EXPECT_FALSE(Visible(ToolPanel::DropShadow));

    // An image with the sketch effect: the image panel, the sketch panel with its strength, no effects.
    ImageProperties image;
    image.sketchEffect = 1;
    image.sketchStrength = 6;
    host->ShowElementSettings(image);
    EXPECT_EQ(L"image", Record(ToolPanel::Image)->loaded);
    EXPECT_TRUE(Visible(ToolPanel::Sketch));
    EXPECT_EQ(6, Record(ToolPanel::Sketch)->sketch);
    EXPECT_FALSE(Visible(ToolPanel::BevelEmboss));
    image.sketchEffect = 0;
    host->ShowElementSettings(image);
    EXPECT_FALSE(Visible(ToolPanel::Sketch));

    // A frame checks its picture; a watermark loads its own panel; a sketch image shows the sketch
    // panel without a close button.
    ImageProperties frame;
    frame.framePicture = 1;
    frame.framePictureIndex = 1;
    host->ShowElementSettings(frame);
    EXPECT_EQ(1, Record(ToolPanel::Frame)->frameType);
    ImageProperties watermark;
    watermark.watermark = 1;
    host->ShowElementSettings(watermark);
    EXPECT_EQ(L"image", Record(ToolPanel::Watermark)->loaded);
    ImageProperties sketch;
    sketch.sketchLock = 1;
    sketch.sketchStrength = 4;
    host->ShowElementSettings(sketch);
    EXPECT_TRUE(Visible(ToolPanel::Sketch));
    EXPECT_FALSE(host->GetPanel(ToolPanel::Sketch)->IsDeletable());
    EXPECT_EQ(4, Record(ToolPanel::Sketch)->sketch);
}

TEST_F(ElementRecordPanels, AFilledPathTakesTheColourPanelsFillOnlyWhenTheFillChanged)
{
    Make({kColourPanelId}, MakeRecordPanel);
    Colour()->fill = PaintValue::FromColour(LColor{RGB(0, 200, 0), 255});
    FilledPathProperties current;
    current.fill = PaintValue::FromColour(LColor{RGB(9, 9, 9), 255});
    FilledPathProperties built;
    host->SetLastChanged(kColourPanelId, kStrokeSwatchItem);
    BuildFilledPathProperties(*host, built, &current);
    EXPECT_EQ(RGB(9, 9, 9), built.fill.colour);
    host->SetLastChanged(kColourPanelId, kFillSwatchItem);
    BuildFilledPathProperties(*host, built, &current);
    EXPECT_EQ(RGB(0, 200, 0), built.fill.colour);
    // A new record takes the fill as it is.
    host->SetLastChanged(-1, -1);
    BuildFilledPathProperties(*host, built, nullptr);
    EXPECT_EQ(RGB(0, 200, 0), built.fill.colour);
}
