#include "ui/widgets/WidgetRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A list of one-or-two-column rows; the user data numbers the rows in their first order.
struct RowList {
    WidgetRow* head = nullptr;
    ~RowList() { DeleteWidgetRows(head); }

    void Add(const wchar_t* name, const wchar_t* second = L"")
    {
        const wchar_t* texts[] = {name, second};
        ASSERT_TRUE(AppendWidgetRow(head, texts, 2, static_cast<intptr_t>(CountWidgetRows(head))));
    }
    std::string UserDataOrder() const
    {
        std::string order;
        for (const WidgetRow* row = head; row; row = row->next)
            order += static_cast<char>('0' + row->userData);
        return order;
    }
    std::string Selection() const
    {
        std::string marks;
        for (const WidgetRow* row = head; row; row = row->next)
            marks += row->selected ? 'x' : '.';
        return marks;
    }
    void Select(const char* marks)
    {
        WidgetRow* row = head;
        for (const char* mark = marks; *mark && row; ++mark, row = row->next)
            SetWidgetRowSelected(*row, *mark == 'x');
    }
};

} // namespace

TEST(WidgetRows, SortIsStableAndIgnoresCase)
{
    RowList rows;
    rows.Add(L"beta", L"2");
    rows.Add(L"Alpha", L"1");
    rows.Add(L"alpha", L"3");
    rows.Add(L"gamma", L"1");
    rows.Add(L"ALPHA", L"2");
    SortWidgetRows(rows.head, 0, true);
    EXPECT_EQ(rows.UserDataOrder(), "12403");
    // Descending: equal texts keep the order they had.
    SortWidgetRows(rows.head, 0, false);
    EXPECT_EQ(rows.UserDataOrder(), "30124");
    SortWidgetRows(rows.head, 1, true);
    EXPECT_EQ(rows.UserDataOrder(), "31042");
    // A column no row has changes nothing.
    SortWidgetRows(rows.head, 7, true);
    EXPECT_EQ(rows.UserDataOrder(), "31042");
}

TEST(WidgetRows, ShiftRangeFromTheAnchor)
{
    struct Case {
        const char* before;
        uint32_t clicked;
        const char* after;
    } cases[] = {
            {"......", 3, "xxxx.."}, // nothing selected: from the first row
            {".x....", 4, ".xxxx."}, // from the last selected row before it
            {"x..x..", 5, "x..xxx"}, // the last one before it is the anchor
            {".....x", 2, "..xxxx"}, // none before: up to the first selected after it
            {"..x...", 2, "..x..."}, // the clicked row itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        RowList rows;
        for (int i = 0; i < 6; ++i)
            rows.Add(L"row");
        rows.Select(c.before);
        SelectWidgetRowRange(rows.head, c.clicked);
        EXPECT_EQ(rows.Selection(), c.after);
    }
}

TEST(WidgetRows, DeleteCopyAndQuery)
{
    RowList rows;
    for (const wchar_t* name : {L"a", L"b", L"c", L"d"})
        rows.Add(name);
    EXPECT_EQ(FirstSelectedWidgetRow(rows.head), -1);
    rows.Select(".x.x");
    EXPECT_EQ(FirstSelectedWidgetRow(rows.head), 1);
    EXPECT_EQ(WidgetRowAt(rows.head, 1)->selectionMark, -1);
    EXPECT_EQ(WidgetRowAt(rows.head, 4), nullptr);

    RowList copy;
    ASSERT_TRUE(CopyWidgetRows(rows.head, copy.head));
    EXPECT_EQ(copy.Selection(), ".x.x");
    EXPECT_STREQ(WidgetRowAt(copy.head, 2)->cells[0].text, L"c");

    EXPECT_EQ(DeleteSelectedWidgetRows(rows.head), 2u);
    EXPECT_EQ(rows.UserDataOrder(), "02");
    EXPECT_FALSE(DeleteWidgetRowAt(rows.head, 2));
    EXPECT_TRUE(DeleteWidgetRowAt(rows.head, 0));
    EXPECT_EQ(rows.UserDataOrder(), "2");
    DeleteWidgetRows(rows.head);
    EXPECT_EQ(CountWidgetRows(rows.head), 0u);

    // Texts are cut to 259 characters.
    const std::wstring longText(400, L'w');
    const wchar_t* texts[] = {longText.c_str()};
    ASSERT_TRUE(AppendWidgetRow(rows.head, texts, 1, 0));
    EXPECT_EQ(std::wstring(rows.head->cells[0].text).size(), 259u);
}
