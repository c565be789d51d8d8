// JSON values: the lenient reader, its error texts, the writer, the path tree and the text scanner.
#include "foundation/markup/LJsonTree.h"
#include "foundation/markup/LJsonValue.h"
#include "foundation/markup/LJsonWriter.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/text/LTextScanner.h"

#include "testsupport/GuardedBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Records the errors a reader reports, and optionally asks for a stop after some checks.
class RecordingTaskJson : public LNullTaskContext {
public:
    explicit RecordingTaskJson(int stopAfter = -1) : m_stopAfter(stopAfter) {}
    bool IsStopRequested() override
    {
        ++m_checks;
        return m_stopAfter >= 0 && m_checks > m_stopAfter;
    }
    void ReportError(const wchar_t* text) override { m_errors.push_back(text); }
    std::vector<std::wstring> m_errors;
    int m_stopAfter;
    int m_checks = 0;
};

// Reads text from a guard-page block whose last byte is the terminator, so that reading past it faults.
template <typename Char>
int ParseGuarded(LJsonValueT<Char>& value, LTaskContext* task, const std::string& text)
{
    GuardedBytes block(text);
    return value.ParseUtf8(task, block.c_str());
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? char(c) : '?';
    return out;
}

// A compact picture of a value: {name:value,...}, [value,...], i<int>, r<real>, "text", true, null.
template <typename Char>
std::string Dump(const LJsonValueT<Char>& v)
{
    char number[64];
    switch (v.type) {
    case kJsonNull:
        return "null";
    case kJsonBoolean:
        return v.payload.boolean ? "true" : "false";
    case kJsonNumber:
        if (v.numberKind == kJsonInteger)
            std::snprintf(number, sizeof(number), "i%lld", (long long)v.payload.integer);
        else
            std::snprintf(number, sizeof(number), "r%g", v.payload.real);
        return number;
    case kJsonString: {
        std::string s = "\"";
        for (uint32_t i = 0; i < v.text.length; ++i) {
            uint32_t c = uint32_t(std::make_unsigned_t<Char>(v.text.characters[i]));
            if (c < 128) {
                s += char(c);
            } else {
                std::snprintf(number, sizeof(number), "<%X>", c);
                s += number;
            }
        }
        return s + "\"";
    }
    default:
        break;
    }
    std::string s = v.type == kJsonArray ? "[" : "{";
    bool comma = false;
    for (auto* m = v.members; m; m = m->next) {
        s += comma ? "," : "";
        comma = true;
        for (const Char* n = m->name; *n; ++n)
            s += char(*n);
        s += ":" + Dump(m->value);
    }
    for (uint32_t i = 0; i < v.elementCount; ++i) {
        s += comma ? "," : "";
        comma = true;
        s += Dump(v.elements[i]);
    }
    return s + (v.type == kJsonArray ? "]" : "}");
}

} // namespace

TEST(JsonReader, ReadsDocumentsLeniently)
{
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
            {R"({"a": 1, "b": [true, null, "x"]})", R"({a:i1,b:[true,null,"x"]})"},
            {"-12", "i-12"},
            {"7", "i7"},
            {"1.5", "r1.5"},
            {"1e3", "r1000"},
            {"[1, 2]", "[i1,i2]"},
            {R"({"a": 1, "a": 2})", "{a:i2}"},
            {"[1 , 2 ,3]", "[i1,i2,i3]"},
            {"\r\n[ false ,\ttrue ]\r\n", "[false,true]"},
            {R"({"a" 1 "b" {"c": []}})", "{a:i1,b:{c:[]}}"}, // names without colons inside objects
            {"[1, [2, 3", "[i1,[i2,i3]]"},                   // open containers end with the text
            {"[9223372036854775807, -9223372036854775808]", "[i9223372036854775807,i-9223372036854775808]"},
            {"[9223372036854775808]", "[r9.22337e+18]"}, // too large for 64 bits: a real
            {R"(["caf\u00e9", "\ud83d\ude00", "a\qb", "t\"\\\/\n"])",
             "[\"caf<E9>\",\"<D83D><DE00>\",\"ab\",\"t\"\\/\n\"]"},
            {R"({"a": {"x": 1}, "a": [2]})", "{a:[i2]}"}, // a repeated name takes the new value
    };
    for (const Case& c : cases) {
        LJsonValue value;
        RecordingTaskJson task;
        EXPECT_EQ(0, ParseGuarded(value, &task, c.text)) << c.text;
        EXPECT_EQ(c.expected, Dump(value)) << c.text;
        EXPECT_TRUE(task.m_errors.empty()) << c.text;
    }
}

