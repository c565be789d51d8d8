#include "ui/mainwindow/NotificationEntry.h"

#include "foundation/text/LStringMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <functional>
#include <string>

namespace {

// A complete entry: id, body, and a first button with an action.
void MakeComplete(NotificationEntry& entry)
{
    entry.SetKey(L"id", L"spring-sale");
    entry.SetKey(L"body", L"Spring sale");
    entry.SetKey(L"btn1act", L"webpage");
}

TEST(NotificationEntry, ResetLeavesOpenRangesSoOnlyMinimumsPass)
{
    NotificationEntry entry;
    entry.osmin = 5;
    entry.Reset();
    EXPECT_EQ(INT32_MAX, entry.osmax);
    EXPECT_EQ(INT32_MAX, entry.appmax);
    EXPECT_EQ(INT32_MAX, entry.svnmax);
    EXPECT_EQ(INT32_MAX, entry.regdaysmax);
    EXPECT_EQ(0, entry.osmin);
    MakeComplete(entry);
    entry.SetKey(L"osmin", L"601");
    entry.SetKey(L"appmin", L"1200");
    entry.SetKey(L"svnmin", L"840000");
    entry.regdaysmin = 30;
    EXPECT_TRUE(entry.IsValid());
}

TEST(NotificationEntry, InvalidEntries)
{
    struct Case {
        const char* name;
        std::function<void(NotificationEntry&)> change;
    } cases[] = {
            {"empty body", [](NotificationEntry& e) { e.body[0] = 0; }},
            {"empty id", [](NotificationEntry& e) { e.id[0] = 0; }},
            {"second button without a first",
             [](NotificationEntry& e) {
                 e.SetKey(L"btn1act", L"");
                 e.SetKey(L"btn2act", L"later");
             }},
            {"osmin above osmax",
             [](NotificationEntry& e) {
                 e.SetKey(L"osmin", L"5");
                 e.SetKey(L"osmax", L"4");
             }},
            {"appmin above appmax", [](NotificationEntry& e) { e.appmin = 2, e.appmax = 1; }},
            {"svn range", [](NotificationEntry& e) { e.svnmin = 2, e.svnmax = 1; }},
            {"regdays range", [](NotificationEntry& e) { e.regdaysmin = 2, e.regdaysmax = 1; }},
            {"unknown os", [](NotificationEntry& e) { e.SetKey(L"os", L"linux"); }},
    };
    for (const Case& c : cases) {
        NotificationEntry entry;
        MakeComplete(entry);
        ASSERT_TRUE(entry.IsValid()) << c.name;
        c.change(entry);
        EXPECT_FALSE(entry.IsValid()) << c.name;
    }
    NotificationEntry noButtons;
    noButtons.SetKey(L"id", L"a");
    noButtons.SetKey(L"body", L"b");
    noButtons.SetKey(L"os", L"win");
    EXPECT_TRUE(noButtons.IsValid());
    EXPECT_EQ(2, noButtons.os);
}

TEST(NotificationEntry, TextsFromTheFileAreCutAt259AndNumbersClamped)
{
    NotificationEntry entry;
    const std::wstring longText(1000, L'y');
    for (const wchar_t* key : {L"id", L"body", L"datemin", L"datemax", L"btn1label", L"btn2label"})
        EXPECT_TRUE(entry.SetKey(key, longText.c_str()));
    EXPECT_EQ(259u, wcslen(entry.id));
    EXPECT_EQ(259u, wcslen(entry.body));
    EXPECT_EQ(259u, wcslen(entry.datemin));
    EXPECT_EQ(259u, wcslen(entry.datemax));
    EXPECT_EQ(259u, wcslen(entry.buttons[0].label));
    EXPECT_EQ(259u, wcslen(entry.buttons[1].label));

    entry.SetKey(L"osmax", L"99999999999");
    EXPECT_EQ(INT32_MAX, entry.osmax);
    entry.SetKey(L"appmin", L"not a number");
    EXPECT_EQ(0, entry.appmin);
    entry.SetKey(L"btn2act", L"Install");
    EXPECT_EQ(-1, entry.buttons[1].action); // compared exactly
    EXPECT_TRUE(entry.SetKey(L"btn1data", L"https://example.com/"));
    EXPECT_STREQ(L"https://example.com/", entry.buttons[0].data.Text());
    EXPECT_FALSE(entry.SetKey(L"vital", L"x"));
    EXPECT_FALSE(entry.SetKey(nullptr, L"x"));
}

TEST(NotificationButton, ClearFreesTheDataResetKeepsItsBlock)
{
    NotificationButton button;
    button.data.Assign(L"https://example.com/");
    button.action = 1;
    button.Reset();
    EXPECT_EQ(0, button.action);
    ASSERT_NE(nullptr, button.data.characters);
    EXPECT_EQ(0u, button.data.length);
    EXPECT_STREQ(L"", button.data.Text());
    button.Clear();
    EXPECT_EQ(nullptr, button.data.characters);
    EXPECT_EQ(0u, button.data.length);
    EXPECT_EQ(0u, button.data.capacity);
}

TEST(NotificationButton, FerroFlagIsReadFromTheDataMap)
{
    NotificationButton button;
    LStringMap map;
    EXPECT_FALSE(button.ReadFlag(map));
    map.Set(L"ferro", L"1yes");
    EXPECT_TRUE(button.ReadFlag(map));
    map.Set(L"ferro", L"0");
    EXPECT_FALSE(button.ReadFlag(map));
}

} // namespace
