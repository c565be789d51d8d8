#include "shell/search/FeatureSearch.h"
#include "shell/search/CommandBarSearchEntries.h"

#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "shell/diagnostics/WebPages.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/window/LWindow.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

FeatureSearchEntry* SearchEntry(int command, const wchar_t* name, const wchar_t* description, const wchar_t* location)
{
    auto* entry = new FeatureSearchEntry;
    entry->Init(command, name, description, location, -1);
    return entry;
}

// A list in the order given.
FeatureSearchEntry* SearchList(std::vector<FeatureSearchEntry*> entries)
{
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        entries[i]->next = entries[i + 1];
    return entries.empty() ? nullptr : entries[0];
}

std::vector<int> ResultCommands(const FeatureSearch& search)
{
    std::vector<int> commands;
    for (const FeatureSearchEntry* r = search.Results(); r; r = r->next)
        commands.push_back(r->command);
    return commands;
}

std::wstring StoredSearchValue(const wchar_t* name)
{
    LString value;
    ReadSettingLString(L"Search", name, value);
    return value.Text() ? value.Text() : L"";
}

std::vector<std::wstring> g_searchPagesOpened;
void RecordSearchPage(const wchar_t* address)
{
    g_searchPagesOpened.push_back(address);
}

class FeatureSearchTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        g_searchPagesOpened.clear();
        previousOpener = SetWebPageOpener(RecordSearchPage);
        FeatureSearchEntry* list = SearchList({
                SearchEntry(1, L"Add Text", L"", L"Menu - Tools"),
                SearchEntry(2, L"New Layer", L"", L"Menu - Tools - Layer"),
                SearchEntry(3, L"Curved Text", L"Text along a path", L"Toolbar - Home"),
                SearchEntry(4, L"Merge", L"Merge layer down", L"Menu - Tools - Layer"),
                SearchEntry(2, L"New Layer", L"", L"Menu - Tools - Layer"), // the same entry twice
                SearchEntry(2, L"New Layer", L"", L"Toolbar - Home"),       // elsewhere: a result of its own
        });
        search.AddItems(list);
        EXPECT_EQ(nullptr, list);
    }
    void TearDown() override
    {
        SetWebPageOpener(previousOpener);
        SettingsTestRoot::TearDown();
    }

    FeatureSearch search;
    WebPageOpener previousOpener = nullptr;
};

TEST_F(FeatureSearchTest, WordsMatchInTurnAnyCaseAndEachResultComesOnce)
{
    EXPECT_EQ(5, search.RunSearch(L"  layer text ", -1));
    // Layer matches in list order (name or description), then text matches not listed yet.
    EXPECT_EQ((std::vector<int>{2, 4, 2, 1, 3}), ResultCommands(search));
    EXPECT_EQ(L"layer text", StoredSearchValue(L"LastSearch"));

    search.RunSearch(L"LAYER", -1);
    EXPECT_EQ((std::vector<int>{2, 4, 2}), ResultCommands(search));
    search.RunSearch(L"layer text", 2);
    EXPECT_EQ((std::vector<int>{2, 4}), ResultCommands(search));

    // Nothing found empties "LastSearch"; an empty text leaves it.
    EXPECT_EQ(0, search.RunSearch(L"zebra", -1));
    EXPECT_EQ(L"", StoredSearchValue(L"LastSearch"));
    search.RunSearch(L"merge", -1);
    EXPECT_EQ(0, search.RunSearch(L"", -1));
    EXPECT_EQ(L"merge", StoredSearchValue(L"LastSearch"));
}

TEST_F(FeatureSearchTest, CommandBarButtonsAreFoundByLabelOrHintAtTheirTab)
{
    ToolBarSearchEntry buttons[2] = {{2301, L"Outline", L"Draws a border around the shape", {}, -1},
                                     {2302, L"Shadow", L"Adds a drop shadow", {}, -1}};
    wcscpy(buttons[0].category, L"Toolbar - Effects");
    wcscpy(buttons[1].category, L"Toolbar - Effects");
    FeatureSearchEntry* list = BuildCommandBarSearchEntries(buttons, 2);
    search.AddItems(list);
    ASSERT_EQ(1, search.RunSearch(L"border", -1));
    EXPECT_EQ(2301, search.Results()->command);
    EXPECT_STREQ(L"Outline", search.Results()->texts[0]);
    EXPECT_STREQ(L"Toolbar - Effects", search.Results()->texts[2]);
    EXPECT_EQ(1, search.RunSearch(L"shadow", -1));
    EXPECT_EQ(nullptr, BuildCommandBarSearchEntries(buttons, 0));
}

