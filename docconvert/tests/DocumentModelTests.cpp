// The shared document model: the name hash, colour texts, Roman numerals, the list definition store,
// the optional cells' set and restore rule, the margins writers start from, the text helpers, and the
// arena that holds a document's tokens.
#include "docconvert/DocTextHelpers.h"
#include "docconvert/DocumentModel.h"
#include "foundation/settings/LSettings.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

TEST(DocumentModel, HashNameMatchesTheOneAtATimeHash)
{
    EXPECT_EQ(2695925186u, HashName(L"page"));
    EXPECT_EQ(2510982351u, HashName(L"column"));
    EXPECT_EQ(0u, HashName(L""));
}

TEST(DocumentModel, ColourTexts)
{
    wchar_t text[7];
    FormatColorHex(text, 255, 0, 128);
    EXPECT_STREQ(L"ff0080", text);
    EXPECT_TRUE(IsHexColorText(L"FF0080"));
    EXPECT_TRUE(IsHexColorText(L"ff0080"));
    EXPECT_FALSE(IsHexColorText(L"ff008"));
    EXPECT_FALSE(IsHexColorText(L"ff00800"));
    EXPECT_FALSE(IsHexColorText(L"ff008g"));
    EXPECT_STREQ(L"Microsoft Sans Serif", AliasFontName(L"ms sans serif"));
    EXPECT_STREQ(L"Arial", AliasFontName(L"Arial"));
}

TEST(DocumentModel, RomanNumerals)
{
    const struct {
        int32_t n;
        const char* roman;
    } cases[] = {{0, ""}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}};
    for (const auto& c : cases) {
        char narrow[64];
        wchar_t wide[64];
        EXPECT_STREQ(c.roman, FormatRomanNarrow(narrow, c.n)) << c.n;
        EXPECT_EQ(std::string(c.roman).size(), wcslen(FormatRomanWide(wide, c.n))) << c.n;
    }
}

TEST(DocumentModel, ListStoreKeepsTheOldestDefinitionOfALevel)
{
    ListDefinitionStore store;
    EXPECT_EQ(kListBullet, store.FormatOf(3));
    EXPECT_EQ(0, store.StartAt(3));
    EXPECT_STREQ(L"", store.TextOf(3));

    ListLevelDef def;
    def.Init(L"%1.", 0, 5, kListDecimal);
    ASSERT_TRUE(store.Add(def));
    def.Init(L"x", 0, 1, kListBullet);
    ASSERT_TRUE(store.Add(def));
    def.Init(L"%1.%3", 2, 2, kListUpperRoman);
    ASSERT_TRUE(store.Add(def));
    EXPECT_EQ(kListDecimal, store.FormatOf(0));
    EXPECT_EQ(5, store.StartAt(0));
    EXPECT_STREQ(L"%1.", store.TextOf(0));
    EXPECT_EQ(kListBullet, store.FormatOf(1)); // a gap below the highest level
    EXPECT_EQ(kListUpperRoman, store.FormatOf(2));
    EXPECT_EQ(kListBullet, store.FormatOf(-1));
    store.Clear();
    EXPECT_EQ(kListBullet, store.FormatOf(0));
}

TEST(DocumentModel, OptionalCellsSetAndRestore)
{
    OptionalInt target;
    SetOptionalInt(target, 4);
    EXPECT_EQ(3, target.flags);
    target.flags = kOptionalSet; // written out
    SetOptionalInt(target, 4);
    EXPECT_EQ(1, target.flags) << "an equal value changes nothing";
    SetOptionalInt(target, 5);
    EXPECT_EQ(3, target.flags);

    OptionalInt unset;
    RestoreOptionalInt(target, unset);
    EXPECT_EQ(2, target.flags) << "not set but changed";
    OptionalInt untouched;
    RestoreOptionalInt(untouched, unset);
    EXPECT_EQ(0, untouched.flags);

    CharStyle source, style;
    SetOptionalByte(source.bold, 1);
    SetOptionalText(source.primaryFace, L"Arial");
    CharStyle::Overlay(style, source);
    EXPECT_EQ(1, style.bold.value);
    EXPECT_STREQ(L"Arial", style.primaryFace.value);
    EXPECT_EQ(0, style.italic.flags);
    CharStyle::Restore(CharStyle(), style);
    EXPECT_EQ(2, style.bold.flags);
    EXPECT_EQ(2, style.primaryFace.flags);

    BlockStyle block;
    block.Init();
    EXPECT_EQ(1, block.lineHeight.unit);
    EXPECT_EQ(1.0f, block.lineHeight.value);
    EXPECT_EQ(255, block.background.alpha);
}

