// The style-sheet engine: colours, font sizes, the font shorthand, rule parsing and matching, list kinds.
#include "docconvert/html/CssStyleSheet.h"

#include <gtest/gtest.h>

namespace {

std::string CssColor(const wchar_t* text)
{
    wchar_t hex[7];
    if (!ParseCssColor(text, hex))
        return "none";
    std::string out;
    for (const wchar_t* c = hex; *c; ++c)
        out += char(*c);
    return out;
}

std::vector<CssSimpleSelector> ElementChain(std::initializer_list<const wchar_t*> innermostFirst)
{
    std::vector<CssSimpleSelector> chain;
    for (const wchar_t* name : innermostFirst) {
        CssSimpleSelector step;
        step.element = name;
        chain.push_back(step);
    }
    return chain;
}

} // namespace

TEST(CssStyleSheet, ColoursByForm)
{
    const struct {
        const wchar_t* text;
        const char* expected;
    } cases[] = {
            {L"#abc", "aabbcc"},
            {L"#A0b1C2", "A0b1C2"},
            {L"#a0b1c2ff", "a0b1c2"},
            {L"#abcd", "none"},
            {L"rgb(300,0,0)", "none"},
            {L"rgb(10%,0,0)", "none"},
            {L"RGB (1,2,255)", "0102ff"},
            {L"rgb(1,2)", "none"},
            {L"red", "ff0000"},
            {L"navyblue", "a0b0e0"},
            {L"lightslateblue", "0000e0"},
            {L"SlateGray", "708090"},
            {L"gainsboro", "e0d8e0"},
            {L"green", "00ff00"},
            {L"nocolour", "none"},
            {L"", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CssColor(c.text), c.expected) << std::wstring(c.text).size();
}

TEST(CssStyleSheet, FontSizesAndShorthand)
{
    EXPECT_DOUBLE_EQ(ParseCssFontSize(L"150%"), 18);
    EXPECT_DOUBLE_EQ(ParseCssFontSize(L"2em"), 24);
    EXPECT_DOUBLE_EQ(ParseCssFontSize(L"16px"), 16);
    EXPECT_DOUBLE_EQ(ParseCssFontSize(L"11pt"), 11);

    BlockStyle format;
    ApplyCssDeclarations(ParseCssDeclarations(L"font: bold 12pt Arial"), format, true);
    EXPECT_STREQ(format.character.primaryFace.value, L"Arial");
    EXPECT_FLOAT_EQ(format.character.size.value, 12);

    BlockStyle quoted;
    ApplyCssDeclarations(ParseCssDeclarations(L"font-family: 'Times New Roman', Georgia, serif"), quoted, true);
    EXPECT_STREQ(quoted.character.primaryFace.value, L"Times New Roman");
    EXPECT_STREQ(quoted.character.secondaryFace.value, L"Georgia");
}

TEST(CssStyleSheet, DeclarationsApplyInOrderAndByLevel)
{
    BlockStyle block;
    ApplyCssDeclarations(ParseCssDeclarations(L"color:red; color: blue; text-align:center; background:#102030"), block,
                         true);
    EXPECT_EQ(block.character.color.value, 0xFF0000u); // blue, red in the lowest byte
    EXPECT_EQ(block.alignment.value, 2);
    EXPECT_TRUE(block.background.flags & kOptionalSet);
    EXPECT_FALSE(block.character.background.flags & kOptionalSet);

    BlockStyle character;
    ApplyCssDeclarations(ParseCssDeclarations(L"text-align:right;background-color:#102030;font-weight:bold"), character,
                         false);
    EXPECT_FALSE(character.alignment.flags & kOptionalSet);
    EXPECT_EQ(character.character.background.value, 0x302010u);
    EXPECT_EQ(character.character.bold.value, 1);
}

TEST(CssStyleSheet, RulesMediaGroupsAndStrayBraces)
{
    CssStyleSheet sheet;
    ParseCssText(L"/* c */ @charset \"x\"; h1, .big { color: red } @media print { p { color: blue } } empty {} "
                 L"open { color: green",
                 sheet);
    ASSERT_EQ(sheet.rules.size(), 1u);
    EXPECT_EQ(sheet.rules[0].selectors.size(), 2u);
    ASSERT_EQ(sheet.mediaGroups.size(), 1u);
    EXPECT_EQ(sheet.mediaGroups[0].rules.size(), 1u);
    CssDeclarations found;
    EXPECT_FALSE(MatchCssRules(ElementChain({L"p"}), sheet, found));

    // A closing brace where a rule would begin (a nested block's end) is passed over.
    CssStyleSheet stray;
    ParseCssText(L"}} .hide { display: none }", stray);
    ASSERT_EQ(stray.rules.size(), 1u);
    CssSelector chain;
    ASSERT_TRUE(ParseCssSelector(L".hide", chain));
    CssDeclarations hidden;
    EXPECT_TRUE(MatchCssRules(chain, stray, hidden));
    EXPECT_TRUE(IsDisplayNone(hidden));
}

TEST(CssStyleSheet, SelectorsAndMatching)
{
    CssSelector oneLetter;
    ASSERT_TRUE(ParseCssSelector(L"#a", oneLetter));
    EXPECT_EQ(oneLetter[0].element, L"a");
    EXPECT_TRUE(oneLetter[0].id.empty());

    CssSelector steps;
    ASSERT_TRUE(ParseCssSelector(L"div#main.note  ul", steps));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].element, L"div");
    EXPECT_EQ(steps[0].id, L"main");
    EXPECT_EQ(steps[0].className, L"note");
    CssSelector none;
    EXPECT_FALSE(ParseCssSelector(L"   ", none));

    CssStyleSheet sheet;
    ParseCssText(L"DIV UL { color: red } ul { font-size: 10pt }", sheet);
    CssDeclarations found;
    EXPECT_TRUE(MatchCssRules(ElementChain({L"ul", L"div"}), sheet, found));
    EXPECT_EQ(found.size(), 2u);
    CssDeclarations alone;
    EXPECT_TRUE(MatchCssRules(ElementChain({L"ul"}), sheet, alone));
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].name, L"font-size");
}

