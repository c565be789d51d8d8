// Feature-search entries from menu tables.
#include "shell/MenuSearchEntries.h"
#include "shell/commands/CommandIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const LMenuTableEntry kTable[] = {
        {-1, L"&File", -1},                    // 0
        {kCmdNewProject, L"&New Project", -1}, // 1
        {0, nullptr, -1},                      // 2
        {-1, L"Share", -1},                    // 3
        {kCmdSendByEmail, L"Send by &Email", -1},
        {-1, nullptr, -1},
        {-2004, L"Print && Save", -1}, // an identifier below -1 stands for its absolute value
        {-1, nullptr, -1},
        {-1, L"&Edit", -1},
        {kCmdUndo, L"&Undo", -1},
        {-1, nullptr, -1},
};
constexpr int kRows = static_cast<int>(sizeof(kTable) / sizeof(kTable[0]));

// "command|name|location" per entry.
std::vector<std::wstring> Describe(FeatureSearchEntry* head)
{
    std::vector<std::wstring> out;
    for (FeatureSearchEntry* e = head; e; e = e->next) {
        EXPECT_EQ(e->value, -1);
        EXPECT_STREQ(e->texts[1], L"");
        out.push_back(std::to_wstring(e->command) + L"|" + e->texts[0] + L"|" + e->texts[2]);
    }
    return out;
}

TEST(MenuSearchEntries, MainMenuEntriesArePlacedByTheirTopLevelPopup)
{
    FeatureSearchEntry* head = BuildMainMenuSearchEntries(kTable, kRows);
    EXPECT_EQ(Describe(head),
              (std::vector<std::wstring>{L"2005|New Project|Menu - File", L"2017|Send by Email|Menu - File",
                                         L"2004|Print & Save|Menu - File", L"2036|Undo|Menu - Edit"}));
    FreeSearchEntries(head);
    EXPECT_EQ(head, nullptr);
}

TEST(MenuSearchEntries, PartsOfATableArePlacedByEveryOpenPopup)
{
    FeatureSearchEntry* head = BuildMenuPartSearchEntries(kTable, 3, 5);
    EXPECT_EQ(Describe(head),
              (std::vector<std::wstring>{L"2017|Send by Email|Menu - Share", L"2004|Print & Save|Menu"}));
    FreeSearchEntries(head);
    head = BuildMenuPartSearchEntries(kTable, 0, kRows);
    EXPECT_EQ(Describe(head)[1], L"2017|Send by Email|Menu - File - Share");
    FreeSearchEntries(head);
}

} // namespace