TEST(DocumentModel, TextHelpers)
{
    std::string text = "%1.%1.%2";
    ReplaceAllNarrow(text, "%1", "%1%1");
    EXPECT_EQ("%1%1.%1%1.%2", text) << "the search goes on behind each replacement";
    ReplaceAllNarrow(text, "%1%1", "a long replacement text");
    EXPECT_EQ("a long replacement text.a long replacement text.%2", text);

    const char* cursor = "one\r\ntwo\n\rthree\rfour";
    std::string line;
    ReadLine(line, cursor);
    EXPECT_EQ("one", line);
    char buffer[260];
    ReadLineToBuffer(cursor, buffer);
    EXPECT_STREQ("two", buffer);
    EXPECT_EQ(2, SkipLine(cursor));
    ReadLine(line, cursor);
    EXPECT_EQ("three", line);
    ReadLine(line, cursor);
    EXPECT_EQ("four", line);
    EXPECT_EQ(0, SkipLine(cursor));
    EXPECT_EQ('\0', *cursor);

    char blanks[] = "name \t ";
    TrimTrailingBlanksNarrow(blanks);
    EXPECT_STREQ("name", blanks);
}

class EffectiveMargins : public SettingsTestRoot {};

TEST_F(EffectiveMargins, DocumentValuesOrTheSettings)
{
    ConvertedDocument document;
    document.marginLeft = -1;
    document.marginRight = 720;
    document.marginTop = -1;
    document.marginBottom = 2880;
    DocumentMargins margins = GetEffectiveMargins(document);
    EXPECT_EQ(1440, margins.left);
    EXPECT_EQ(720, margins.right);
    EXPECT_EQ(1440, margins.top);
    EXPECT_EQ(2880, margins.bottom);

    WriteSettingBool(kDocumentSettingsSection, L"OverwriteMargin", true);
    WriteSettingBool(kDocumentSettingsSection, L"Metric", true);
    for (const wchar_t* key : {L"LeftMargin", L"RightMargin", L"TopMargin", L"BottomMargin"})
        WriteSettingInt(kDocumentSettingsSection, key, 2);
    margins = GetEffectiveMargins(document);
    EXPECT_EQ(1134, margins.left);
    EXPECT_EQ(1134, margins.right);
    EXPECT_EQ(1134, margins.top);
    EXPECT_EQ(1134, margins.bottom);

    WriteSettingBool(kDocumentSettingsSection, L"Metric", false);
    EXPECT_EQ(2880, GetEffectiveMargins(document).left);
}

TEST(DocumentModel, ArenaTokensAndPayloadsMatchHeapOnes)
{
    DocArena arena;
    std::vector<char*> blocks;
    // Small, odd and larger-than-a-block requests: aligned, writable and apart from each other.
    for (size_t size : {1u, 24u, 7u, 40000u, 300000u, 16u}) {
        auto* block = static_cast<char*>(arena.Allocate(size));
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t));
        std::memset(block, 0x5A, size);
        blocks.push_back(block);
    }
    EXPECT_EQ(0x5A, blocks[3][39999]);

    const std::wstring longName(300, L'n');
    ConvertedDocument document;
    DocTokenAppender append(document);
    for (int i = 0; i < 20000; ++i)
        append.AppendText(L"run\0hidden", 10);
    append.Append(DocKind::FontOn, MakeNamePair(L"Arial", longName.c_str(), append.Arena()));
    append.Append(DocKind::FontSizeOn, MakeNumberPayload(24, append.Arena()));
    DocToken* last = append.AppendInt(DocKind::LeftIndent, 7);
    ASSERT_NE(nullptr, last);
    // A heap payload swapped in for an arena one.
    last->ResetPayload(MakeNamePayload(longName.c_str()));

    int texts = 0;
    for (const DocToken* token = document.tokens; token; token = token->next) {
        if (const auto* text = dynamic_cast<const TextPayload*>(token->payload)) {
            ASSERT_EQ(3u, text->Length());
            ASSERT_STREQ(L"run", text->Text());
            ++texts;
        }
    }
    EXPECT_EQ(20000, texts);
    const DocToken* font = document.tokens;
    while (font && font->kind != DocKind::FontOn)
        font = font->next;
    ASSERT_NE(nullptr, font);
    const auto* pair = dynamic_cast<const NamePairPayload*>(font->payload);
    ASSERT_NE(nullptr, pair);
    EXPECT_STREQ(L"Arial", pair->first);
    EXPECT_EQ(std::wstring(259, L'n'), pair->second);
    EXPECT_STREQ(L"24", dynamic_cast<const NamePayload*>(font->next->payload)->name);
    EXPECT_EQ(std::wstring(259, L'n'), dynamic_cast<const NamePayload*>(last->payload)->name);

    auto* heapText = new TextPayload;
    ASSERT_TRUE(heapText->AssignBounded(L"heap\0x", 6));
    document.tokens->ResetPayload(heapText);
    EXPECT_EQ(4u, heapText->Length());
    EXPECT_STREQ(L"heap", heapText->Text());
}
