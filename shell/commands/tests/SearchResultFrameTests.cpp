// A feature-search result on the editor frame: a menu entry runs and the hint names its menu; a
// button's command runs when it is available and the bar shows the button's tab, a refused one is
// explained.
#include "shell/tests/ToolFrameFixture.h"

#include "foundation/settings/LSettings.h"
#include "ui/bars/LTabbedToolBar.h"

#include <gtest/gtest.h>

namespace {

class SearchResultFrame : public ToolFrameTest {
protected:
    // "Gkfa" off: Undo and Redo test their own buttons.
    void BeforeFrame() override { WriteSettingString(L"Software", L"SVar", L"Gkfm"); }
};

} // namespace

TEST_F(SearchResultFrame, AMenuEntryRunsAndTheHintNamesItsMenu)
{
    const int rulers = ReadSettingInt(L"Options", L"RulerDisplay", 1);
    editor.RunSearchResult(kCmdEnableRulers, L"Enable Rulers", L"Menu - View");
    EXPECT_EQ(rulers ? 0 : 1, ReadSettingInt(L"Options", L"RulerDisplay", 1));
    EXPECT_STREQ(L"Use Enable Rulers from View.", editor.LastHint());
    editor.RunSearchResult(kCmdEnableRulers, L"Enable Rulers", L"Menu - View");
    EXPECT_EQ(rulers, ReadSettingInt(L"Options", L"RulerDisplay", 1));
    EXPECT_STREQ(L"Easily use Enable Rulers again from View.", editor.LastHint());
    editor.RunSearchResult(kCmdDeleteLayer, L"Delete Layer", L"Menu - Tools - Layer");
    EXPECT_STREQ(L"Use Delete Layer from Tools > Layer.", editor.LastHint());
}

TEST_F(SearchResultFrame, AButtonsCommandRunsWhenAvailableAndItsTabShows)
{
    LTabbedToolBar* bar = editor.ToolBar();
    ASSERT_NE(nullptr, bar);
    bar->ShowTab(1);
    editor.RefreshCommandStates();
    editor.RunSearchResult(kCmdRectangular, L"Rectangular", L"Toolbar - Select");
    EXPECT_STREQ(L"rectselect", editor.CurrentToolKey());
    EXPECT_EQ(3, bar->CurrentTab());
    editor.CloseBalloon();

    // Cut on an empty layer is refused and explained, not run.
    editor.ExplainUnavailableCommand(0, L"", false);
    editor.RefreshCommandStates();
    editor.RunSearchResult(kCmdCut, L"Cut", L"Toolbar - Home");
    EXPECT_EQ(5, editor.LastExplanation().condition);
    editor.CloseBalloon();
}
