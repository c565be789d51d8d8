#include "testsupport/SettingsTestRoot.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/text/LString.h"

#include <cwchar>
#include <string>

namespace {

std::wstring StoredFlags()
{
    LString text;
    ReadFeatureFlagValue(text);
    return text.Text();
}

TEST(FeatureFlagTokens, StoredTextDecidesByTheCodesOwnToken)
{
    struct Case {
        const wchar_t* stored;
        const wchar_t* code;
        int expected; // 1 on, 0 off, -1 new
    } cases[] = {
            {L"Rr2mKXPc", L"Rr2a", 0},
            {L"Rr2mKXPc", L"KXPc", 1},
            {L"Rr2mKXPc", L"Rr2b", -1}, // neither its on nor its off form
            {L"Rr2aRr2m", L"Rr2a", 1},  // the first deciding token wins
            {L"", L"Rr2a", -1},
            {L"QUORVELNewdefsmoothoffRUZIControlon", L"QUORVELNewdefsmooth", 0},
            {L"QUORVELNewdefsmoothoffRUZIControlon", L"RUZIControl", 1},
            {L"Mpif"
             L"QUORVELNewdefsmoothoff"
             L"Dyzp",
             L"Dyzd", 0},
            // A token decides only for a code of its own length: no answer borrowed from a longer or
            // shorter flag that merely begins the same way.
            {L"QUORVELTextspacingon", L"QUORVELTextspacing2", -1},
            {L"QUORVELTextspacingon", L"QUORVELText", -1},
            {L"Rr2on", L"Rr2a", -1},
            {L"Rr2a", L"Rr2aXon", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " / " << c.code);
        EXPECT_EQ(c.expected, FindFeatureFlagAnswer(c.stored, c.code));
    }
}

class FeatureFlags : public SettingsTestRoot {};

TEST_F(FeatureFlags, AnswersFromTheStoredTextWithoutWriting)
{
    WriteSettingString(L"Software", L"SVar", L"Rr2mKXPcQUORVELNewdefsmoothoffRUZIControlon");
    EXPECT_FALSE(GetFeatureFlag(L"Rr2a"));
    EXPECT_TRUE(GetFeatureFlag(L"KXPc"));
    EXPECT_FALSE(GetFeatureFlagByKeys(L"QUORVELNewdefsmoothon", L"QUORVELNewdefsmoothoff"));
    EXPECT_TRUE(GetFeatureFlagByKeys(L"RUZIControlon", L"RUZIControloff"));
    // Key pairs are found anywhere, also inside a longer token.
    EXPECT_TRUE(GetFeatureFlagByKeys(L"Controlon", L"Controloff"));
    EXPECT_EQ(L"Rr2mKXPcQUORVELNewdefsmoothoffRUZIControlon", StoredFlags());
}

TEST_F(FeatureFlags, FirstQueryOfAFourLetterCodeStoresOneToken)
{
    bool first = GetFeatureFlag(L"Dyzd");
    std::wstring stored = StoredFlags();
    EXPECT_EQ(first ? L"Dyzd" : L"Dyzp", stored);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(first, GetFeatureFlag(L"Dyzd"));
    EXPECT_EQ(stored, StoredFlags());
}

TEST_F(FeatureFlags, LongCodesAndKeyPairsStoreTheirOnOrOffForm)
{
    WriteSettingString(L"Software", L"SVar", L"Mpif");
    bool code = GetFeatureFlag(L"QUORVELSearchbarv2");
    std::wstring expected = std::wstring(L"Mpif") + (code ? L"QUORVELSearchbarv2on" : L"QUORVELSearchbarv2off");
    EXPECT_EQ(expected, StoredFlags());
    EXPECT_EQ(code, GetFeatureFlag(L"QUORVELSearchbarv2"));

    bool pair = GetFeatureFlagByKeys(L"QUORVELTextspacingon", L"QUORVELTextspacingoff");
    expected += pair ? L"QUORVELTextspacingon" : L"QUORVELTextspacingoff";
    EXPECT_EQ(expected, StoredFlags());
    EXPECT_EQ(pair, GetFeatureFlagByKeys(L"QUORVELTextspacingon", L"QUORVELTextspacingoff"));
    EXPECT_EQ(expected, StoredFlags());
    EXPECT_EQ(code, GetFeatureFlag(L"QUORVELSearchbarv2")); // still decided among the other tokens
}

TEST_F(FeatureFlags, ATokenThatWouldJoinTheOneBeforeItIsStoredInFrontAndKeepsItsAnswer)
{
    struct Case {
        const wchar_t* stored;
        const wchar_t* code;
    } cases[] = {
            {L"GkfaYx5c", L"wb7l"}, // a lower-case code never starts a token after another one
            {L"Xy1M", L"Yx5c"},     // a capital after a capital continues the token before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " / " << c.code);
        WriteSettingString(L"Software", L"SVar", c.stored);
        const bool first = GetFeatureFlag(c.code);
        const std::wstring stored = StoredFlags();
        EXPECT_EQ(std::wcslen(c.stored) + 4, stored.size());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(first, GetFeatureFlag(c.code));
        EXPECT_EQ(stored, StoredFlags()); // found again: no second draw, no growth
        // The tokens stored before keep their answers.
        for (const wchar_t* other : {L"Gkfa", L"Yx5c", L"Xy1A"}) {
            if (std::wcscmp(other, c.code) != 0)
                EXPECT_EQ(FindFeatureFlagAnswer(c.stored, other), FindFeatureFlagAnswer(stored.c_str(), other))
                        << other;
        }
    }
}

TEST_F(FeatureFlags, NewFlagsAreDrawnBothWaysAndKeepTheirAnswers)
{
    const int count = 100;
    bool answers[count];
    int on = 0;
    for (int i = 0; i < count; ++i) {
        wchar_t code[5] = {L'X', L'a', static_cast<wchar_t>(L'a' + i / 10), static_cast<wchar_t>(L'a' + i % 10), 0};
        answers[i] = GetFeatureFlag(code);
        on += answers[i];
    }
    // A fair draw gives all-equal answers with a chance of 2^-99.
    EXPECT_GT(on, 0);
    EXPECT_LT(on, count);
    EXPECT_EQ(static_cast<size_t>(4 * count), StoredFlags().size());
    for (int i = 0; i < count; ++i) {
        wchar_t code[5] = {L'X', L'a', static_cast<wchar_t>(L'a' + i / 10), static_cast<wchar_t>(L'a' + i % 10), 0};
        EXPECT_EQ(answers[i], GetFeatureFlag(code)) << i;
    }
}

} // namespace
