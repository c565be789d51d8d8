// The lexer and the object parser over written forms, and the typed accessors of the objects.
#include "pdf/PdfLexer.h"
#include "pdf/PdfObjects.h"
#include "foundation/memory/LMemory.h"
#include "testsupport/RecordingFaultHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

PdfPtr<PdfArray> ArrayOf(const std::string& text)
{
    PdfLexer lexer(Bytes(text), text.size());
    return ParseArray(lexer, nullptr, false);
}

PdfPtr<PdfDictionary> DictionaryOf(const std::string& text)
{
    PdfPtr<PdfDictionary> dictionary(new PdfDictionary());
    dictionary->ParseText(Bytes(text), text.size());
    return dictionary;
}

// The token at the start of text: kind 0 when none forms.
PdfToken FirstToken(const std::string& text)
{
    PdfLexer lexer(Bytes(text), text.size());
    return lexer.NextToken();
}

std::string StringBytes(const PdfToken& token)
{
    return static_cast<PdfString*>(token.object.Get())->Bytes();
}

} // namespace

TEST(PdfLexer, ReadsEachTokenKind)
{
    struct Case {
        const char* text;
        int kind;          // 0: no token
        const char* bytes; // strings, names, keywords and procedures
        double number;     // numbers
    };
    const Case cases[] = {
            {"(a\\101b)", kPdfString, "aAb", 0},
            {"(one\\\ntwo)", kPdfString, "onetwo", 0},
            {"(x\\\r\ny)", kPdfString, "xy", 0},
            {"(a(b)c)", kPdfString, "a(b)c", 0},
            {"(\\n\\t\\q\\7777)", kPdfString,
             "\n\tq\xFF"
             "7",
             0},
            {"(open", kPdfString, "open", 0},
            {"(ends\\", 0, "", 0},
            {"/A#20B", kPdfName, "A B", 0},
            {"/A#2", kPdfName, "A2", 0},
            {"/Name[", kPdfName, "Name", 0},
            {"<4 1>", kPdfString, "A", 0},
            {"<48656C6C6F>", kPdfString, "Hello", 0},
            {"<414>", kPdfString, "A@", 0},
            {"<41G>", 0, "", 0},
            {"<41", 0, "", 0},
            {"+5", kPdfInteger, "", 5},
            {"-12", kPdfInteger, "", -12},
            {".5", kPdfReal, "", 0.5},
            {"5.", kPdfReal, "", 5},
            {"-3.25", kPdfReal, "", -3.25},
            {"1-2", kPdfInteger, "", 1},
            {"% comment\r\n  obj", kPdfKeyword, "obj", 0},
            {"<<", kPdfKeyword, "<<", 0},
            {">>", kPdfKeyword, ">>", 0},
            {">", 0, "", 0},
            {")", 0, "", 0},
            {"{ 1 { 2 } (}) }", kPdfProcedure, " 1 { 2 } (}) ", 0},
            {"null", kPdfNull, "", 0},
            {"true", kPdfBoolean, "", 1},
            {"false", kPdfBoolean, "", 0},
            {"   ", 0, "", 0},
    };
    for (const Case& c : cases) {
        PdfToken token = FirstToken(c.text);
        EXPECT_EQ(c.kind, token.kind) << c.text;
        if (token.kind != c.kind)
            continue;
        if (c.kind == kPdfString || c.kind == kPdfName || c.kind == kPdfKeyword || c.kind == kPdfProcedure)
            EXPECT_EQ(std::string(c.bytes), StringBytes(token)) << c.text;
        if (c.kind == kPdfInteger)
            EXPECT_EQ(static_cast<int64_t>(c.number), static_cast<PdfInteger*>(token.object.Get())->value) << c.text;
        if (c.kind == kPdfReal)
            EXPECT_DOUBLE_EQ(c.number, static_cast<PdfReal*>(token.object.Get())->value) << c.text;
        if (c.kind == kPdfBoolean)
            EXPECT_EQ(c.number, static_cast<PdfBoolean*>(token.object.Get())->value) << c.text;
    }
}