TEST_F(FeatureSearchTest, DropDownShowsFiveRowsThenSeeMoreOrTheOnlineHelpRows)
{
    FeatureSearchEntry* more = SearchList(
            {SearchEntry(7, L"Text Box", L"", L"Menu - Tools"), SearchEntry(8, L"Text Preset", L"", L"Menu")});
    search.AddItems(more);
    search.RunSearch(L"text layer", 5);
    const std::vector<std::wstring> rows = DropDownRows(search.Results(), L"text layer");
    ASSERT_EQ(6u, rows.size());
    EXPECT_EQ(L"Add Text [Menu - Tools]", rows[0]);
    EXPECT_EQ(L"Text Box [Menu - Tools]", rows[2]);
    EXPECT_EQ(L"See more results...", rows[5]);
    EXPECT_EQ(7, search.RunSearch(L"text layer", -1)); // the sixth and seventh are there, not shown

    search.RunSearch(L"qqq", 5);
    EXPECT_EQ((std::vector<std::wstring>{L"No results found for 'qqq'", L"Search for 'qqq' in online help..."}),
              DropDownRows(search.Results(), L"qqq"));
}

TEST_F(FeatureSearchTest, EnterWithoutMatchesLogsTheTextAndOpensTheHelpSearch)
{
    WriteSettingString(L"Search", L"LastSearch", L"layer");
    EXPECT_FALSE(search.RunFullSearch(L"zebra stripes"));
    ASSERT_EQ(1u, g_searchPagesOpened.size());
    EXPECT_NE(std::wstring::npos, g_searchPagesOpened[0].find(L"/search/index.html?q=Quorvel%20help%20zebra%20stripes"
                                                              L"#fq=Languages:English"));
    EXPECT_EQ(L"", StoredSearchValue(L"LastSearch"));
    EXPECT_EQ(L" SearchItems:zebra stripes", StoredSearchValue(L"Logs"));
    EXPECT_TRUE(search.RunFullSearch(L"merge"));
    EXPECT_EQ(1u, g_searchPagesOpened.size());
}

TEST_F(FeatureSearchTest, TheLogKeepsItsLast4096Characters)
{
    const std::wstring word(1000, L'w');
    for (int i = 0; i < 6; ++i)
        LogSearchWords(word.c_str());
    const std::wstring log = StoredSearchValue(L"Logs");
    EXPECT_EQ(kSearchLogLimit, log.size());
    EXPECT_EQ(L"_" + word, log.substr(log.size() - 1001));
}

TEST(FeatureSearchText, WordsAndPastedTextAreCut)
{
    const std::wstring longWord(300, L'a');
    const std::vector<std::wstring> words = SplitSearchWords((L"\tone  " + longWord + L"\n").c_str());
    ASSERT_EQ(2u, words.size());
    EXPECT_EQ(L"one", words[0]);
    EXPECT_EQ(259u, words[1].size());
    EXPECT_EQ(L"first line", PastedSearchText(L"first line\r\nsecond"));
    EXPECT_EQ(259u, PastedSearchText(longWord.c_str()).size());
}

TEST(FeatureSearchText, AResultForAWindowThatIsGoneIsFreed)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    auto* result = new FeatureSearchEntry;
    ASSERT_TRUE(PostSearchResult(window, 5, result));
    MSG message = {};
    ASSERT_TRUE(PeekMessageW(&message, window, WM_APP_NOTIFY_BASE + 5, WM_APP_NOTIFY_BASE + 5, PM_REMOVE));
    EXPECT_EQ(reinterpret_cast<WPARAM>(result), message.wParam);
    delete result;
    DestroyWindow(window);
    EXPECT_FALSE(PostSearchResult(window, 5, new FeatureSearchEntry)); // freed, not retried for ever
}

} // namespace
