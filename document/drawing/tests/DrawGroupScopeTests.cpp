#include "document/drawing/DrawGroupScope.h"
#include "testsupport/RecordingDrawTarget.h"
#include "foundation/threads/LNullTaskContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Logs the groups the recording target leaves to the base, can refuse every opener, and notes the
// task its closers are given.
class GroupTarget : public RecordingDrawTarget {
public:
    bool refuse = false; // openers answer null
    LTaskContext* closingTask = nullptr;

    DrawTarget* BeginRotateGroup(float angle, float x, float y) override
    {
        return refuse ? nullptr : RecordingDrawTarget::BeginRotateGroup(angle, x, y);
    }
    DrawTarget* BeginInnerGlow(GlowStyle glow) override
    {
        return refuse ? nullptr : RecordingDrawTarget::BeginInnerGlow(glow);
    }
    int EndInnerGlow(int* status, LTaskContext* task) override
    {
        closingTask = task;
        return RecordingDrawTarget::EndInnerGlow(status, task);
    }
    DrawTarget* BeginBlendLayer(int mode, LImage*, LRectF) override
    {
        return refuse ? nullptr : (calls.push_back("BeginBlendLayer " + Number(mode)), this);
    }
    void EndBlendLayer(LTaskContext* task) override
    {
        closingTask = task;
        calls.push_back("EndBlendLayer");
    }
    void BeginEraseClip(EraseStroke*) override { calls.push_back("BeginEraseClip"); }
    void EndEraseClip(EraseStroke*) override { calls.push_back("EndEraseClip"); }
    void BeginErasableGroup() override { calls.push_back("BeginErasableGroup"); }
    void EndErasableGroup() override { calls.push_back("EndErasableGroup"); }
};

TEST(DrawGroupScope, EveryGroupEndsOnTheTargetItWasOpenedOnWhenTheScopeEnds)
{
    using Opener = std::function<void(DrawGroupScope&, DrawTarget*)>;
    const struct {
        Opener open;
        std::vector<std::string> calls;
    } cases[] = {
            {[](DrawGroupScope& s, DrawTarget* t) { s.BeginOpacity(t, 128); },
             {"BeginOpacityGroup 128", "EndOpacityGroup"}},
            {[](DrawGroupScope& s, DrawTarget* t) { s.BeginRotate(t, 30, 1, 2); },
             {"BeginRotateGroup 30 1 2", "EndRotateGroup"}},
            {[](DrawGroupScope& s, DrawTarget* t) { s.BeginScale(t, 2, 3); }, {"BeginScaleGroup 2 3", "EndScaleGroup"}},
            {[](DrawGroupScope& s, DrawTarget* t) { s.BeginTranslate(t, -4, 5); },
             {"BeginTranslateGroup -4 5", "EndTranslateGroup"}},
            {[](DrawGroupScope& s, DrawTarget* t) { s.BeginInnerGlow(t, GlowStyle{}); },
             {"BeginInnerGlow " + RecordingDrawTarget::Number(GlowStyle{}.size), "EndInnerGlow"}},
            {[](DrawGroupScope& s, DrawTarget* t) { s.BeginOuterGlow(t, GlowStyle{}); },
             {"BeginOuterGlow " + RecordingDrawTarget::Number(GlowStyle{}.size), "EndOuterGlow"}},
            {[](DrawGroupScope& s, DrawTarget* t) {
                 s.BeginBlendLayer(t, 3, nullptr, {0, 0, 4, 4}, nullptr);
             },
             {"BeginBlendLayer 3", "EndBlendLayer"}},
            {[](DrawGroupScope& s, DrawTarget* t) { s.BeginEraseClip(t, nullptr); },
             {"BeginEraseClip", "EndEraseClip"}},
            {[](DrawGroupScope& s, DrawTarget* t) { s.BeginErasable(t); }, {"BeginErasableGroup", "EndErasableGroup"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls.front());
        GroupTarget target;
        {
            DrawGroupScope scope;
            c.open(scope, &target);
            EXPECT_TRUE(scope.IsOpen());
        }
        EXPECT_EQ(c.calls, target.calls);

        // Ended early, the group is not ended a second time.
        target.calls.clear();
        {
            DrawGroupScope scope;
            c.open(scope, &target);
            scope.End();
            EXPECT_FALSE(scope.IsOpen());
            target.calls.push_back("scope left");
        }
        EXPECT_EQ((std::vector<std::string>{c.calls[0], c.calls[1], "scope left"}), target.calls);
    }
}

TEST(DrawGroupScope, NestedScopesEndInReverseOrderAndABeginEndsTheHeldGroupFirst)
{
    GroupTarget target;
    {
        DrawGroupScope outer;
        DrawGroupScope inner;
        DrawTarget* moved = outer.BeginTranslate(&target, 1, 1);
        inner.BeginRotate(moved, 90, 0, 0);
        inner.BeginScale(moved, 2, 2);
    }
    EXPECT_EQ((std::vector<std::string>{"BeginTranslateGroup 1 1", "BeginRotateGroup 90 0 0", "EndRotateGroup",
                                        "BeginScaleGroup 2 2", "EndScaleGroup", "EndTranslateGroup"}),
              target.calls);
}

TEST(DrawGroupScope, AGroupNotOpenedIsNeverEnded)
{
    GroupTarget target;
    target.refuse = true;
    {
        DrawGroupScope rotation;
        DrawGroupScope glow;
        DrawGroupScope layer;
        DrawGroupScope none;
        EXPECT_EQ(nullptr, rotation.BeginRotate(&target, 10, 0, 0));
        EXPECT_EQ(nullptr, glow.BeginInnerGlow(&target, GlowStyle{}));
        EXPECT_EQ(nullptr, layer.BeginBlendLayer(&target, 3, nullptr, {0, 0, 1, 1}, nullptr));
        EXPECT_EQ(nullptr, none.BeginTranslate(nullptr, 1, 1));
        none.BeginErasable(nullptr);
        EXPECT_FALSE(rotation.IsOpen() || glow.IsOpen() || layer.IsOpen() || none.IsOpen());
        int status = -1;
        EXPECT_EQ(kDrawDone, glow.End(&status));
        EXPECT_EQ(kDrawDone, status);
    }
    EXPECT_TRUE(target.calls.empty());
}

TEST(DrawGroupScope, AGlowHandsBackItsClosersStatusAndTheTasksReachTheClosers)
{
    GroupTarget target;
    LNullTaskContext closing;
    LNullTaskContext layerTask;
    DrawGroupScope glow;
    glow.BeginInnerGlow(&target, GlowStyle{});
    target.result = kDrawNotDrawn;
    int status = -1;
    EXPECT_EQ(kDrawNotDrawn, glow.End(&status, &closing));
    EXPECT_EQ(kDrawNotDrawn, status);
    EXPECT_EQ(&closing, target.closingTask);

    DrawGroupScope layer;
    layer.BeginBlendLayer(&target, 1, nullptr, {0, 0, 1, 1}, &layerTask);
    EXPECT_EQ(kDrawDone, layer.End(&status, &closing));
    EXPECT_EQ(kDrawDone, status);
    EXPECT_EQ(&layerTask, target.closingTask);
}

} // namespace
