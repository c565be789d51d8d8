#include "testsupport/DialogFixture.h"
#include "ui/dialogs/LNumberEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CountingListener : public LNumberEditListener {
public:
    void Commit(LNumberEdit*) override { ++commits; }
    void Changed(LNumberEdit*) override { ++changes; }
    int commits = 0;
    int changes = 0;
};

std::wstring Formatted(const LNumberEdit& edit, double value)
{
    wchar_t text[64];
    edit.Format(value, text, 64);
    return text;
}

std::wstring EditText(HWND edit)
{
    wchar_t text[64] = {};
    GetWindowTextW(edit, text, 64);
    return text;
}

struct NumberFixture {
    NumberFixture()
    {
        number.listener = &listener;
        attached = number.Attach(uitest::kSpin, &demo.object);
        edit = demo.object.Item(uitest::kSpinEdit);
    }
    uitest::Demo<> demo;
    CountingListener listener;
    LNumberEdit number;
    bool attached = false;
    HWND edit = nullptr;
};

} // namespace

TEST(NumberEdit, FormatsWithFixedDecimals)
{
    LNumberEdit edit;
    EXPECT_EQ(L"0.000", Formatted(edit, 0.0));
    EXPECT_EQ(L"-0.000", Formatted(edit, -0.0001));
    EXPECT_EQ(L"0.000", Formatted(edit, 1e-17));
    EXPECT_EQ(L"12.500", Formatted(edit, 12.5));
    edit.decimals = 0;
    EXPECT_EQ(L"0", Formatted(edit, 0.0));
    EXPECT_EQ(L"7", Formatted(edit, 7.0));
    edit.decimals = 2;
    wcscpy(edit.decimalPoint, L",");
    EXPECT_EQ(L"-1,25", Formatted(edit, -1.25));
    wchar_t tiny[3];
    edit.Format(-1.25, tiny, 3);
    EXPECT_EQ(L"", std::wstring(tiny));
}

TEST(NumberEdit, ParsesOnlyDecimalNumbers)
{
    LNumberEdit edit;
    struct Case {
        const wchar_t* text;
        bool valid;
        double value;
    } cases[] = {
            {L"12.5", true, 12.5}, {L"-3", true, -3.0},     {L".5", true, 0.5}, {L"1.2.3", false, 0},
            {L"abc", false, 0},    {L"", false, 0},         {L"-", false, 0},   {L"4e2", false, 0},
            {L"007", true, 7.0},   {L"-0.25", true, -0.25}, {L" 1", false, 0},
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(c.valid, edit.Parse(c.text, value)) << std::wstring(c.text).size();
        if (c.valid) {
            EXPECT_DOUBLE_EQ(c.value, value);
        }
    }
}

TEST(NumberEdit, UnattachedAnswersTheMinimum)
{
    LNumberEdit edit;
    EXPECT_FALSE(edit.IsAttached());
    EXPECT_DOUBLE_EQ(0.002, edit.GetValue());
    EXPECT_DOUBLE_EQ(0.002, edit.GetRawValue());
    edit.Step(1);
    edit.SetValue(3.0);
    EXPECT_FALSE(edit.HasValidNumber());
}

TEST(NumberEdit, ValuesAreKeptWithinTheBounds)
{
    NumberFixture f;
    ASSERT_TRUE(f.attached);
    EXPECT_FALSE(GetWindowLongW(f.edit, GWL_STYLE) & ES_NUMBER);
    SetWindowTextW(f.edit, L"5000");
    EXPECT_DOUBLE_EQ(3600.0, f.number.GetValue());
    EXPECT_DOUBLE_EQ(5000.0, f.number.GetRawValue());
    SetWindowTextW(f.edit, L"0.001");
    EXPECT_DOUBLE_EQ(0.002, f.number.GetValue());
    f.number.SetValue(2.5);
    EXPECT_EQ(L"2.500", EditText(f.edit));
    EXPECT_TRUE(f.number.HasValidNumber());
    EXPECT_DOUBLE_EQ(2.5, f.number.GetValue());
}

