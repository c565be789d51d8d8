#include "testsupport/DialogFixture.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/DibCanvas.h"
#include "testsupport/SettingsTestRoot.h"
#include "foundation/memory/LMemory.h"
#include "graphics/LGraphics.h"
#include "ui/skin/ControlDecorations.h"
#include "ui/window/WindowHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace uitest;

namespace {

RECT WorkArea()
{
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

RECT NormalRect(HWND window)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    GetWindowPlacement(window, &placement);
    return placement.rcNormalPosition;
}

} // namespace

class WindowPlacement : public SettingsTestRoot {};

TEST_F(WindowPlacement, DefaultsAreCentredAndCutStoredValuesAreKept)
{
    Demo<> demo;
    const RECT work = WorkArea();
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;

    // Nothing stored: the default size, cut to the work area, centred in it.
    RestorePlacement(demo.handle, L"Placement", workWidth + 500, 200);
    RECT rect = NormalRect(demo.handle);
    EXPECT_EQ(rect.right - rect.left, workWidth);
    EXPECT_EQ(rect.bottom - rect.top, 200);
    EXPECT_EQ(rect.left, work.left);
    EXPECT_EQ(rect.top, work.top + (workHeight - 200) / 2);
    EXPECT_FALSE(IsZoomed(demo.handle));

    // A stored width larger than the work area is used as stored.
    WriteSettingInt(L"Placement", L"Width", workWidth + 300);
    WriteSettingInt(L"Placement", L"Height", 150);
    WriteSettingInt(L"Placement", L"X", work.left + 10);
    WriteSettingInt(L"Placement", L"Y", work.top + 20);
    RestorePlacement(demo.handle, L"Placement", 100, 100);
    rect = NormalRect(demo.handle);
    EXPECT_EQ(rect.right - rect.left, workWidth + 300);
    EXPECT_EQ(rect.bottom - rect.top, 150);
    EXPECT_EQ(rect.left, work.left + 10);
    EXPECT_EQ(rect.top, work.top + 20);

    // What SavePlacement writes comes back.
    demo.object.SavePlacement(L"Placement");
    EXPECT_EQ(ReadSettingInt(L"Placement", L"Width", 0), workWidth + 300);
}