TEST(CssStyleSheet, ListKinds)
{
    CssStyleSheet sheet;
    ParseCssText(L"ul { list-style-type: decimal; list-style: none }", sheet);
    const auto ul = ElementChain({L"ul"});
    // Matching puts the newer name first.
    EXPECT_EQ(GetListStyleKind(L"", ul, sheet, 1), 64);
    EXPECT_EQ(GetListStyleKind(L"list-style-type: decimal; list-style: none", ul, sheet, 1), 8);
    const struct {
        const wchar_t* style;
        int expected;
    } cases[] = {{L"list-style-type:lower-roman", 2},  {L"list-style-type:Lower-Latin", 16},
                 {L"list-style-type:upper-alpha", 32}, {L"list-style:circle", 1},
                 {L"list-style-type:square", 5},       {L"color:red", 5}};
    for (const auto& c : cases)
        EXPECT_EQ(GetListStyleKind(c.style, ul, sheet, 5), c.expected);
}

TEST(CssStyleSheet, LongNamesAndValuesAreCut)
{
    const std::wstring longValue(1000, L'x');
    const CssDeclarations declarations = ParseCssDeclarations(L"font-family:" + longValue + L";" + longValue + L":1");
    ASSERT_EQ(declarations.size(), 2u);
    EXPECT_EQ(declarations[0].value.size(), 259u);
    EXPECT_EQ(declarations[1].name.size(), 259u);
    BlockStyle format;
    ApplyCssDeclarations(declarations, format, true);
    EXPECT_EQ(wcslen(format.character.primaryFace.value), 259u);
}
