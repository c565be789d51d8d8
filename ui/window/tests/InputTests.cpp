// Keyboard and input-method routing, mouse handlers, monitor geometry and DIB painting.
#include "testsupport/DialogFixture.h"
#include "foundation/system/WindowsVersion.h"
#include "ui/window/EditSelectAll.h"
#include "ui/window/LKeyboardInput.h"
#include "ui/window/LMouseHandler.h"
#include "ui/window/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <imm.h>

#include <string>
#include <vector>

using namespace uitest;

namespace {

std::wstring NameInput(uint32_t code)
{
    wchar_t buffer[260];
    return ShortcutKeyName(code, buffer);
}

// An input method with a scripted composition.
class FakeIme : public LImeApi {
public:
    UINT m_heldKey = 0;
    std::wstring m_composition, m_result;
    std::vector<uint8_t> m_attributes;
    std::vector<uint32_t> m_clauses;
    LONG m_cursor = 0;
    bool m_context = true;
    int m_candidatesClosed = 0;
    std::vector<UINT> m_sentKeys;
    std::vector<int> m_downKeys;
    POINT m_candidate = {};

    UINT GetVirtualKey(HWND) override { return m_heldKey; }
    LONG GetCompositionString(HWND, DWORD part, void* buffer, DWORD bytes) override
    {
        if (!m_context)
            return IMM_ERROR_GENERAL;
        const void* data = nullptr;
        DWORD size = 0;
        switch (part) {
        case GCS_RESULTSTR:
            data = m_result.data();
            size = static_cast<DWORD>(m_result.size() * 2);
            break;
        case GCS_COMPSTR:
            data = m_composition.data();
            size = static_cast<DWORD>(m_composition.size() * 2);
            break;
        case GCS_COMPATTR:
            data = m_attributes.data();
            size = static_cast<DWORD>(m_attributes.size());
            break;
        case GCS_COMPCLAUSE:
            data = m_clauses.data();
            size = static_cast<DWORD>(m_clauses.size() * 4);
            break;
        case GCS_CURSORPOS:
            return m_cursor;
        default:
            return IMM_ERROR_GENERAL;
        }
        if (buffer && bytes)
            memcpy(buffer, data, bytes < size ? bytes : size);
        return static_cast<LONG>(size);
    }
    void CloseCandidateWindow(HWND) override { ++m_candidatesClosed; }
    void SetCandidatePosition(HWND, POINT point) override { m_candidate = point; }
    void SendKeyPress(UINT key) override { m_sentKeys.push_back(key); }
    bool IsKeyDown(int key) override
    {
        for (int down : m_downKeys)
            if (down == key)
                return true;
        return false;
    }
};

struct ImeEvent {
    int32_t kind;
    std::wstring text;
    int32_t length, targetStart, targetEnd;
    bool final;
    std::vector<uint32_t> clauses;
};

class RecordingInput : public LKeyboardInput {
public:
    std::vector<std::string> m_calls;
    std::vector<uint32_t> m_codes;
    std::vector<ImeEvent> m_events;
    bool m_ime = true;
    bool m_answer = true;

    bool OnChar(wchar_t c) override { return Note("char", c); }
    bool OnKeyDown(uint32_t code) override { return Note("down", code); }
    bool OnKeyRepeat(uint32_t code) override { return Note("repeat", code); }
    bool OnKeyUp(UINT key) override { return Note("up", key); }
    bool WantsIme() override { return m_ime; }
    void OnImeEvent(const LImeRecord& r) override
    {
        m_events.push_back({r.kind, r.text, r.length, r.targetStart, r.targetEnd, r.final != 0,
                            std::vector<uint32_t>(r.clauses, r.clauses + r.clauseCount)});
    }

private:
    bool Note(const char* what, uint32_t code)
    {
        m_calls.push_back(what);
        m_codes.push_back(code);
        return m_answer;
    }
};

struct ImeFixture : ::testing::Test {
    FakeIme ime;
    RecordingInput input;
    HWND window = reinterpret_cast<HWND>(1);
    void SetUp() override { SetImeApiForTesting(&ime); }
    void TearDown() override { SetImeApiForTesting(nullptr); }
    bool Route(UINT message, WPARAM wparam, LPARAM lparam = 0)
    {
        return input.RouteKeyMessage(window, message, wparam, lparam);
    }
};

} // namespace

