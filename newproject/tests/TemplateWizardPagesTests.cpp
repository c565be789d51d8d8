// The template wizard's thumbnail pages: what a new style page holds, its list over the page in a
// running wizard, and its help topic.
#include "newproject/templates/TemplateStylePage.h"

#include "ui/mainwindow/LThumbnailList.h"
#include "ui/window/HelpTopics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_topics;
void RecordTopic(const wchar_t* topic)
{
    g_topics.push_back(topic);
}

// A style page that checks itself once it is shown, then cancels the wizard.
class CheckedStylePage : public TemplateStylePage {
public:
    using TemplateStylePage::TemplateStylePage;
    void OnSetActive() override { PostMessageW(Handle(), WM_APP + 50, 0, 0); }
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == WM_APP + 50) {
            RECT client = {};
            GetClientRect(Handle(), &client);
            pageWidth = client.right;
            if (LThumbnailList* list = List()) {
                listWindow = list->Handle();
                RECT placed = {};
                GetWindowRect(listWindow, &placed);
                listWidth = placed.right - placed.left;
                minimumItemWidth = list->Control().MinimumItemWidth();
            }
            End(1); // Cancel
            return 1;
        }
        return TemplateStylePage::HandleMessage(message, wparam, lparam);
    }

    int pageWidth = 0;
    int listWidth = -1;
    int minimumItemWidth = 0;
    HWND listWindow = nullptr;
};

TEST(TemplateWizardPages, ANewStylePageHoldsNothingChosenYet)
{
    LWizardPage typePage;
    TemplateStylePage page(&typePage);
    EXPECT_EQ(&typePage, page.Owner());
    const ChosenTemplate& choice = page.Choice();
    EXPECT_FALSE(choice.chosen);
    EXPECT_EQ(L'\0', choice.name[0]);
    EXPECT_EQ(L'\0', choice.projectPath[0]);
    EXPECT_FALSE(choice.preview.IsValid());
    EXPECT_FALSE(choice.background.IsValid());
    EXPECT_FALSE(choice.filledPreview.IsValid());
    EXPECT_EQ(nullptr, page.List());
}

TEST(TemplateWizardPages, TheListFillsThePageInTwoColumnsAndHelpOpensTheWizardTopic)
{
    LWizardPage typePage;
    CheckedStylePage page(&typePage);
    LWizardPageRecords records;
    ASSERT_TRUE(AddWizardPage(records, page, L"Template Style", L"Select a template for your project"));
    EXPECT_FALSE(RunWizard(nullptr, records.pages, records.count, L"Creating Template Project"));
    ASSERT_NE(nullptr, page.List()) << "the page made its list";
    EXPECT_GT(page.pageWidth, 0);
    EXPECT_EQ(page.pageWidth, page.listWidth);
    EXPECT_EQ(page.pageWidth / 2 - 20, page.minimumItemWidth);

    const LHelpTopicOpener previous = InstallHelpTopicOpener(&RecordTopic);
    g_topics.clear();
    page.ShowHelp();
    InstallHelpTopicOpener(previous);
    ASSERT_EQ(1u, g_topics.size());
    EXPECT_EQ(L"templatedlg", g_topics[0]);
}

} // namespace