TEST(PdfLexer, LongWordsSplitAndPeekedTokensComeBackInOrder)
{
    const std::string word(300, 'w');
    PdfLexer split(Bytes(word), word.size());
    EXPECT_EQ(259u, StringBytes(split.NextToken()).size());
    EXPECT_EQ(41u, StringBytes(split.NextToken()).size());
    EXPECT_TRUE(split.AtEnd());

    const std::string text = "1 2 R";
    PdfLexer lexer(Bytes(text), text.size());
    EXPECT_EQ(kPdfInteger, lexer.PeekToken().kind);
    EXPECT_EQ(kPdfInteger, lexer.PeekToken().kind);
    EXPECT_TRUE(lexer.PeekToken().IsKeyword("R"));
    EXPECT_EQ(1, static_cast<PdfInteger*>(lexer.NextToken().object.Get())->value);
    EXPECT_EQ(2, static_cast<PdfInteger*>(lexer.NextToken().object.Get())->value);
    EXPECT_TRUE(lexer.NextToken().IsKeyword("R"));
    EXPECT_TRUE(lexer.AtEnd());
}

TEST(PdfParser, ArraysTellReferencesFromNumbers)
{
    PdfPtr<PdfArray> array = ArrayOf("[1 0 R 2]");
    ASSERT_TRUE(array);
    ASSERT_EQ(2, array->Count());
    PdfReference* reference = AsReference(array->Peek(0));
    ASSERT_NE(nullptr, reference);
    EXPECT_EQ(1, reference->number);
    EXPECT_EQ(0, reference->generation);
    int32_t value = 0;
    EXPECT_TRUE(array->IntegerAt(1, value));
    EXPECT_EQ(2, value);

    array = ArrayOf("[1 2]");
    ASSERT_EQ(2, array->Count());
    EXPECT_TRUE(array->IntegerAt(0, value) && value == 1);
    EXPECT_TRUE(array->IntegerAt(1, value) && value == 2);

    EXPECT_EQ(0, ArrayOf("[1 /A foo]")->Count()); // an unexpected keyword empties the array
    EXPECT_EQ(3, ArrayOf("[1 % note\n 2 [3 4]]")->Count());
    EXPECT_EQ(2, ArrayOf("[(a) <41>")->Count()); // the bytes end: the array stands as it is
    EXPECT_EQ(nullptr, ArrayOf("1 2]").Get());
    EXPECT_EQ(nullptr, array->At(-1).Get());
    EXPECT_EQ(nullptr, array->At(2).Get());
}

TEST(PdfParser, DictionariesKeepTheKindsTheParserSaw)
{
    PdfPtr<PdfDictionary> dictionary = DictionaryOf("<< /A [1 2] /B << /C 3 >> /D (x) /E 4 0 R /F /N /G 1.5 >>");
    ASSERT_TRUE(dictionary->valid);
    const struct {
        const char* key;
        int type;
    } expected[] = {{"A", kPdfArray},     {"B", kPdfDictionary}, {"D", kPdfString},
                    {"E", kPdfReference}, {"F", kPdfName},       {"G", kPdfReal}};
    for (const auto& e : expected) {
        const PdfDictionaryEntry* entry = dictionary->GetEntry(e.key);
        ASSERT_NE(nullptr, entry) << e.key;
        EXPECT_EQ(e.type, entry->type) << e.key;
    }
    PdfPtr<PdfDictionary> inner = dictionary->GetDictionary("B");
    int32_t c = 0;
    EXPECT_TRUE(inner && inner->GetIntegerValue("C", c) && c == 3);

    // A repeated key keeps one entry with the second value; "<<" is required.
    dictionary = DictionaryOf("<< /K 1 /K 2 >>");
    EXPECT_EQ(1u, dictionary->Count());
    int32_t k = 0;
    EXPECT_TRUE(dictionary->GetIntegerValue("K", k) && k == 2);
    EXPECT_FALSE(DictionaryOf("/K 1 >>")->valid);
}

// With memory exhausted no token can be made: each reader gives none and the lexer stands at the end,
// so no caller reads the same bytes again; the parsers give nothing.
TEST(PdfLexer, AFailedAllocationEndsTheTokens)
{
    struct Case {
        std::string text;
        bool atEnd; // readers that allocate before reading on stand at the end afterwards
    };
    const Case cases[] = {
            {"/Name rest", true}, {"(string) rest", true}, {"<4142> rest", true}, {"{ 1 add } rest", true},
            {"12", true},         {"3.5", true},           {"null", true},        {"[1 2]", false}};
    RecordingFaultHooks hooks;
    for (const Case& c : cases) {
        // The lexers are made first: their token queues allocate as they are built.
        PdfLexer lexer(Bytes(c.text), c.text.size());
        const std::string arrayText = "[1 2]", dictionaryText = "/A 1 >>";
        PdfLexer arrayLexer(Bytes(arrayText), arrayText.size());
        PdfLexer dictionaryLexer(Bytes(dictionaryText), dictionaryText.size());
        const AllocationObserver previous = SetAllocationObserverForTesting([](size_t) { return false; });
        const PdfToken token = lexer.NextToken();
        const bool atEnd = lexer.AtEnd();
        const PdfPtr<PdfArray> array = ParseArray(arrayLexer, nullptr, false);
        const PdfPtr<PdfDictionary> dictionary = ParseDictionary(dictionaryLexer, nullptr, 0);
        SetAllocationObserverForTesting(previous);
        EXPECT_EQ(0, token.kind) << c.text;
        EXPECT_EQ(c.atEnd, atEnd) << c.text;
        EXPECT_FALSE(array) << c.text;
        EXPECT_FALSE(dictionary) << c.text;
    }
    EXPECT_GT(hooks.allocationFailures, 0);
}

