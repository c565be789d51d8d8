#include "ui/widgets/LListWidget.h"
#include "ui/widgets/LPanelWidget.h"
#include "ui/widgets/LSeparatorWidget.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <string>

using widgettest::RecordingContainer;

namespace {

const bool kGdiplusTableWidget = RegisterGdiplusSession();

// Holds Ctrl or Shift in the thread's keyboard state while it lives.
class HeldKeyTableWidget {
public:
    explicit HeldKeyTableWidget(int key) : m_key(key)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[m_key] = 0x80;
        SetKeyboardState(keys);
    }
    ~HeldKeyTableWidget()
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[m_key] = 0;
        SetKeyboardState(keys);
    }

private:
    int m_key;
};

// A 300 x 200 table at the top's origin. The top converts a character height to 13 pixels: the header
// is 0.7 + 1 character heights (22.1 pixels) and a row 1 + 2 x 0.3 (20.8 pixels).
class TableWidgetTest : public testing::Test {
protected:
    RecordingContainer top{nullptr, 0, LRectF{0, 0, 400, 300}};
    LPanelWidget* table = nullptr;

    void SetUp() override
    {
        table = CreatePanelWidget(&top, LRectF{0, 0, 300, 200});
        ASSERT_NE(table, nullptr);
        const wchar_t* titles[] = {L"Name", L"Kind", nullptr};
        SendRequest(table, kReqSetColumnTitles, reinterpret_cast<uintptr_t>(titles));
    }
    void TearDown() override { top.DeleteAllChildren(); }

    void Add(const wchar_t* name, const wchar_t* kind)
    {
        const wchar_t* texts[] = {name, kind, nullptr};
        ASSERT_EQ(SendRequest(table, kReqAppendRow, reinterpret_cast<uintptr_t>(texts)), kWidgetHandled);
    }
    std::wstring Cell(int row, int column)
    {
        WidgetCellQuery query{row, column, {}};
        SendRequest(table, kReqCellText, reinterpret_cast<uintptr_t>(&query));
        return query.text;
    }
    std::wstring Names()
    {
        std::wstring names;
        for (const WidgetRow* row = table->Rows(); row; row = row->next)
            names += row->cells[0].text + std::wstring(L" ");
        return names;
    }
    std::string Selection()
    {
        std::string marks;
        for (const WidgetRow* row = table->Rows(); row; row = row->next)
            marks += row->selected ? 'x' : '.';
        return marks;
    }
    void Click(int x, int y)
    {
        top.HandleEvent(MakePointEvent(kEvPointerMove, x, y));
        top.HandleEvent(MakePointEvent(kEvLeftDown, x, y));
        top.HandleEvent(MakePointEvent(kEvLeftUp, x, y));
    }
    static int RowY(int row) { return 22 + row * 21 + 10; }
    LListWidget* List() { return static_cast<LListWidget*>(FindWidget(table->ListHandle())); }
    LScrollWidget* Scroll() { return static_cast<LScrollWidget*>(table->FindChild(kPanelScrollChildId)); }
};

int32_t ReadInt(LWidget* widget, uint32_t code)
{
    int32_t value = -99;
    SendRequest(widget, code, reinterpret_cast<uintptr_t>(&value));
    return value;
}

} // namespace

TEST_F(TableWidgetTest, RowsAreAppendedReadAndChanged)
{
    EXPECT_TRUE(ReadBool(table, kReqTableEmpty));
    EXPECT_EQ(ReadInt(table, kReqColumnCount), 2);
    EXPECT_EQ(List()->ColumnCount(), 2);
    // A row whose texts do not match the columns is refused.
    const wchar_t* shortRow[] = {L"only one", nullptr};
    EXPECT_EQ(SendRequest(table, kReqAppendRow, reinterpret_cast<uintptr_t>(shortRow)), kWidgetNotHandled);
    EXPECT_EQ(ReadInt(table, kReqRowCount), 0);

    Add(L"Blur", L"Effect");
    const wchar_t* texts[] = {L"Crop", L"Tool", nullptr};
    WidgetRowAppend append{4242, texts};
    EXPECT_EQ(SendRequest(table, kReqAppendRowWithData, reinterpret_cast<uintptr_t>(&append)), kWidgetHandled);
    EXPECT_EQ(ReadInt(table, kReqRowCount), 2);
    EXPECT_EQ(Cell(1, 0), L"Crop");
    intptr_t data = 0;
    WidgetRowDataQuery query{1, &data};
    SendRequest(table, kReqRowUserData, &query, sizeof(query));
    EXPECT_EQ(data, 4242);
    WidgetRowDataWrite write{0, 7};
    SendRequest(table, kReqSetRowUserData, &write, sizeof(write));
    query.row = 0;
    SendRequest(table, kReqRowUserData, &query, sizeof(query));
    EXPECT_EQ(data, 7);

    WidgetCellWrite cell{0, 1, L"Filter"};
    SendRequest(table, kReqSetCellText, &cell, sizeof(cell));
    EXPECT_EQ(Cell(0, 1), L"Filter");
    WidgetCellWrite beyond{0, 5, L"nowhere"};
    SendRequest(table, kReqSetCellText, &beyond, sizeof(beyond));
    WidgetCellWrite noRow{9, 0, L"nowhere"};
    SendRequest(table, kReqSetCellText, &noRow, sizeof(noRow));
    EXPECT_EQ(Names(), L"Blur Crop ");

    WidgetRow* copy = nullptr;
    SendRequest(table, kReqCopyRows, &copy, sizeof(copy));
    EXPECT_EQ(CountWidgetRows(copy), 2u);
    DeleteWidgetRows(copy);

    SendRequest(table, kReqDeleteRow, uintptr_t{0});
    EXPECT_EQ(Names(), L"Crop ");
    SendRequest(table, kReqDeleteRow, uintptr_t{5});
    EXPECT_EQ(ReadInt(table, kReqRowCount), 1);
}

