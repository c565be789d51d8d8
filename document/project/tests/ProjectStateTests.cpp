#include "document/bases/Element.h"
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
