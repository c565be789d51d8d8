// The Text command on the editor frame: the text tool and, with "Yx5c" off, a text box at once in the
// middle of the view as one step; a hidden layer gets a new one in the same step, a locked one nothing.
#include "shell/tests/ToolFrameFixture.h"

#include "document/project/Project.h"
#include "shell/EditorTools.h"
#include "text/elements/RichTextElement.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TextCommandFrame : public ToolFrameTest {
protected:
    // "Gkfa", "Yx5c", "Skyh" and "Pf4h" off: the Home tab holds Text (2056), and no preview waits for a click.
    void BeforeFrame() override { WriteSettingString(L"Software", L"SVar", L"GkfmYx5oSkytPf4t"); }
    uint32_t Steps() { return editor.CurrentDocument()->currentProject->history.GetCount(); }
};

} // namespace

TEST_F(TextCommandFrame, TextMakesABoxInTheMiddleOfTheViewAsOneStep)
{
    const LRectF visible = editor.Tools()->VisibleArea();
    editor.RefreshCommandStates();
    SendMessageW(window, WM_COMMAND, kCmdText, 0);
    EXPECT_STREQ(L"text", editor.CurrentToolKey());
    ASSERT_EQ(1u, CountElements());
    const auto* text = dynamic_cast<const RichTextElement*>(CurrentLayer()->elements);
    ASSERT_NE(nullptr, text);
    const LRectF box = text->GetProperties().box;
    EXPECT_NEAR(box.right - box.left, std::min(600.0f, 0.8f * (visible.right - visible.left)), 0.01f);
    EXPECT_NEAR(box.bottom - box.top, std::min(300.0f, 0.8f * (visible.bottom - visible.top)), 0.01f);
    EXPECT_NEAR((box.left + box.right) * 0.5f, (visible.left + visible.right) * 0.5f, 0.01f);
    EXPECT_NEAR((box.top + box.bottom) * 0.5f, (visible.top + visible.bottom) * 0.5f, 0.01f);
    EXPECT_EQ(1u, Steps());

    // On a hidden layer the box goes to a new layer, both in one step.
    Layer* hidden = CurrentLayer();
    hidden->visible = false;
    editor.RefreshCommandStates();
    SendMessageW(window, WM_COMMAND, kCmdText, 0);
    EXPECT_NE(hidden, CurrentLayer());
    EXPECT_EQ(1u, CountElements());
    EXPECT_EQ(2u, Steps());

    // A locked layer ends the command.
    CurrentLayer()->locked = true;
    editor.RefreshCommandStates();
    SendMessageW(window, WM_COMMAND, kCmdText, 0);
    EXPECT_EQ(1u, CountElements());
    EXPECT_EQ(2u, Steps());
}
