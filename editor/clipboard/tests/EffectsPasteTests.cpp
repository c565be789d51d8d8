// Pasted effect settings: each kind takes only its own, and a setting the data lacks stays as it was.
#include "editor/clipboard/EffectsPaste.h"

#include "document/bases/Element.h"
#include "document/bases/ElementFactory.h"
#include "elements/ShapeElementKinds.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

ElementEffects ShadowOnly(int offsetX)
{
    ElementEffects effects;
    ShadowStyle shadow;
    shadow.offsetX = offsetX;
    effects.shadow.Set(&shadow);
    return effects;
}

} // namespace

TEST(EffectsPaste, KindsTakeTheirOwnSettingsAndKeepWhatTheDataLacks)
{
    InstallShapeElementKinds();
    const struct {
        int32_t typeId;
        uint32_t mask;
    } table[] = {{2, 7}, {4, 7}, {15, 7}, {30, 7}, {9, 4}, {14, 4}, {18, 4}, {13, 2}, {16, 3}, {11, 0}, {20, 0}};
    for (const auto& row : table)
        EXPECT_EQ(EffectsTakenByKind(row.typeId), row.mask) << row.typeId;

    // A drop shadow onto a pencil stroke: the stroke takes only glows, so nothing changes.
    std::unique_ptr<Element> pencil(CreateElementFromTypeKey(L"pencil"));
    ASSERT_NE(pencil, nullptr);
    EXPECT_FALSE(PasteEffectsOnto(*pencil, ShadowOnly(9), EffectsTakenByKind(14)));

    // Onto an ellipse with its own bevel and glow: the shadow is set, the bevel and glow stay.
    std::unique_ptr<Element> ellipse(CreateElementFromTypeKey(L"ellipse"));
    ASSERT_NE(ellipse, nullptr);
    ElementEffects own;
    own.bevel.Set(6.0f);
    GlowStyle glow;
    glow.size = 3.0f;
    own.glows.SetSecond(&glow);
    ASSERT_TRUE(PasteEffectsOnto(*ellipse, own, EffectsTakenByKind(3)));
    ASSERT_TRUE(PasteEffectsOnto(*ellipse, ShadowOnly(9), EffectsTakenByKind(3)));
    ElementEffects after;
    ellipse->GetEffects(after.shadow, after.bevel, after.glows);
    ASSERT_NE(after.shadow.shadow, nullptr);
    EXPECT_EQ(after.shadow.shadow->offsetX, 9);
    EXPECT_EQ(after.bevel.Get(), 6.0f);
    ASSERT_NE(after.glows.second, nullptr);
    EXPECT_EQ(after.glows.second->size, 3.0f);
    EXPECT_EQ(after.glows.first, nullptr);
}