TEST(PdfParser, DeepNestingEndsWithoutExhaustingTheStack)
{
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    PdfPtr<PdfArray> array = ArrayOf(deep);
    ASSERT_TRUE(array);
    EXPECT_EQ(1, array->Count());
    const std::string dictionaries = "<<" + [] {
        std::string s;
        for (int i = 0; i < 50000; ++i)
            s += "/A <<";
        return s;
    }();
    EXPECT_TRUE(DictionaryOf(dictionaries)->valid);
}

TEST(PdfObjects, DictionariesInheritThroughTheirParents)
{
    PdfPtr<PdfDictionary> grandparent = DictionaryOf("<< /MediaBox [0 0 10 10] /Rotate 90 >>");
    PdfPtr<PdfDictionary> parent = DictionaryOf("<< /MediaBox 5 >>");
    PdfPtr<PdfDictionary> child = DictionaryOf("<< /Type /Page >>");
    parent->SetParent(grandparent.Get());
    child->SetParent(parent.Get());
    child->SetParent(child.Get()); // never its own parent
    int32_t rotate = 0;
    EXPECT_TRUE(child->GetInteger("Rotate", rotate));
    EXPECT_EQ(90, rotate);
    EXPECT_TRUE(child->Has("MediaBox"));
    EXPECT_EQ(nullptr, child->GetArray("MediaBox").Get()); // the parent's integer hides the array
    EXPECT_NE(nullptr, grandparent->GetArray("MediaBox").Get());
    EXPECT_FALSE(child->Has("CropBox"));
}

TEST(PdfObjects, RectanglesStringsAndIndirectNumbers)
{
    PdfPtr<PdfArray> array = ArrayOf("[10 20 0 5]");
    PdfRect rect;
    ASSERT_TRUE(ReadRect(array.Get(), rect));
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(10, rect.right);
    EXPECT_EQ(5, rect.bottom);
    EXPECT_EQ(20, rect.top);
    ASSERT_TRUE(ReadRectAsWritten(*array, rect));
    EXPECT_EQ(10, rect.left);
    EXPECT_EQ(0, rect.right);
    EXPECT_FALSE(ReadRect(ArrayOf("[1 2 3]").Get(), rect));
    EXPECT_FALSE(ReadRect(ArrayOf("[1 2 3 /x]").Get(), rect));

    EXPECT_TRUE(static_cast<PdfString*>(FirstToken("<48656C6C6F>").object.Get())->Equals("Hello"));
    LString text;
    const std::string cases[][2] = {{std::string("\xFE\xFF\x00\x41", 4), "A"},
                                    {std::string("\xFF\xFE\x42\x00", 4), "B"},
                                    {"\xEF\xBB\xBF\xC3\xA4", "\xC3\xA4"},
                                    {"plain", "plain"},
                                    {std::string("cut\0off", 7), "cut"}};
    for (const auto& c : cases) {
        PdfString string(c[0].data(), c[0].size());
        string.ToText(text);
        LString expected;
        expected.AssignUtf8(c[1].c_str());
        EXPECT_STREQ(expected.Text(), text.Text()) << c[1];
    }
    // A Latin-1 byte that is not UTF-8 goes through the ANSI code page.
    PdfString latin("\xE9", 1);
    latin.ToText(text);
    EXPECT_EQ(1u, text.length);

    // An indirect object whose body is -3: not an integer, but a real.
    const std::string body = "5 0 obj -3 endobj";
    PdfInteger integer;
    integer.valid = false;
    EXPECT_FALSE(ParseObjectText(integer, Bytes(body), body.size()));
    EXPECT_FALSE(integer.valid);
    PdfReal real;
    real.valid = false;
    EXPECT_TRUE(ParseObjectText(real, Bytes(body), body.size()));
    EXPECT_EQ(-3, real.value);
    EXPECT_EQ(5, real.number);
}