TEST(WindowHelpers, CheckerboardClipsTheEdgeSquares)
{
    ASSERT_TRUE(RegisterGdiplusSession());
    DibCanvas canvas(25, 15, 0x00FF00);
    const COLORREF light = RGB(255, 255, 255);
    const COLORREF dark = RGB(200, 200, 200);
    {
        LGraphics context;
        canvas.Attach(context);
        DrawCheckerboard(context, 25, 15, light, dark);
    }
    struct Case {
        int x, y;
        COLORREF colour;
    } cases[] = {
            {0, 0, dark},  {9, 9, dark},  {10, 0, light},  {0, 10, light},  {10, 10, dark},
            {20, 0, dark}, {24, 9, dark}, {20, 10, light}, {24, 14, light}, {19, 14, dark},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canvas.Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST(WindowHelpers, TransparentBitmapKeepsTheLightGreyPixelsOfTheTarget)
{
    // A 2 x 1 image: light grey (transparent) and red.
    DibCanvas image(2, 1, 0xC0C0C0);
    SetPixel(image.dc, 1, 0, RGB(255, 0, 0));
    GdiFlush();
    HBITMAP bitmap = CreateBitmap(2, 1, 1, 32, nullptr);
    HDC copy = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, 2, 1, image.dc, 0, 0, SRCCOPY);
    SelectObject(copy, old);
    DeleteDC(copy);

    DibCanvas target(3, 2, RGB(0, 0, 255));
    SetBkColor(target.dc, RGB(1, 2, 3));
    ASSERT_TRUE(DrawTransparentBitmap(bitmap, target.dc));
    EXPECT_EQ(target.Pixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(target.Pixel(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(target.Pixel(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetBkColor(target.dc), RGB(1, 2, 3));

    SIZE size;
    EXPECT_TRUE(GetBitmapSize(bitmap, size));
    EXPECT_EQ(size.cx, 2);
    EXPECT_TRUE(ResizeBitmapInPlace(bitmap, 1, 4)); // widened to 2
    EXPECT_TRUE(GetBitmapSize(bitmap, size));
    EXPECT_EQ(size.cx, 2);
    EXPECT_EQ(size.cy, 4);
    DeleteObject(bitmap);
    EXPECT_FALSE(GetBitmapSize(nullptr, size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_FALSE(DrawTransparentBitmap(nullptr, target.dc));
}

TEST(WindowHelpers, PostAppMessageRefusesAWindowThatIsGone)
{
    Demo<> demo;
    ASSERT_TRUE(PostAppMessage(demo.handle, 5, 77));
    MSG message = {};
    ASSERT_TRUE(PeekMessageW(&message, demo.handle, WM_APP + 205, WM_APP + 205, PM_REMOVE));
    EXPECT_EQ(message.wParam, 77u);
    HWND gone = demo.handle;
    DestroyWindow(gone);
    EXPECT_FALSE(PostAppMessage(gone, 5, 0));
}

TEST(WindowHelpers, ItemTextsAreCutToTheirBuffers)
{
    Demo<> demo;
    LWindow& w = demo.object;
    const std::wstring longText(400, L'x');
    // Combo box: an entry longer than the buffer is refused, a short one read.
    w.AddComboString(kDropList, L"short");
    w.AddComboString(kDropList, longText.c_str());
    wchar_t buffer[260];
    EXPECT_TRUE(GetComboItemTextEx(demo.handle, kDropList, 0, buffer));
    EXPECT_STREQ(buffer, L"short");
    EXPECT_FALSE(GetComboItemTextEx(demo.handle, kDropList, 1, buffer));
    EXPECT_FALSE(GetComboItemTextEx(demo.handle, kDropList, 7, buffer));

    // Tree view item 100 (created in place of the edit of the demo dialog).
    DestroyWindow(w.Item(kEdit));
    w.CreateChildControl(L"", 100, WC_TREEVIEWW, WS_CHILD | WS_VISIBLE, 0);
    HTREEITEM root = AddTreeItem(demo.handle, L"root", TVI_ROOT, TVI_LAST, 0, 0, 1);
    HTREEITEM leaf = AddTreeItem(demo.handle, longText.c_str(), root, TVI_LAST, 0, 0, 2);
    ASSERT_NE(leaf, nullptr);
    SelectTreeItem(demo.handle, leaf);
    EXPECT_EQ(GetTreeSelection(demo.handle), leaf);
    SelectTreeItem(demo.handle, NullTreeItem());
    EXPECT_EQ(GetTreeSelection(demo.handle), leaf);
    EXPECT_EQ(GetTreeParent(demo.handle, leaf), root);
    EXPECT_TRUE(GetTreeItemText(demo.handle, leaf, buffer));
    EXPECT_EQ(wcslen(buffer), 259u);

    // The spin's buddy edit read as a number.
    SetDlgItemTextW(demo.handle, kSpin + 1, L"2.5");
    EXPECT_DOUBLE_EQ(GetSpinEditFloat(demo.handle, kSpin), 2.5);
}

namespace {

class TextSource : public LLineSource {
public:
    explicit TextSource(const char* text, bool fails = false) : m_text(text), m_fails(fails) {}
    int Receive(char* buffer, int size) override
    {
        if (!*m_text)
            return m_fails ? -1 : 0;
        const int n = size < static_cast<int>(strlen(m_text)) ? size : static_cast<int>(strlen(m_text));
        memcpy(buffer, m_text, n);
        m_text += n;
        return n;
    }

private:
    const char* m_text;
    bool m_fails;
};

} // namespace

TEST(WindowHelpers, ReadLineStripsTheLineEnd)
{
    struct Case {
        const char* input;
        bool fails;
        int bufferSize;
        int result;
        const char* line;
    } cases[] = {
            {"HTTP/1.1 200 OK\r\nrest", false, 64, 0, "HTTP/1.1 200 OK"},
            {"plain\n", false, 64, 0, "plain"},
            {"\r\n", false, 64, 0, ""},
            {"longer than the buffer\n", false, 7, 0, "longer"},
            {"no end", false, 64, 1, "no end"},
            {"broken", true, 64, -1, "broken"},
    };
    for (const Case& c : cases) {
        TextSource source(c.input, c.fails);
        char buffer[64] = "garbage";
        EXPECT_EQ(ReadLine(source, buffer, c.bufferSize), c.result) << c.input;
        EXPECT_STREQ(buffer, c.line) << c.input;
    }
}

namespace {

class FixedMinimum : public LMinimumSizeSource {
public:
    SIZE minimum = {100, 400};
    std::vector<SIZE> sizes;
    SIZE MinimumSize() const override { return minimum; }
    void SizeChanged(int width, int height) override { sizes.push_back({width, height}); }
};

} // namespace

TEST_F(WindowPlacement, MinimumSizeRaisesStoredSizesAndLimitsTracking)
{
    Demo<> demo;
    FixedMinimum source;
    WriteSettingInt(L"Sized", L"Width", 50);
    WriteSettingInt(L"Sized", L"Height", 500);
    ASSERT_TRUE(RestorePlacementWithMinimum(&source, &demo.object, L"Sized", 300, 300, 250, 200));
    EXPECT_EQ(ReadSettingInt(L"Sized", L"Width", 0), 250);
    EXPECT_EQ(ReadSettingInt(L"Sized", L"Height", 0), 500);
    const RECT rect = NormalRect(demo.handle);
    EXPECT_EQ(rect.right - rect.left, 250);

    MINMAXINFO info = {};
    SendMessageW(demo.handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 250);
    EXPECT_EQ(info.ptMinTrackSize.y, 400);

    source.sizes.clear();
    SendMessageW(demo.handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 240));
    SendMessageW(demo.handle, WM_SIZE, SIZE_MINIMIZED, 0);
    ASSERT_EQ(source.sizes.size(), 1u);
    EXPECT_EQ(source.sizes[0].cx, 320);
    EXPECT_EQ(source.sizes[0].cy, 240);
}

TEST(WindowHelpers, CreatorsMakeButtonsLinksAndLabels)
{
    Demo<> demo;
    LWindow& w = demo.object;
    DestroyWindow(w.Item(IDOK));
    DestroyWindow(w.Item(IDCANCEL));
    w.CreateOkCancelHelp();
    wchar_t text[64] = {};
    GetWindowTextW(w.Item(IDC_DIALOG_HELP), text, 64);
    EXPECT_STREQ(text, L"Help");
    EXPECT_TRUE(GetWindowLongW(w.Item(IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);

    // Under Wine no command links: a radio button (the system's, in the light look) and the note as a
    // label of id + 1000.
    w.SetSkinned(false);
    HWND link = w.CreateCommandLink(L"Save", 300, L"Keeps your changes");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(GetWindowLongW(link, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_AUTORADIOBUTTON));
    GetWindowTextW(w.Item(1300), text, 64);
    EXPECT_STREQ(text, L"Keeps your changes");
    EXPECT_EQ(GetPropW(link, L"SubControlId"), reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1300)));
    // The note follows the radio.
    EnableWindow(link, FALSE);
    EXPECT_FALSE(IsWindowEnabled(w.Item(1300)));
    EnableWindow(link, TRUE);
    EXPECT_TRUE(IsWindowEnabled(w.Item(1300)));
    ShowWindow(link, SW_HIDE);
    EXPECT_FALSE(GetWindowLongW(w.Item(1300), GWL_STYLE) & WS_VISIBLE);

    HWND label = w.CreateNotifyLabel(L"Click", 301);
    EXPECT_TRUE(GetWindowLongW(label, GWL_STYLE) & SS_NOTIFY);
    HWND bar = w.CreateVerticalScrollBar(302);
    EXPECT_TRUE(GetWindowLongW(bar, GWL_STYLE) & SBS_VERT);
}

TEST(WindowHelpers, ComboResetTabsAndPromptTexts)
{
    Demo<> demo;
    LWindow& w = demo.object;
    // Combo: separators and their list colour record go with the entries.
    w.AddComboString(kDropList, L"one");
    w.AddComboString(kDropList, L"two");
    w.AddComboSeparator(kDropList, 0);
    HWND combo = w.Item(kDropList);
    auto colourRecords = [&] {
        int n = 0;
        for (LMessageRecord* r = w.Messages().First(); r; r = r->next)
            n += !r->removed && r->message == WM_CTLCOLORLISTBOX && r->data.key == reinterpret_cast<uintptr_t>(combo);
        return n;
    };
    ASSERT_GT(colourRecords(), 0);
    ResetComboBox(&w, kDropList);
    EXPECT_EQ(colourRecords(), 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);

    // Tab control item 107 (in place of the second edit).
    DestroyWindow(w.Item(kEditTwo));
    HWND tab = w.CreateChildControl(L"", 107, WC_TABCONTROLW, WS_CHILD | WS_VISIBLE, 0);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    const wchar_t* names[] = {L"General", L"Colours"};
    for (int i = 0; i < 2; ++i) {
        item.pszText = const_cast<wchar_t*>(names[i]);
        SendMessageW(tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    SetTabSelection(demo.handle, 1);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
    wchar_t buffer[260];
    EXPECT_TRUE(GetTabText(demo.handle, 1, buffer));
    EXPECT_STREQ(buffer, L"Colours");
    EXPECT_FALSE(GetTabText(demo.handle, 5, buffer));

    // A new cue text shows at once in an empty edit; an edit without a cue is left alone.
    HWND edit = w.Item(kEdit);
    SetEditPrompt(edit, L"Search", false);
    SetPromptEditText(edit, L"Find");
    EXPECT_TRUE(IsEditPromptActive(edit));
    EXPECT_STREQ(static_cast<const wchar_t*>(GetPropW(edit, L"PromptTextBuffer")), L"Find");
    SetPromptEditText(w.Item(kSpin + 1), L"ignored");
    EXPECT_EQ(GetPropW(w.Item(kSpin + 1), L"PromptTextBuffer"), nullptr);
}

namespace {

int g_ticks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_ticks;
}

} // namespace

TEST(WindowHelpers, HelperTimerTicksOnceAndBuffersAreReplaced)
{
    int object = 0;
    HWND holder = nullptr;
    ASSERT_NE(StartHelperTimer(holder, &object, CountTick), nullptr);
    HWND first = holder;
    EXPECT_EQ(StartHelperTimer(holder, &object, CountTick), first); // one window per holder
    EXPECT_EQ(GetWindowLongPtrW(holder, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&object));
    g_ticks = 0;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1500) {
        Pump();
        Sleep(20);
    }
    EXPECT_EQ(g_ticks, 1);
    StopHelperTimer(holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_FALSE(IsWindow(first));

    void* buffer = nullptr;
    ASSERT_TRUE(ReplaceBuffer(buffer, 64));
    ASSERT_TRUE(ReplaceBuffer(buffer, 128));
    LFree(buffer);
}

TEST(WindowHelpers, TrianglesFillAndTextAlignsRight)
{
    DibCanvas canvas(60, 40, RGB(255, 255, 255));
    LGraphics context;
    context.AttachDC(canvas.dc, RECT{0, 0, 60, 40});
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const POINT corners[] = {{0, 0}, {20, 0}, {0, 20}};
    HGDIOBJ old = SelectWhitePen(context);
    DrawTriangle(red, context, corners);
    SelectObject(canvas.dc, old);
    DeleteObject(red);
    EXPECT_EQ(canvas.Pixel(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(18, 18), RGB(255, 255, 255));

    canvas.Fill(RGB(255, 255, 255));
    SetTextColor(canvas.dc, RGB(0, 0, 0));
    SetBkMode(canvas.dc, TRANSPARENT);
    context.DrawTextRightWrapped(L"ab", 60, 40);
    auto inked = [&](int fromX, int toX) {
        for (int y = 0; y < 40; ++y)
            for (int x = fromX; x < toX; ++x)
                if (canvas.Pixel(x, y) != RGB(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_FALSE(inked(0, 30));
    EXPECT_TRUE(inked(30, 60));
}

TEST(WindowHelpers, StaticBitmapsReplaceAndClientSizesClamp)
{
    Demo<> demo;
    LWindow& w = demo.object;
    HWND picture = w.CreateChildControl(L"", 310, L"Static", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(SetStaticBitmapResource(demo.handle, 310, 9101));
    auto first = reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(SetStaticBitmapResource(demo.handle, 310, 9102));
    EXPECT_NE(reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)), first);
    BITMAP info;
    EXPECT_EQ(GetObjectW(first, sizeof(info), &info), 0); // the replaced image was deleted
    EXPECT_FALSE(SetStaticBitmapResource(demo.handle, 310, 4242));

    RECT before = {};
    GetWindowRect(demo.handle, &before);
    SetClientSizeDialogUnits(demo.handle, 100, 50);
    RECT client = {};
    GetClientRect(demo.handle, &client);
    EXPECT_EQ(client.right, DialogUnitsToPixelsX(demo.handle, 100));
    EXPECT_EQ(client.bottom, DialogUnitsToPixelsY(demo.handle, 50));
    SetClientSizeDialogUnits(demo.handle, 30000, 30000);
    RECT after = {};
    GetWindowRect(demo.handle, &after);
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(after.right - after.left, desktop.right - desktop.left);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}