TEST(ShortcutKeyName, NamesAreTheProgramsOwnWhateverTheLayout)
{
    // Keypad keys are named as such, never by the host's key names ("KP_Add"); navigation keys are not
    // taken for their keypad twins.
    const struct {
        uint32_t code;
        const wchar_t* text;
    } cases[] = {
            {kShortcutCtrl | VK_ADD, L"Ctrl+Num +"},
            {kShortcutCtrl | VK_SUBTRACT, L"Ctrl+Num -"},
            {VK_MULTIPLY, L"Num *"},
            {VK_DIVIDE, L"Num /"},
            {VK_NUMPAD0, L"Num 0"},
            {VK_NUMPAD9, L"Num 9"},
            {kShortcutCtrl | kShortcutShift | VK_LEFT, L"Ctrl+Shift+Left"},
            {VK_PRIOR, L"Page Up"},
            {VK_NEXT, L"Page Down"},
            {VK_HOME, L"Home"},
            {VK_END, L"End"},
            {VK_INSERT, L"Insert"},
            {VK_DELETE, L"Delete"},
            {VK_ESCAPE, L"Esc"},
            {VK_F1, L"F1"},
            {kShortcutAlt | VK_F4, L"Alt+F4"},
            {VK_F24, L"F24"},
            {kShortcutCtrl | 'S', L"Ctrl+S"},
            {kShortcutCtrl | '0', L"Ctrl+0"},
            {kShortcutCtrl | VK_OEM_PLUS, L"Ctrl+="},
            {kShortcutCtrl | VK_OEM_MINUS, L"Ctrl+-"},
            {kShortcutCtrl | VK_OEM_6, L"Ctrl+]"},
            {VK_PAUSE, L"Pause"},
            {kShortcutCtrl | VK_CONTROL, L"Ctrl"},
            {kShortcutShift | VK_LSHIFT, L"Shift"},
            {kShortcutAlt | VK_MENU, L"Alt"},
            {0xE5, L"Key 0xE5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameInput(c.code), c.text) << std::hex << c.code;
}

namespace {

// Sets the thread's Ctrl and Alt key state as a held key would.
void HoldModifiers(bool ctrl, bool alt)
{
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_MENU] = alt ? 0x80 : 0;
    SetKeyboardState(state);
}

DWORD SelectionOf(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return MAKELONG(start, end);
}

} // namespace

TEST(EditSelectAll, CtrlAInAnEditBoxSelectsItsWholeText)
{
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExW(0, L"EDIT", L"1200", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 200, 20, owner,
                                nullptr, nullptr, nullptr);
    HWND label = CreateWindowExW(0, L"STATIC", L"x", WS_CHILD, 0, 30, 200, 20, owner, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    struct Case {
        HWND window;
        UINT message;
        WPARAM key;
        bool ctrl, alt, taken;
    } cases[] = {
            {edit, WM_KEYDOWN, 'A', true, false, true}, {edit, WM_KEYDOWN, 'A', false, false, false},
            {edit, WM_KEYDOWN, 'A', true, true, false}, {edit, WM_KEYDOWN, 'B', true, false, false},
            {edit, WM_KEYUP, 'A', true, false, false},  {label, WM_KEYDOWN, 'A', true, false, false},
    };
    for (const Case& c : cases) {
        SendMessageW(edit, EM_SETSEL, 1, 1);
        HoldModifiers(c.ctrl, c.alt);
        MSG message = {c.window, c.message, c.key, 0x001E0001, 0, {}};
        EXPECT_EQ(c.taken, SelectAllInEditBox(message)) << c.key << " " << c.ctrl << c.alt;
        EXPECT_EQ(c.taken ? UINT(WM_NULL) : c.message, message.message);
        EXPECT_EQ(c.taken ? MAKELONG(0, 4) : MAKELONG(1, 1), SelectionOf(edit));
    }

    // Through the hook, a key taken from the queue by any message loop selects the text.
    ASSERT_TRUE(InstallEditSelectAllHook());
    SendMessageW(edit, EM_SETSEL, 1, 1);
    HoldModifiers(true, false);
    PostMessageW(edit, WM_KEYDOWN, 'A', 0x001E0001);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    EXPECT_EQ(MAKELONG(0, 4), SelectionOf(edit));
    RemoveEditSelectAllHook();
    HoldModifiers(false, false);
    DestroyWindow(owner);
}

TEST_F(ImeFixture, KeysBecomeCallsWithModifiersAndRepeatState)
{
    ime.m_downKeys = {VK_CONTROL, VK_SHIFT};
    EXPECT_TRUE(Route(WM_KEYDOWN, 'K', 3));
    EXPECT_EQ(input.RepeatCount(), 3);
    EXPECT_TRUE(Route(WM_KEYDOWN, 'K', 1 | (1 << 30)));
    ime.m_downKeys = {VK_MENU};
    EXPECT_TRUE(Route(WM_SYSKEYDOWN, VK_F4, 1));
    EXPECT_TRUE(Route(WM_KEYUP, 'K', 0xC0000001));
    EXPECT_EQ(input.RepeatCount(), 1);
    EXPECT_TRUE(Route(WM_CHAR, L'k'));
    EXPECT_FALSE(Route(WM_MOUSEMOVE, 0));
    EXPECT_EQ(input.m_calls, (std::vector<std::string>{"down", "repeat", "down", "up", "char"}));
    const uint32_t ctrlShiftK = kShortcutCtrl | kShortcutShift | 'K';
    EXPECT_EQ(input.m_codes, (std::vector<uint32_t>{ctrlShiftK, ctrlShiftK, kShortcutAlt | VK_F4, 'K', L'k'}));

    input.m_answer = false;
    EXPECT_FALSE(Route(WM_KEYDOWN, 'K', 1));
}

TEST_F(ImeFixture, CompositionMessagesBecomeImeRecords)
{
    EXPECT_TRUE(Route(WM_IME_STARTCOMPOSITION, 0));
    ime.m_composition = L"abcdef";
    ime.m_attributes = {ATTR_INPUT,     ATTR_CONVERTED,          ATTR_TARGET_CONVERTED, ATTR_TARGET_CONVERTED,
                        ATTR_CONVERTED, ATTR_TARGET_NOTCONVERTED};
    ime.m_cursor = 4;
    EXPECT_TRUE(Route(WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS));
    ime.m_clauses = {0, 2, 4, 6};
    EXPECT_TRUE(Route(WM_IME_COMPOSITION, 0, GCS_COMPCLAUSE));
    ime.m_attributes = {ATTR_INPUT, ATTR_INPUT};
    ime.m_composition = L"ab";
    EXPECT_TRUE(Route(WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_COMPATTR));
    ime.m_result = L"xyz";
    EXPECT_TRUE(Route(WM_IME_COMPOSITION, 0, GCS_RESULTSTR | GCS_COMPSTR));
    EXPECT_TRUE(Route(WM_IME_ENDCOMPOSITION, 0));
    EXPECT_EQ(ime.m_candidatesClosed, 1);

    ASSERT_EQ(input.m_events.size(), 7u);
    EXPECT_EQ(input.m_events[0].kind, kImeCompositionStarted);
    const ImeEvent& text = input.m_events[1];
    EXPECT_EQ(text.kind, kImeCompositionText);
    EXPECT_EQ(text.text, L"abcdef");
    EXPECT_EQ(text.length, 4); // the cursor
    EXPECT_EQ(text.targetStart, 2);
    EXPECT_EQ(text.targetEnd, 4);
    EXPECT_EQ(input.m_events[2].kind, kImeCursor);
    EXPECT_EQ(input.m_events[2].length, 4);
    EXPECT_EQ(input.m_events[3].kind, kImeClauses);
    EXPECT_EQ(input.m_events[3].clauses, ime.m_clauses);
    EXPECT_EQ(input.m_events[4].targetStart, 2); // no target clause: the text's length
    EXPECT_EQ(input.m_events[4].targetEnd, 2);
    const ImeEvent& result = input.m_events[5];
    EXPECT_EQ(result.kind, kImeResultText);
    EXPECT_EQ(result.text, L"xyz");
    EXPECT_EQ(result.length, 3);
    EXPECT_TRUE(result.final);
    EXPECT_EQ(input.m_events[6].kind, kImeResultText);
    EXPECT_EQ(input.m_events[6].text, L"");
    EXPECT_FALSE(input.m_events[6].final);
}

TEST_F(ImeFixture, LongResultIsCutAndMissingContextSendsNothing)
{
    ime.m_result.assign(400, L'q');
    EXPECT_TRUE(Route(WM_IME_COMPOSITION, 0, GCS_RESULTSTR));
    ASSERT_EQ(input.m_events.size(), 1u);
    EXPECT_EQ(input.m_events[0].text.size(), 259u);

    ime.m_context = false;
    EXPECT_TRUE(Route(WM_IME_COMPOSITION, 0, GCS_RESULTSTR));
    EXPECT_TRUE(Route(WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS | GCS_COMPCLAUSE));
    EXPECT_EQ(input.m_events.size(), 1u);

    input.m_ime = false;
    for (UINT message : {WM_IME_STARTCOMPOSITION, WM_IME_ENDCOMPOSITION, WM_IME_COMPOSITION})
        EXPECT_FALSE(Route(message, 0, GCS_RESULTSTR));
    EXPECT_EQ(input.m_events.size(), 1u);
}

TEST_F(ImeFixture, CandidateKeysOfTheInputMethod)
{
    ime.m_composition = L"ka";
    ime.m_clauses = {0, 2};
    // The space held by the input method goes straight to the object.
    ime.m_heldKey = VK_SPACE;
    EXPECT_TRUE(Route(WM_KEYDOWN, VK_PROCESSKEY, 1));
    input.m_answer = false;
    EXPECT_FALSE(Route(WM_KEYDOWN, VK_PROCESSKEY, 1)); // the object's answer, and only one call
    input.m_answer = true;
    EXPECT_EQ(input.m_codes, (std::vector<uint32_t>{VK_SPACE, VK_SPACE}));
    // Its release opens the candidate list: the flag is set, nothing is sent again.
    ime.m_heldKey = VK_PROCESSKEY;
    Route(WM_KEYUP, VK_SPACE);
    EXPECT_TRUE(input.ImeKeyFlag());
    EXPECT_TRUE(input.m_events.empty());
    // Moving in the list sends the composition and its clauses again.
    Route(WM_KEYUP, VK_DOWN);
    ASSERT_EQ(input.m_events.size(), 2u);
    EXPECT_EQ(input.m_events[0].kind, kImeCompositionText);
    EXPECT_EQ(input.m_events[1].kind, kImeClauses);
    // A letter while choosing is typed for real and the message consumed.
    input.m_calls.clear();
    ime.m_heldKey = 'B';
    EXPECT_TRUE(Route(WM_KEYDOWN, VK_PROCESSKEY, 1));
    EXPECT_EQ(ime.m_sentKeys, std::vector<UINT>{'B'});
    EXPECT_FALSE(input.ImeKeyFlag());
    EXPECT_TRUE(input.m_calls.empty());
    // Without the flag the letter is an ordinary key-down of the held key code.
    Route(WM_KEYDOWN, VK_PROCESSKEY, 1);
    EXPECT_EQ(ime.m_sentKeys.size(), 1u);
    EXPECT_EQ(input.m_calls, std::vector<std::string>{"down"});

    SetImeCandidatePosition({5, 7}, window);
    EXPECT_EQ(ime.m_candidate.x, 5);
    EXPECT_EQ(ime.m_candidate.y, 7);
}

namespace {

class RecordingMouse : public LMouseHandler {
public:
    std::vector<std::string> m_calls;
    std::vector<POINT> m_points;
    int m_delta = 0;
    bool m_answer = true;

    bool OnLButtonDown(int x, int y) override { return Note("ldown", x, y); }
    bool OnLButtonUp(int x, int y) override { return Note("lup", x, y); }
    bool OnLButtonDblClk(int x, int y) override { return Note("ldbl", x, y); }
    bool OnMouseMove(int x, int y) override { return Note("move", x, y); }
    bool OnMouseEnter() override { return Note("enter", 0, 0); }
    bool OnMouseLeave() override { return Note("leave", 0, 0); }
    bool OnRButtonDown(int x, int y) override { return Note("rdown", x, y); }
    bool OnRButtonUp(int x, int y) override { return Note("rup", x, y); }
    bool OnMouseWheel(int x, int y, int d) override
    {
        m_delta = d;
        return Note("wheel", x, y);
    }
    bool OnMouseHWheel(int x, int y, int d) override
    {
        m_delta = d;
        return Note("hwheel", x, y);
    }

private:
    bool Note(const char* what, int x, int y)
    {
        m_calls.push_back(what);
        m_points.push_back({x, y});
        return m_answer;
    }
};

int g_otherCalls = 0;

INT_PTR OtherMouseRecord(LWindow*, const LMessageParams*, LHandlerData*)
{
    ++g_otherCalls;
    return 0;
}

} // namespace

TEST(MouseHandler, AttachedHandlerReceivesTheWindowsMouseMessages)
{
    Demo<> demo;
    LWindow& window = demo.object;
    RecordingMouse mouse;
    ASSERT_TRUE(mouse.Attach(&window));
    EXPECT_EQ(window.MouseHandler(), &mouse);
    LMessageMap& map = window.Messages();

    EXPECT_EQ(map.Dispatch(&window, WM_LBUTTONDOWN, 0, MAKELPARAM(-3, 4)), 1);
    EXPECT_EQ(map.Dispatch(&window, WM_MOUSELEAVE, 0, 0), 0); // not tracking yet: nothing called
    map.Dispatch(&window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
    map.Dispatch(&window, WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
    EXPECT_TRUE(mouse.IsTracking());
    map.Dispatch(&window, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(mouse.IsTracking());
    map.Dispatch(&window, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    POINT origin = {0, 0};
    ClientToScreen(demo.handle, &origin);
    map.Dispatch(&window, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), MAKELPARAM(origin.x + 10, origin.y + 20));
    EXPECT_EQ(mouse.m_delta, -120);
    EXPECT_EQ(mouse.m_points.back().x, 10);
    EXPECT_EQ(mouse.m_points.back().y, 20);
    mouse.m_answer = false;
    EXPECT_EQ(map.Dispatch(&window, WM_RBUTTONUP, 0, 0), 0);
    EXPECT_EQ(mouse.m_calls,
              (std::vector<std::string>{"ldown", "enter", "move", "move", "leave", "enter", "move", "wheel", "rup"}));
    EXPECT_EQ(mouse.m_points[0].x, -3);
    EXPECT_EQ(mouse.m_points[0].y, 4);

    // From a message loop: the same mapping; other messages are not the handler's.
    EXPECT_FALSE(mouse.RouteMouseMessage(WM_KEYDOWN, 0, 0, 0));
    mouse.RouteMouseMessage(WM_LBUTTONDBLCLK, 0, 7, 8);
    EXPECT_EQ(mouse.m_calls.back(), "ldbl");
}

TEST(MouseHandler, DetachLeavesOtherRecordsOfTheSameMessages)
{
    Demo<> demo;
    LWindow& window = demo.object;
    RecordingMouse mouse, second;
    LMessageMap& map = window.Messages();
    map.AddSimple(WM_LBUTTONDOWN, OtherMouseRecord);
    ASSERT_TRUE(mouse.Attach(&window));
    ASSERT_TRUE(second.Attach(&window));
    map.AddSimple(WM_MOUSEMOVE, OtherMouseRecord);
    mouse.Detach();
    EXPECT_EQ(mouse.Window(), nullptr);
    EXPECT_EQ(window.MouseHandler(), &second);

    g_otherCalls = 0;
    second.m_answer = false;
    map.Dispatch(&window, WM_LBUTTONDOWN, 0, 0);
    map.Dispatch(&window, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(g_otherCalls, 2);
    EXPECT_TRUE(mouse.m_calls.empty());
    EXPECT_EQ(second.m_calls, (std::vector<std::string>{"ldown", "enter", "move"}));

    second.Detach();
    EXPECT_EQ(window.MouseHandler(), nullptr);
    second.m_answer = true;
    EXPECT_EQ(map.Dispatch(&window, WM_LBUTTONDOWN, 0, 0), 0);
    EXPECT_EQ(g_otherCalls, 3);
    EXPECT_EQ(second.m_calls.size(), 3u);
}

TEST(MouseHandler, HandlerOutlivesItsWindowObject)
{
    RecordingMouse mouse;
    {
        Demo<> demo;
        ASSERT_TRUE(mouse.Attach(&demo.object));
    }
    EXPECT_EQ(mouse.Window(), nullptr);
    mouse.Detach(); // nothing left to detach from
}

TEST(MouseHandler, NonClientMessagesUseWindowRelativePoints)
{
    struct Caption : LNonClientMouseHandler {
        std::vector<std::string> calls;
        int hit = 0, x = 0, y = 0;
        void OnButtonDown(int h, int px, int py) override { Note("down", h, px, py); }
        void OnMove(int h, int px, int py) override { Note("move", h, px, py); }
        void OnEnter() override { calls.push_back("enter"); }
        void OnLeave() override { calls.push_back("leave"); }
        void Note(const char* what, int h, int px, int py)
        {
            calls.push_back(what);
            hit = h;
            x = px;
            y = py;
        }
    } caption;
    Demo<> demo;
    RECT frame = {};
    GetWindowRect(demo.handle, &frame);
    EXPECT_TRUE(caption.RouteNonClientMessage(demo.handle, WM_NCLBUTTONDOWN, HTCAPTION,
                                              MAKELPARAM(frame.left + 12, frame.top + 5)));
    EXPECT_EQ(caption.hit, HTCAPTION);
    EXPECT_EQ(caption.x, 12);
    EXPECT_EQ(caption.y, 5);
    caption.RouteNonClientMessage(demo.handle, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(frame.left, frame.top));
    caption.RouteNonClientMessage(demo.handle, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(frame.left, frame.top));
    caption.RouteNonClientMessage(demo.handle, WM_NCMOUSELEAVE, 0, 0);
    caption.RouteNonClientMessage(demo.handle, WM_NCMOUSELEAVE, 0, 0);
    EXPECT_FALSE(caption.RouteNonClientMessage(demo.handle, WM_MOUSEMOVE, 0, 0));
    EXPECT_EQ(caption.calls, (std::vector<std::string>{"down", "enter", "move", "move", "leave"}));
}

TEST(ScreenGeometry, MonitorRectanglesByIndex)
{
    RECT all = {};
    ASSERT_TRUE(GetMonitorRect(0, all));
    EXPECT_EQ(all.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(all.right - all.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(all.bottom - all.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    RECT first = {};
    ASSERT_TRUE(GetMonitorRect(1, first));
    EXPECT_GT(first.right, first.left);
    RECT inside = {};
    EXPECT_TRUE(IntersectRect(&inside, &all, &first));
    EXPECT_TRUE(EqualRect(&inside, &first));
    // Every monitor lies inside the bounds of them all, which lie inside the virtual screen.
    RECT bounds = {};
    ASSERT_TRUE(GetAllMonitorsBounds(bounds));
    for (int index = 1; index <= GetSystemMetrics(SM_CMONITORS); ++index) {
        RECT monitor = {};
        ASSERT_TRUE(GetMonitorRect(index, monitor));
        EXPECT_TRUE(IntersectRect(&inside, &bounds, &monitor) && EqualRect(&inside, &monitor)) << index;
    }
    EXPECT_TRUE(IntersectRect(&inside, &all, &bounds) && EqualRect(&inside, &bounds));
    for (int index : {-1, GetSystemMetrics(SM_CMONITORS) + 1}) {
        RECT none = {1, 2, 3, 4};
        EXPECT_FALSE(GetMonitorRect(index, none));
        EXPECT_TRUE(IsRectEmpty(&none) && none.left == 0 && none.top == 0);
    }

    Demo<> demo;
    RECT work = {}, monitor = {};
    ASSERT_TRUE(GetWorkAreaOfWindow(demo.handle, work));
    ASSERT_TRUE(GetMonitorRectOfWindow(demo.handle, monitor));
    EXPECT_TRUE(IntersectRect(&inside, &work, &monitor));
    EXPECT_TRUE(EqualRect(&inside, &work));
    EXPECT_EQ(GetPanelBackgroundColour(), RGB(0x4B, 0x4B, 0x4B));
}

namespace {

uint32_t g_majorInput = 10;
bool FakeVersionInput(OSVERSIONINFOEXW& info)
{
    info.dwMajorVersion = g_majorInput;
    info.dwMinorVersion = 0;
    info.dwBuildNumber = 19045;
    return true;
}
bool FakeVerifyInput(uint32_t major, uint32_t minor, uint16_t, uint16_t)
{
    return g_majorInput > major || (g_majorInput == major && minor == 0);
}
bool FakeReadInput(const wchar_t*, wchar_t*, uint32_t)
{
    return false;
}
bool NotWineInput()
{
    return false;
}
const OsVersionSource kFakeVersion = {FakeVersionInput, FakeVerifyInput, FakeReadInput, NotWineInput};

} // namespace

TEST(ScreenGeometry, TabletModeAnswersOnlyFromWindows10On)
{
    struct Tablet : LTabletModeSource {
        bool answer = true;
        bool IsTabletMode(HWND) override { return answer; }
    } tablet;
    EXPECT_FALSE(IsTabletMode(nullptr)); // the system's look-up fails under Wine
    SetTabletModeSourceForTesting(&tablet);
    SetOsVersionSourceForTesting(&kFakeVersion);
    struct Case {
        uint32_t major;
        bool touch, expected;
    } cases[] = {{10, true, true}, {10, false, false}, {6, true, false}};
    for (const Case& c : cases) {
        g_majorInput = c.major;
        tablet.answer = c.touch;
        EXPECT_EQ(IsTabletMode(nullptr), c.expected) << c.major << " " << c.touch;
    }
    SetOsVersionSourceForTesting(nullptr);
    SetTabletModeSourceForTesting(nullptr);
    g_majorInput = 10;
    EXPECT_FALSE(IsTabletMode(nullptr));
}

TEST(DibPaint, PaintedPixelsReachTheTargetAndBecomeOpaque)
{
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(target, canvas);
    RECT all = {0, 0, 8, 8};
    FillRect(target, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    LDibPaint paint = {};
    ASSERT_TRUE(BeginDibPaint(target, paint, 3, 4, 2, 2));
    ASSERT_TRUE(paint.bits);
    paint.bits[0] = 0x00FF0000; // top-left: red, transparent
    paint.bits[3] = 0x120000FF; // bottom-right: blue
    MakeDibOpaque(paint);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(paint.bits[i] >> 24, 0xFFu) << i;
    EXPECT_EQ(paint.bits[3] & 0xFFFFFF, 0x0000FFu);
    EndDibPaint(paint);
    EXPECT_EQ(paint.memory, nullptr);
    EXPECT_EQ(GetPixel(target, 3, 4), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target, 4, 5), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(target, 2, 4), RGB(0, 0, 0));

    RECT band = {0, 0, 8, 8};
    EXPECT_TRUE(GradientFillRect(band, target, true, RGB(0, 0, 0), RGB(0, 0, 255)));
    EXPECT_LT(GetBValue(GetPixel(target, 0, 0)), GetBValue(GetPixel(target, 0, 7)));
    EXPECT_EQ(GetPixel(target, 0, 3), GetPixel(target, 7, 3));
    SelectObject(target, old);
    DeleteObject(canvas);
    DeleteDC(target);
}
