// Effect settings between a record and the panel host: copied only while an effect panel is current,
// taken from shown panels, cleared for hidden ones, and loaded back in the fixed order.
#include "elements/brushes/CustomBrushProperties.h"
#include "editor/effects/EffectExchange.h"
#include "editor/effects/PanelRecordBuilders.h"
#include "text/elements/TextProperties.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A panel host whose panels hold fixed styles and which records what it was asked to show and hide.
class FakePanelHost : public EffectPanelHost {
public:
    bool current = true;
    bool shown[4] = {true, true, true, true};
    bool exists[4] = {true, true, true, true};
    ShadowStyle shadow;
    GlowStyle glows[2];
    float bevel = 7.5f;
    std::string calls;

    bool IsEffectPanelCurrent() const override { return current; }
    bool IsPanelShown(Panel panel) const override { return shown[panel]; }
    const ShadowStyle* GetShadowPanelStyle() const override { return exists[DropShadow] ? &shadow : nullptr; }
    const GlowStyle* GetGlowPanelStyle(Panel panel) const override
    {
        return exists[panel] ? &glows[panel == FirstGlow ? 0 : 1] : nullptr;
    }
    bool GetBevelPanelSize(float& size) const override
    {
        size = bevel;
        return exists[BevelEmboss];
    }
    void ShowShadowPanel(const ShadowStyle& style) override
    {
        calls += "shadow " + std::to_string(style.offsetX) + ";";
    }
    void ShowGlowPanel(Panel panel, const GlowStyle& style) override
    {
        calls += (panel == FirstGlow ? "first " : "second ") + std::to_string(static_cast<int>(style.size)) + ";";
    }
    void ShowBevelPanel(float size) override { calls += "bevel " + std::to_string(static_cast<int>(size)) + ";"; }
    void HidePanel(Panel panel) override { calls += "hide " + std::to_string(panel) + ";"; }
};

TEST(EffectExchange, ShownPanelsGiveTheirStylesAndHiddenOnesClearTheRecord)
{
    FakePanelHost host;
    host.shadow.offsetX = 9;
    host.glows[0].size = 3;
    host.glows[1].size = 4;
    ElementEffects effects;
    CopyShadowAndBevelFromPanels(effects, host);
    CopyGlowsFromPanels(effects, host);
    ASSERT_NE(nullptr, effects.shadow.shadow);
    EXPECT_EQ(9, effects.shadow.shadow->offsetX);
    EXPECT_NE(&host.shadow, effects.shadow.shadow); // a copy
    EXPECT_FLOAT_EQ(7.5f, effects.bevel.Get());
    ASSERT_NE(nullptr, effects.glows.first);
    EXPECT_FLOAT_EQ(3.0f, effects.glows.first->size);
    ASSERT_NE(nullptr, effects.glows.second);

    // Hidden or missing panels clear what the record held.
    host.shown[EffectPanelHost::DropShadow] = false;
    host.exists[EffectPanelHost::BevelEmboss] = false;
    host.shown[EffectPanelHost::SecondGlow] = false;
    CopyShadowAndBevelFromPanels(effects, host);
    CopyGlowsFromPanels(effects, host);
    EXPECT_EQ(nullptr, effects.shadow.shadow);
    EXPECT_FALSE(effects.bevel.HasValue());
    EXPECT_NE(nullptr, effects.glows.first);
    EXPECT_EQ(nullptr, effects.glows.second);

    // While another panel is current nothing changes.
    host.current = false;
    host.shown[EffectPanelHost::DropShadow] = true;
    host.shown[EffectPanelHost::FirstGlow] = false;
    CopyShadowAndBevelFromPanels(effects, host);
    CopyGlowsFromPanels(effects, host);
    EXPECT_EQ(nullptr, effects.shadow.shadow);
    EXPECT_NE(nullptr, effects.glows.first);
}

TEST(EffectExchange, LoadingShowsHeldSettingsAndHidesTheRestInOrder)
{
    FakePanelHost host;
    ElementEffects effects;
    ShadowStyle shadow;
    shadow.offsetX = 2;
    effects.shadow.Set(&shadow);
    GlowStyle glow;
    glow.size = 6;
    effects.glows.SetSecond(&glow);
    LoadEffectsIntoPanels(host, effects);
    EXPECT_EQ("shadow 2;hide 2;second 6;hide 1;", host.calls);
    host.calls.clear();
    effects.bevel.Set(12.0f);
    effects.shadow.Set(nullptr);
    LoadEffectsIntoPanels(host, effects);
    EXPECT_EQ("hide 0;hide 2;second 6;bevel 12;", host.calls);
}

// A side bar over the fake host, with or without a text options panel that sets size, face and text.
class FakeSideBar : public EditorSideBar {
public:
    FakePanelHost host;
    bool hasTextPanel = true;
    const EffectPanelHost& GetToolPanelHost() const override { return host; }
    bool ReadTextOptionsPanel(TextProperties& record) const override
    {
        if (!hasTextPanel)
            return false;
        record.fontSize = 30;
        record.bold = 1;
        record.SetFace(L"Courier New");
        return true;
    }
};

TEST(PanelRecordBuilders, TextRecordsStartFromTheDefaultsAndTakeThePanels)
{
    FakeSideBar sideBar;
    sideBar.host.shadow.offsetX = 6;
    sideBar.host.shown[EffectPanelHost::BevelEmboss] = false;
    const TextProperties defaults;
    TextProperties record;
    record.fontSize = 99; // whatever the record held goes
    record.italic = 1;
    static_cast<LOptionalValue&>(record).Set(2.0f);
    EXPECT_EQ(&record, &BuildTextPropertiesFromPanels(record, sideBar));
    EXPECT_EQ(30u, record.fontSize);
    EXPECT_EQ(1, record.bold);
    EXPECT_EQ(0, record.italic);
    EXPECT_STREQ(L"Courier New", record.faceName);
    ASSERT_NE(nullptr, record.shadow);
    EXPECT_EQ(6, record.shadow->offsetX);
    EXPECT_FALSE(record.HasValue()); // the bevel panel is hidden

    // No text panel and no effect panel current: the defaults alone.
    sideBar.hasTextPanel = false;
    sideBar.host.current = false;
    BuildTextPropertiesFromPanels(record, sideBar);
    EXPECT_EQ(defaults.fontSize, record.fontSize);
    EXPECT_EQ(0, record.bold);
    EXPECT_STREQ(defaults.faceName, record.faceName);
    EXPECT_EQ(nullptr, record.shadow);
}

// A custom-brush tool that notes the host it was handed and marks the record.
class FakeCustomBrushTool : public CustomBrushRecordBuilder {
public:
    mutable const EffectPanelHost* handed = nullptr;
    void BuildCustomBrushProperties(const EffectPanelHost& host, CustomBrushProperties& out) const override
    {
        handed = &host;
        out.seed = 17;
    }
};

TEST(PanelRecordBuilders, CustomBrushRecordsAreBuiltByTheToolFromTheSideBarsHost)
{
    FakeSideBar sideBar;
    FakeCustomBrushTool tool;
    CustomBrushProperties record;
    EXPECT_EQ(&record, &BuildCustomBrushPropertiesFromPanels(record, sideBar, tool));
    EXPECT_EQ(&sideBar.host, tool.handed);
    EXPECT_EQ(17u, record.seed);
}

} // namespace
