#include "document/elements/Element.h"
#include "document/project/LayerBackgroundRow.h"
#include "document/project/Project.h"
#include "testsupport/LayerTestElement.h"
#include "document/records/EffectSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MarkAction : public UndoAction {
public:
    void Undo() override {}
    void Redo() override {}
    void GetName(wchar_t* buffer) const override { buffer[0] = 0; }
};

std::vector<float> Positions(const ProjectGuide* guide)
{
    std::vector<float> positions;
    for (; guide; guide = guide->next)
        positions.push_back(guide->position);
    return positions;
}

// An element with a shadow, a bevel and an outer glow.
class EffectsElement : public LayerTestElement {
public:
    void GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const override
    {
        ShadowStyle style;
        style.offsetX = 9;
        shadow.Set(&style);
        bevel.Set(4.5f);
        GlowStyle glow;
        glow.size = 12.0f;
        glows.SetSecond(&glow);
    }
};

} // namespace

TEST(ProjectState, SavedStateComesFromTheHistory)
{
    Project project(L"P");
    EXPECT_TRUE(project.IsAtSavedState()); // nothing recorded
    project.history.Record(new MarkAction, false, false);
    EXPECT_FALSE(project.IsAtSavedState());
    project.MarkSavedState();
    EXPECT_TRUE(project.IsAtSavedState());
    EXPECT_TRUE(project.history.IsAtSavedState());
    project.history.Record(new MarkAction, false, false);
    EXPECT_FALSE(project.IsAtSavedState());
    project.history.Undo();
    EXPECT_TRUE(project.IsAtSavedState());
    project.history.Undo(); // before every action: the save came later
    EXPECT_FALSE(project.IsAtSavedState());
    project.MarkSavedState();
    EXPECT_TRUE(project.IsAtSavedState());
    EXPECT_TRUE(project.history.savedBeforeEveryAction);
}

TEST(ProjectState, GuidesCopyReversedAndSetOnlyThoseInUse)
{
    for (bool first : {true, false}) {
        Project project(L"P");
        for (float position : {10.0f, 20.0f, 30.0f}) {
            if (first)
                project.AddVerticalGuide(position);
            else
                project.AddHorizontalGuide(position);
        }
        const ProjectGuide* own = first ? project.verticalGuides : project.horizontalGuides;
        ASSERT_EQ((std::vector<float>{30, 20, 10}), Positions(own));

        ProjectGuide* copy = nullptr;
        ASSERT_TRUE(project.CopyGuides(copy, first));
        EXPECT_EQ((std::vector<float>{10, 20, 30}), Positions(copy));
        // Copying into a list that holds guides empties it first; copying twice restores the order.
        ProjectGuide* again = nullptr;
        Project other(L"O");
        ASSERT_TRUE(other.SetGuides(copy, first));
        ASSERT_TRUE(other.CopyGuides(again, first));
        ASSERT_TRUE(other.CopyGuides(again, first));
        EXPECT_EQ((std::vector<float>{10, 20, 30}), Positions(again));
        EXPECT_EQ((std::vector<float>{30, 20, 10}), Positions(first ? other.verticalGuides : other.horizontalGuides));
        EXPECT_EQ(nullptr, first ? other.horizontalGuides : other.verticalGuides);

        // Guides not in use are left out; the set copies carry both marks.
        copy->next->shown = 0;
        copy->next->marked = 0;
        ASSERT_TRUE(project.SetGuides(copy, first));
        const ProjectGuide* set = first ? project.verticalGuides : project.horizontalGuides;
        EXPECT_EQ((std::vector<float>{30, 10}), Positions(set));
        for (const ProjectGuide* guide = set; guide; guide = guide->next) {
            EXPECT_EQ(1, guide->shown);
            EXPECT_EQ(1, guide->marked);
        }
        ASSERT_TRUE(project.SetGuides(nullptr, first));
        EXPECT_EQ(nullptr, first ? project.verticalGuides : project.horizontalGuides);
        Project::FreeGuideList(copy);
        Project::FreeGuideList(again);
        EXPECT_EQ(nullptr, copy);
    }
}

TEST(ProjectState, EffectSettingsReceiveTheElementsEffects)
{
    EffectSettings settings;
    EXPECT_EQ(nullptr, settings.shadow.shadow);
    EXPECT_FALSE(settings.bevel.HasValue());
    EXPECT_EQ(nullptr, settings.glows.first);
    EXPECT_EQ(nullptr, settings.glows.second);

    EffectsElement element;
    settings.FillFrom(element);
    ASSERT_NE(nullptr, settings.shadow.shadow);
    EXPECT_EQ(9, settings.shadow.shadow->offsetX);
    EXPECT_FLOAT_EQ(4.5f, settings.bevel.Get());
    EXPECT_EQ(nullptr, settings.glows.first);
    ASSERT_NE(nullptr, settings.glows.second);
    EXPECT_FLOAT_EQ(12.0f, settings.glows.second->size);

    // An element without effects empties a filled record.
    LayerTestElement plain;
    settings.FillFrom(plain);
    EXPECT_EQ(nullptr, settings.shadow.shadow);
    EXPECT_FALSE(settings.bevel.HasValue());
    EXPECT_EQ(nullptr, settings.glows.second);
}

TEST(LayerBackgroundRow, CaptionAndSwatchFollowTheWidth)
{
    struct Case {
        int32_t width, charWidth, rowHeight;
        LRectF caption;
        RECT swatch;
    } cases[] = {
            {200, 7, 36, {7, 7, 146, 29}, {153, 3, 193, 29}},
            {203, 7, 36, {7, 7, 148.4f, 29}, {155, 3, 196, 29}},
            {100, 6, 30, {6, 6, 68, 24}, {74, 3, 94, 24}},
            {10, 7, 36, {7, 7, -6, 29}, {1, 3, 3, 29}}, // nothing is clamped
    };
    for (const Case& c : cases) {
        BackgroundRowGeometry geometry = ComputeBackgroundRowGeometry(c.width, c.charWidth, c.rowHeight);
        EXPECT_FLOAT_EQ(c.caption.left, geometry.caption.left) << c.width;
        EXPECT_FLOAT_EQ(c.caption.top, geometry.caption.top) << c.width;
        EXPECT_FLOAT_EQ(c.caption.right, geometry.caption.right) << c.width;
        EXPECT_FLOAT_EQ(c.caption.bottom, geometry.caption.bottom) << c.width;
        EXPECT_EQ(c.swatch.left, geometry.swatch.left) << c.width;
        EXPECT_EQ(c.swatch.top, geometry.swatch.top) << c.width;
        EXPECT_EQ(c.swatch.right, geometry.swatch.right) << c.width;
        EXPECT_EQ(c.swatch.bottom, geometry.swatch.bottom) << c.width;
    }
    // The caption's right edge keeps its fraction: 0.8 x 203 - 14 is stored as a float, not rounded.
    EXPECT_EQ(static_cast<float>(0.8 * 203 - 14.0), ComputeBackgroundRowGeometry(203, 7, 36).caption.right);

    // A row without an owner dialog measures 6 pixels a character and 13 a line (2.343 lines: 30).
    LayerBackgroundRow row;
    row.Layout(100);
    EXPECT_FLOAT_EQ(6, row.caption.left);
    EXPECT_FLOAT_EQ(68, row.caption.right);
    EXPECT_FLOAT_EQ(24, row.caption.bottom);
    EXPECT_EQ(74, row.swatch.left);
    EXPECT_EQ(3, row.swatch.top);
    EXPECT_EQ(94, row.swatch.right);
    EXPECT_EQ(24, row.swatch.bottom);
}