TEST(JsonReader, ReportsTheFirstErrorWithLineAndColumn)
{
    std::string deep(kJsonMaxDepth + 1, '[');
    struct Case {
        std::string text;
        const char* error; // null: fails without a message
    } cases[] = {
            {"1 2", "Error near(1:3): Must be exactly one root value."},
            {"\"x\"", "Error near(1:3): Must be exactly one root value."},
            {"", "Error near(1:0): Must be exactly one root value."},
            {"[\r\n1,\n  \"abc", "Error near(3:2): String isn't delimited by double quote."},
            {"[1, abc]", "Error near(1:4): Failed to parse value."},
            {"[\"\\u12G4\"]", "Error near(1:1): Character isn't in range [0; F]"},
            {deep, "Error near(1:256): Arrays and objects are nested too deeply."},
            {"\"a\": 1", nullptr}, // a bare member is no document
            {"[,]", nullptr},      // an empty token
    };
    for (const Case& c : cases) {
        LJsonValue value;
        RecordingTaskJson task;
        EXPECT_EQ(2, ParseGuarded(value, &task, c.text)) << c.text;
        if (c.error) {
            ASSERT_EQ(1u, task.m_errors.size()) << c.text;
            EXPECT_EQ(c.error, Narrow(task.m_errors[0]));
        } else {
            EXPECT_TRUE(task.m_errors.empty()) << c.text;
        }
        EXPECT_EQ("{}", Dump(value)) << "a failed read leaves an empty object";
    }
    // The deepest nesting allowed still reads.
    LJsonValue value;
    EXPECT_EQ(0, value.ParseUtf8(nullptr, std::string(kJsonMaxDepth, '[').c_str()));
}

TEST(JsonReader, TruncatedAndHostileInputFailsCleanly)
{
    // Every prefix of a document reads or fails, never crashes; so does a very deep one.
    std::string doc = R"({"list": [1, -2.5e3, "s\u00e9\"", {"k": [true, null]}], "o": {"x": "\ud83d\ude00"}})";
    for (size_t n = 0; n <= doc.size(); ++n) {
        LJsonValue value;
        int result = ParseGuarded(value, nullptr, doc.substr(0, n));
        EXPECT_TRUE(result == 0 || result == 2) << n;
        LJsonValueA narrow;
        result = ParseGuarded(narrow, nullptr, doc.substr(0, n));
        EXPECT_TRUE(result == 0 || result == 2) << n;
    }
    LJsonValue value;
    EXPECT_EQ(2, ParseGuarded(value, nullptr, std::string(200000, '{')));
    EXPECT_EQ(2, ParseGuarded(value, nullptr, "[\"\\u"));
    EXPECT_EQ(2, ParseGuarded(value, nullptr, "[\"\\"));
    EXPECT_EQ(2, value.ParseUtf8(nullptr, nullptr));
}

TEST(JsonReader, StopsWhenAskedAndTheUtf8FormNeverAsks)
{
    RecordingTaskJson task(3);
    LJsonValue value;
    EXPECT_EQ(1, value.ParseUtf8(&task, "[1, 2, 3, 4, 5]"));
    EXPECT_EQ("{}", Dump(value));
    EXPECT_TRUE(task.m_errors.empty());

    RecordingTaskJson quiet(3);
    EXPECT_EQ(0, value.ParseUtf8(&quiet, "[1, 2, 3, 4, 5]", false));
    EXPECT_EQ(0, quiet.m_checks);

    RecordingTaskJson never(0);
    LJsonValueA narrow;
    EXPECT_EQ(0, narrow.ParseUtf8(&never, "[1, 2]"));
    EXPECT_EQ(0, never.m_checks);
}