TEST(NumberEdit, StepsNotifyOnlyWhenTheTextChanges)
{
    NumberFixture f;
    ASSERT_TRUE(f.attached);
    f.number.SetValue(1.0);
    f.number.Step(-1);
    EXPECT_EQ(L"1.100", EditText(f.edit));
    EXPECT_EQ(1, f.listener.changes);

    // Stepping down from the minimum keeps it and tells nobody.
    f.number.SetValue(0.002);
    f.number.Step(1);
    EXPECT_EQ(L"0.002", EditText(f.edit));
    EXPECT_EQ(1, f.listener.changes);

    // An empty text stays empty on re-validation and takes one step otherwise.
    SetWindowTextW(f.edit, L"");
    f.number.Step(0);
    EXPECT_EQ(L"", EditText(f.edit));
    f.number.Step(-2);
    EXPECT_EQ(L"0.200", EditText(f.edit));
    EXPECT_EQ(2, f.listener.changes);

    SetWindowTextW(f.edit, L"1.26");
    f.number.SetNoDecimals();
    EXPECT_EQ(L"1.26", EditText(f.edit)); // unchanged value: the text stays
}

TEST(NumberEdit, UpDownNotificationStepsAndKeepsThePosition)
{
    NumberFixture f;
    ASSERT_TRUE(f.attached);
    f.number.SetValue(1.0);
    NMUPDOWN change = {};
    change.hdr.hwndFrom = f.demo.object.Item(uitest::kSpin);
    change.hdr.idFrom = uitest::kSpin;
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = 1;
    const LRESULT result = SendMessageW(f.demo.handle, WM_NOTIFY, uitest::kSpin, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(1, result);
    EXPECT_EQ(1, GetWindowLongPtrW(f.demo.handle, DWLP_MSGRESULT));
    EXPECT_EQ(L"0.900", EditText(f.edit));
}

TEST(NumberEdit, ReturnAndLeavingCommit)
{
    NumberFixture f;
    ASSERT_TRUE(f.attached);
    SendMessageW(f.edit, WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(1, f.listener.commits);
    MSG key = {f.edit, WM_KEYDOWN, VK_RETURN, 0};
    SendMessageW(f.edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(2, f.listener.commits);
    SendMessageW(f.demo.handle, WM_COMMAND, MAKEWPARAM(uitest::kSpinEdit, EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(f.edit));
    EXPECT_EQ(3, f.listener.commits);
    SendMessageW(f.edit, WM_KEYUP, 'A', 0);
    EXPECT_EQ(3, f.listener.commits);
}

TEST(NumberEdit, EnableShowAndDetachOnDestruction)
{
    uitest::Demo<> demo;
    HWND edit = demo.object.Item(uitest::kSpinEdit);
    {
        LNumberEdit number;
        ASSERT_TRUE(number.Attach(uitest::kSpin, &demo.object));
        number.Enable(false);
        EXPECT_FALSE(IsWindowEnabled(edit));
        EXPECT_FALSE(IsWindowEnabled(demo.object.Item(uitest::kSpin)));
        number.SetItemState(true);
        EXPECT_TRUE(IsWindowEnabled(edit));
        number.Show(false);
        EXPECT_FALSE(GetWindowLongW(edit, GWL_STYLE) & WS_VISIBLE);
        EXPECT_NE(nullptr, GetPropW(edit, L"ControlPointer"));
    }
    // The object is gone: its handlers and subclass went with it.
    EXPECT_EQ(nullptr, GetPropW(edit, L"ControlPointer"));
    NMUPDOWN change = {};
    change.hdr.idFrom = uitest::kSpin;
    change.hdr.code = UDN_DELTAPOS;
    SendMessageW(demo.handle, WM_NOTIFY, uitest::kSpin, reinterpret_cast<LPARAM>(&change));
    SendMessageW(edit, WM_KEYUP, VK_RETURN, 0);
}