TEST_F(TableWidgetTest, HeaderClicksSortAndToggleTheDirection)
{
    Add(L"beta", L"2");
    Add(L"Alpha", L"3");
    Add(L"gamma", L"1");
    Add(L"alpha", L"2");
    Click(40, 10);
    EXPECT_EQ(table->SortColumn(), 0);
    EXPECT_TRUE(table->IsAscending());
    EXPECT_EQ(Names(), L"Alpha alpha beta gamma ");
    Click(40, 10);
    EXPECT_FALSE(table->IsAscending());
    EXPECT_EQ(Names(), L"gamma beta Alpha alpha ");
    Click(200, 10);
    EXPECT_EQ(table->SortColumn(), 1);
    EXPECT_TRUE(table->IsAscending());
    EXPECT_EQ(Names(), L"gamma beta alpha Alpha ");

    // A press on one column released on another sorts nothing.
    top.HandleEvent(MakePointEvent(kEvLeftDown, 40, 10));
    top.HandleEvent(MakePointEvent(kEvLeftUp, 200, 10));
    EXPECT_EQ(table->SortColumn(), 1);
    EXPECT_EQ(Names(), L"gamma beta alpha Alpha ");
}

TEST_F(TableWidgetTest, ListClicksSelectRowsAndNotifyThroughTheTable)
{
    for (const wchar_t* name : {L"a", L"b", L"c", L"d", L"e"})
        Add(name, L"x");
    ASSERT_NE(List(), nullptr);
    EXPECT_FLOAT_EQ(List()->RowHeight(), 13.0f + 2.0f * 13.0f * 0.3f);

    // Shift with nothing selected: from the first row.
    {
        HeldKeyTableWidget shift(VK_SHIFT);
        Click(50, RowY(2));
    }
    EXPECT_EQ(Selection(), "xxx..");
    Click(50, RowY(3));
    EXPECT_EQ(Selection(), "...x.");
    EXPECT_EQ(ReadInt(table, kReqFirstSelectedRow), 3);
    {
        HeldKeyTableWidget ctrl(VK_CONTROL);
        Click(50, RowY(1));
        Click(50, RowY(3));
    }
    EXPECT_EQ(Selection(), ".x...");
    ASSERT_FALSE(top.notifications.empty());
    EXPECT_EQ(top.notifications.back(), std::make_pair(kTitledContainerId, 0));

    // A release on another row changes no selection but still notifies.
    const size_t before = top.notifications.size();
    top.HandleEvent(MakePointEvent(kEvLeftDown, 50, RowY(0)));
    top.HandleEvent(MakePointEvent(kEvPointerMove, 50, RowY(4)));
    top.HandleEvent(MakePointEvent(kEvLeftUp, 50, RowY(4)));
    EXPECT_EQ(Selection(), ".x...");
    EXPECT_EQ(top.notifications.size(), before + 1);

    WidgetRowSelection selected{1, 0};
    SendRequest(table, kReqRowSelected, reinterpret_cast<uintptr_t>(&selected));
    EXPECT_EQ(selected.selected, 1);
    WidgetRowSelection set{4, 1};
    SendRequest(table, kReqSetRowSelected, reinterpret_cast<uintptr_t>(&set));
    SendRequest(table, kReqDeleteSelectedRows);
    EXPECT_EQ(Names(), L"a c d ");
}

TEST_F(TableWidgetTest, DeletingAllRowsEmptiesTheScrollRange)
{
    for (int i = 0; i < 20; ++i)
        Add(L"row", L"x");
    float height = 0;
    SendRequest(List(), kReqContentHeight, reinterpret_cast<uintptr_t>(&height));
    EXPECT_FLOAT_EQ(height, 20 * List()->RowHeight());
    EXPECT_TRUE(Scroll()->IsVerticalBarShown());

    SendRequest(table, kReqDeleteAllRows);
    EXPECT_TRUE(ReadBool(table, kReqTableEmpty));
    SendRequest(List(), kReqContentHeight, reinterpret_cast<uintptr_t>(&height));
    EXPECT_FLOAT_EQ(height, 0.0f);
    EXPECT_FALSE(Scroll()->IsVerticalBarShown());
    EXPECT_EQ(Scroll()->OffsetY(), 0);
}

TEST_F(TableWidgetTest, DrawsHeaderRowsAndFrame)
{
    Add(L"first", L"x");
    Add(L"second", L"y");
    Click(50, RowY(1));
    DibCanvas canvas(400, 300, 0);
    LGraphics graphics;
    canvas.Attach(graphics);
    table->Draw(graphics);
    EXPECT_EQ(canvas.Pixel(0, 100), 0x202020u);       // the frame
    EXPECT_EQ(canvas.Pixel(150, 100), 0x646464u);     // the column separator
    EXPECT_EQ(canvas.Pixel(280, RowY(1)), 0x7D7D7Du); // the selected row
    EXPECT_EQ(canvas.Pixel(280, 150), 0x303030u);     // below the rows

    LSeparatorWidget* separator = CreateSeparatorWidget(&top);
    EXPECT_EQ(separator->Id(), 2006);
    WriteRect(separator, LRectF{0, 250, 100, 260});
    separator->SetInsets(10, 20);
    separator->Draw(graphics);
    EXPECT_EQ(canvas.Pixel(50, 255), 0x808080u);
    EXPECT_EQ(canvas.Pixel(5, 255), 0u);
    EXPECT_EQ(canvas.Pixel(90, 255), 0u);
}