TEST(JsonReader, Utf8FormKeepsUtf8Text)
{
    LJsonValueA value;
    ASSERT_EQ(0, ParseGuarded(value, nullptr, "{\"name\": \"caf\xC3\xA9 \\u00e9 \\ud83d\\ude00\", \"n\": 3}"));
    auto* name = value.FindMember("name");
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(std::string("caf\xC3\xA9 \xC3\xA9 \xF0\x9F\x98\x80"), std::string(name->value.text.Text()));
    EXPECT_EQ(nullptr, value.FindMember("Name"));
    EXPECT_EQ(3, value.FindMember("n")->value.payload.integer);
}

TEST(JsonValue, LargeObjectsAndArraysKeepOrderAndFindMembers)
{
    // 20000 members and elements: look-ups go through the hash index, order stays the reading order.
    std::string doc = "{";
    for (int i = 0; i < 20000; ++i)
        doc += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    doc += "\"m5\": -5, \"list\": [";
    for (int i = 0; i < 20000; ++i)
        doc += std::to_string(i) + ",";
    doc += "]}";
    LJsonValue value;
    ASSERT_EQ(0, value.ParseUtf8(nullptr, doc.c_str()));
    EXPECT_EQ(20001u, value.MemberCount());
    EXPECT_EQ(-5, value.FindMember(L"m5")->value.payload.integer);
    EXPECT_EQ(19999, value.FindMember(L"m19999")->value.payload.integer);
    EXPECT_EQ(nullptr, value.FindMember(L"m20000"));
    EXPECT_EQ(0, wcscmp(L"m0", value.members->name));
    LJsonValue& list = value.FindMember(L"list")->value;
    ASSERT_EQ(20000u, list.elementCount);
    EXPECT_EQ(12345, list.elements[12345].payload.integer);

    // Taking an element moves the later ones down.
    LJsonValue* taken = list.TakeElement(1);
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ(1, taken->payload.integer);
    EXPECT_EQ(2, list.elements[1].payload.integer);
    EXPECT_EQ(19999u, list.elementCount);
    EXPECT_EQ(nullptr, list.TakeElement(19999));
    delete taken;

    // Members added by hand: names cut to 259 characters, the first of equal names is found.
    LJsonValue object;
    std::wstring longName(300, L'n');
    auto* first = object.AddMember(longName.c_str());
    EXPECT_EQ(259u, wcslen(first->name));
    for (int i = 0; i < 20; ++i)
        object.AddMember(L"dup")->value.payload.integer = i;
    EXPECT_EQ(0, object.FindMember(L"dup")->value.payload.integer);
    EXPECT_EQ(first, object.FindMember(longName.substr(0, 259).c_str()));

    // MoveFrom takes everything over and leaves the source an empty object.
    LJsonValue moved;
    moved.MoveFrom(object);
    EXPECT_EQ(21u, moved.MemberCount());
    EXPECT_EQ("{}", Dump(object));
    EXPECT_EQ(0, moved.FindMember(L"dup")->value.payload.integer);
}

TEST(JsonWriter, WritesCompactUtf8)
{
    LByteString out;
    LJsonWriter writer(out);
    writer.BeginObject(nullptr);
    writer.WriteString(L"n", L"say \"hi\"");
    writer.WriteBool(L"f", true);
    writer.EndObject();
    EXPECT_STREQ(R"({"n":"say \"hi\"","f":true})", out.Text());

    LByteString more("old content");
    LJsonWriter second(more);
    second.BeginObject(nullptr);
    second.WriteInt(L"min", INT64_MIN);
    second.BeginArray(L"a\tb");
    second.WriteString(nullptr, L"caf\u00e9\n");
    second.WriteBool(nullptr, false);
    second.BeginObject(nullptr);
    second.EndObject();
    second.EndArray();
    second.WriteInt(L"z", 0);
    second.EndObject();
    EXPECT_STREQ("{\"min\":-9223372036854775808,\"a\\tb\":[\"caf\xC3\xA9\\n\",false,{}],\"z\":0}", more.Text());

    // What the writer writes, the reader reads back.
    LJsonValue value;
    ASSERT_EQ(0, value.ParseUtf8(nullptr, more.Text()));
    EXPECT_EQ("{min:i-9223372036854775808,a\tb:[\"caf<E9>\n\",false,{}],z:i0}", Dump(value));
}

TEST(JsonTree, FollowsPathsWithIndexes)
{
    LJsonTree tree;
    LJsonTree::SetNode(*tree.AddNode(), "access_token", "tok123");
    LJsonTreeNode* entries = tree.AddNode();
    LJsonTree::SetNode(*entries, "entries", "");
    LJsonTree** slot = &entries->array;
    for (const char* name : {"first.txt", "caf\xC3\xA9.txt"}) {
        *slot = new LJsonTree;
        LJsonTree::SetNode(*(*slot)->AddNode(), "name", name);
        slot = &(*slot)->nextInArray;
    }
    LJsonTreeNode* user = tree.AddNode();
    LJsonTree::SetNode(*user, "user", "");
    user->object = new LJsonTree;
    LJsonTree::SetNode(*user->object->AddNode(), "id", "42");

    LByteString text;
    EXPECT_TRUE(tree.GetText("entries[1]/name", text));
    EXPECT_STREQ("caf\xC3\xA9.txt", text.Text());
    EXPECT_TRUE(tree.GetText("entries[0]/name", text));
    EXPECT_STREQ("first.txt", text.Text());
    EXPECT_TRUE(tree.GetText("user/id", text));
    EXPECT_STREQ("42", text.Text());
    for (const char* missing :
         {"entries[2]/name", "entries[0]/size", "nothing", "user/name", "entries[1", "users/id", "entries[0]"}) {
        EXPECT_FALSE(tree.GetText(GuardedBytes(std::string(missing)).c_str(), text)) << missing;
        EXPECT_STREQ("", text.Text()) << missing;
    }
    tree.GetAccessToken(text);
    EXPECT_STREQ("tok123", text.Text());

    LString wide;
    EXPECT_TRUE(tree.GetTextW("entries[1]/name", wide));
    EXPECT_STREQ(L"caf\u00e9.txt", wide.Text());
    wchar_t buffer[260];
    EXPECT_TRUE(tree.GetTextW("user/id", buffer));
    EXPECT_STREQ(L"42", buffer);
    EXPECT_FALSE(tree.GetTextW("user/x", buffer));
    EXPECT_STREQ(L"", buffer);
}

TEST(TextScanner, MovesAndCopiesWithinTheText)
{
    LTextScanner scanner("  \t{\"key\": value, next} tail");
    EXPECT_EQ('{', scanner.SkipWhitespace());
    scanner.SkipPastChar('"');
    char buffer[260];
    scanner.ReadUntilChar('"', buffer);
    EXPECT_STREQ("key", buffer);
    scanner.Advance(2);
    LByteString token;
    scanner.ReadToken(token);
    EXPECT_STREQ("value", token.Text());
    EXPECT_EQ(',', *scanner.cursor);
    scanner.Advance(2);
    EXPECT_EQ(4u, scanner.ReadUntilAny("}]", buffer));
    EXPECT_STREQ("next", buffer);
    EXPECT_TRUE(scanner.SkipPast("} "));
    scanner.ReadUntil("zz", buffer);
    EXPECT_STREQ("tail", buffer);
    EXPECT_EQ(0, *scanner.cursor);
    scanner.Advance(5);
    scanner.SkipPastChar('x');
    EXPECT_FALSE(scanner.SkipPast("x"));
    EXPECT_EQ(0, *scanner.cursor);

    std::string longText = std::string(400, 'a') + "=1";
    LTextScanner bounded(longText.c_str());
    bounded.ReadUntil("=", buffer);
    EXPECT_EQ(259u, strlen(buffer));
    EXPECT_EQ('1', *bounded.cursor);
    LTextScanner values("12.5e3]x");
    values.SkipValue();
    EXPECT_EQ(']', *values.cursor);

    scanner.ReportError("first");
    scanner.ReportError("second");
    EXPECT_STREQ("first", scanner.error);
}
