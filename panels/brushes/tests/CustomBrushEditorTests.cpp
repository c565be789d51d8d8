// The custom brush editor on the test display: opened modally and driven by posted messages from a
// timer inside its modal loop, and its stamp options panel on a demo parent.
#include "panels/brushes/CustomBrushEditorDialog.h"

#include "elements/brushes/BrushListFile.h"
#include "foundation/memory/LBuffer.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/PixelFormat.h"
#include "ui/dialogs/MessageDialogs.h"

#include "testsupport/DialogFixture.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/RecordingFaultHooks.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/TempFilePath.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const bool kBrushEditorGdiplus = RegisterGdiplusSession();
const bool kBrushEditorCodecs = RegisterImageCodecsSession();

// Three stock brushes of sizes 10, 20 and 30.
CustomBrushStyle* MakeStockBrushes()
{
    CustomBrushStyle* head = nullptr;
    CustomBrushStyle** tail = &head;
    for (int i = 1; i <= 3; ++i) {
        auto* brush = new CustomBrushStyle;
        brush->SetSize(10.0f * static_cast<float>(i));
        *tail = brush;
        tail = &brush->next;
    }
    return head;
}

std::vector<float> BrushSizes(const CustomBrushStyle* list)
{
    std::vector<float> sizes;
    for (; list; list = list->next)
        sizes.push_back(list->size);
    return sizes;
}

// The editor window of this thread, found by its caption.
CustomBrushEditorDialog* FindBrushEditor()
{
    HWND found = nullptr;
    EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM data) -> BOOL {
                wchar_t caption[64] = {};
                GetWindowTextW(window, caption, 64);
                if (lstrcmpW(caption, L"Custom Brush Editor") != 0)
                    return TRUE;
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
    return found ? dynamic_cast<CustomBrushEditorDialog*>(LWindow::FromHandle(found)) : nullptr;
}

// Runs a script inside the editor's modal loop (from a timer once the window is up). Whatever the
// script does, the window is cancelled afterwards, so a failed check never leaves it open.
class BrushEditorScript {
public:
    explicit BrushEditorScript(std::function<void(CustomBrushEditorDialog&)> script)
    {
        s_script = std::move(script);
        s_ran = false;
        m_timer = SetTimer(nullptr, 0, 50, OnTimer);
    }
    ~BrushEditorScript()
    {
        KillTimer(nullptr, m_timer);
        s_script = nullptr;
    }
    bool Ran() const { return s_ran; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
    {
        CustomBrushEditorDialog* dialog = FindBrushEditor();
        if (!dialog || !IsWindowVisible(dialog->Handle()) || s_ran)
            return;
        KillTimer(nullptr, id);
        s_ran = true;
        const HWND window = dialog->Handle();
        s_script(*dialog);
        if (IsWindow(window))
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }

    UINT_PTR m_timer = 0;
    static inline std::function<void(CustomBrushEditorDialog&)> s_script;
    static inline bool s_ran = false;
};

void PostClick(HWND window, int x, int y)
{
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    uitest::Pump();
}

void PostSlider(StampOptionsPanel& panel, int slider, int position)
{
    HWND bar = panel.Item(slider);
    PostMessageW(bar, TBM_SETPOS, TRUE, position);
    PostMessageW(panel.Handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(bar));
    uitest::Pump();
}

std::wstring BalloonText(StampOptionsPanel& panel)
{
    wchar_t text[260] = {};
    HWND tip = panel.BalloonWindow();
    if (!tip)
        return L"";
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = panel.Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(panel.Balloon().item);
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// Types a value into a spin edit as a paste does (one change notification) and answers the balloon
// it raised, closed again before the next message is handled.
std::wstring TypeSpinValue(StampOptionsPanel& panel, int edit, const wchar_t* value)
{
    SetDlgItemTextW(panel.Handle(), edit, value);
    const std::wstring balloon = BalloonText(panel);
    panel.CloseBalloon();
    return balloon;
}

int CountRedPixels(LImage& canvas)
{
    int red = 0;
    for (int32_t y = 0; y < canvas.format.height; ++y) {
        const uint8_t* row = canvas.GetPixels() + static_cast<size_t>(y) * canvas.rowStride0;
        for (int32_t x = 0; x < canvas.format.width; ++x)
            if (row[4 * x + 2] > 150 && row[4 * x + 1] < 100 && row[4 * x] < 100)
                ++red;
    }
    return red;
}

// A version 2 .abr file of count sampled 8-bit brushes of 4 x 4 raw pixels.
std::string AbrPackBytes(int version, int count)
{
    std::string bytes;
    auto u16 = [](std::string& out, uint32_t v) {
        out += static_cast<char>(v >> 8 & 0xFF);
        out += static_cast<char>(v & 0xFF);
    };
    auto u32 = [&](std::string& out, uint32_t v) {
        u16(out, v >> 16);
        u16(out, v & 0xFFFF);
    };
    u16(bytes, static_cast<uint32_t>(version));
    u16(bytes, 0);
    for (int i = 0; i < count; ++i) {
        std::string body;
        u32(body, 0);  // misc
        u16(body, 25); // spacing
        u32(body, 1);  // name: "B"
        u16(body, 'B');
        body += '\1';                 // antialiasing
        body += std::string(8, '\0'); // short bounds
        u32(body, 0);                 // top
        u32(body, 0);                 // left
        u32(body, 4);                 // bottom
        u32(body, 4);                 // right
        u16(body, 8);                 // depth
        body += '\0';                 // raw pixels
        body += std::string(16, '\xFF');
        u16(bytes, 2); // sampled brush
        u32(bytes, static_cast<uint32_t>(body.size()));
        bytes += body;
    }
    return bytes;
}

// A path in the temp folder with the given extension, deleted afterwards.
class TempPathWithExtension {
public:
    explicit TempPathWithExtension(const wchar_t* extension) : path(std::wstring(base.c_str()) + extension) {}
    ~TempPathWithExtension() { DeleteFileW(path.c_str()); }
    void Write(const void* bytes, size_t size) const
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr);
        CloseHandle(file);
    }

    TempFilePath base;
    std::wstring path;
};

// Shows the panel on its demo parent at a usable size, so that clicks reach its controls.
void ShowBrushPanel(HWND parent, StampOptionsPanel& panel)
{
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    MoveWindow(panel.Handle(), 0, 0, 330, 420, TRUE);
    uitest::Pump();
}

std::vector<std::wstring> g_messageCaptions;
int WINAPI RecordBrushMessage(HWND, const wchar_t*, const wchar_t* caption, UINT)
{
    g_messageCaptions.push_back(caption ? caption : L"");
    return IDOK;
}

// Closes the failure message when it shows as a task dialog (the message-box path is replaced).
void CALLBACK CloseLoadingFailedMessage(HWND, UINT, UINT_PTR, DWORD)
{
    HWND message = FindWindowW(nullptr, L"Image Loading Failed");
    if (message && GetWindowThreadProcessId(message, nullptr) == GetCurrentThreadId()) {
        g_messageCaptions.push_back(L"Image Loading Failed");
        PostMessageW(message, WM_CLOSE, 0, 0);
    }
}

class BrushEditorTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        CustomBrushEditorDialog::SetBrushListPathForTesting(listFile.c_str());
        g_messageCaptions.clear();
        SetMessageBoxForTesting(RecordBrushMessage);
    }
    void TearDown() override
    {
        SetMessageBoxForTesting(nullptr);
        CustomBrushEditorDialog::SetBrushListPathForTesting(nullptr);
        BrushTestSurface::ForceProcessorStampingForTesting(false);
        SettingsTestRoot::TearDown();
    }

    TempFilePath listFile;
    RecordingFaultHooks faults;
};

} // namespace

TEST_F(BrushEditorTest, SpinEditsRefuseValuesOutsideTheirRangeAndKeepTheField)
{
    uitest::Demo<> caller;
    CustomBrushStyle* stock = MakeStockBrushes();
    CustomBrushEditorDialog dialog(caller.handle);
    dialog.SetBrushes(stock, StylePaint(RGB(200, 0, 0), 255));
    BrushEditorScript script([](CustomBrushEditorDialog& editor) {
        StampOptionsPanel& panel = editor.Panel();
        EXPECT_EQ(L"", TypeSpinValue(panel, kRotationEdit, L"15"));
        EXPECT_FLOAT_EQ(15.0f, panel.EditedStyle().angle);
        EXPECT_FLOAT_EQ(15.0f, panel.SelectedBrush()->angle);   // stored into the selected brush
        EXPECT_FLOAT_EQ(15.0f, editor.Surface().Style().angle); // and handed to the test surface

        struct Case {
            int edit;
            const wchar_t* typed;
            const wchar_t* message;
        };
        const Case refused[] = {
                {kRotationEdit, L"361", L"Valid value range is 0~360"},
                {kCountEdit, L"0", L"Valid value range is 1~100"},
                {kCountEdit, L"101", L"Valid value range is 1~100"},
                {kCountFadeEdit, L"101", L"Valid value range is 0~100"},
        };
        for (const Case& c : refused) {
            EXPECT_EQ(c.message, TypeSpinValue(panel, c.edit, c.typed)) << c.typed;
        }
        EXPECT_FLOAT_EQ(15.0f, panel.EditedStyle().angle);
        EXPECT_EQ(1, panel.EditedStyle().count);
        EXPECT_EQ(0, panel.EditedStyle().countFade);

        EXPECT_EQ(L"", TypeSpinValue(panel, kCountEdit, L"100"));
        EXPECT_EQ(L"", TypeSpinValue(panel, kCountFadeEdit, L"0"));
        EXPECT_EQ(100, panel.EditedStyle().count);
    });
    EXPECT_FALSE(dialog.Run(caller.handle));
    EXPECT_TRUE(script.Ran());
}

TEST_F(BrushEditorTest, JitterScatterDrivesTheScatterRadiosAndFlags)
{
    CustomBrushStyle* stock = MakeStockBrushes();
    CustomBrushEditorDialog dialog(nullptr);
    dialog.SetBrushes(stock, StylePaint(RGB(200, 0, 0), 255));
    BrushEditorScript script([](CustomBrushEditorDialog& editor) {
        StampOptionsPanel& panel = editor.Panel();
        const int radios[] = {kScatterHorizontalRadio, kScatterVerticalRadio, kScatterAllRadio};
        // A brush without scatter: the radios wait for a scatter above 0.
        for (int radio : radios)
            EXPECT_FALSE(panel.IsItemEnabled(radio));
        EXPECT_TRUE(panel.IsChecked(kScatterAllRadio));

        PostSlider(panel, kJitterScatterSlider, 40);
        EXPECT_FLOAT_EQ(0.4f, panel.EditedStyle().scatter);
        EXPECT_TRUE(panel.EditedStyle().scatterX && panel.EditedStyle().scatterY);
        for (int radio : radios)
            EXPECT_TRUE(panel.IsItemEnabled(radio));
        wchar_t text[32] = {};
        panel.GetItemText(kJitterScatterText, text);
        EXPECT_STREQ(L"40", text);

        PostMessageW(panel.Item(kScatterVerticalRadio), BM_CLICK, 0, 0);
        uitest::Pump();
        EXPECT_FALSE(panel.EditedStyle().scatterX);
        EXPECT_TRUE(panel.EditedStyle().scatterY);

        PostSlider(panel, kJitterScatterSlider, 0);
        for (int radio : radios)
            EXPECT_FALSE(panel.IsItemEnabled(radio));
        EXPECT_FALSE(panel.EditedStyle().scatterX || panel.EditedStyle().scatterY);
        EXPECT_FLOAT_EQ(0.0f, panel.SelectedBrush()->scatter);

        // The other sliders with their scales.
        PostSlider(panel, kBrushSizeSlider, 31);
        EXPECT_FLOAT_EQ(15.5f, panel.EditedStyle().size);
        PostSlider(panel, kJitterRotationSlider, 90);
        EXPECT_FLOAT_EQ(90.0f, panel.EditedStyle().angleJitter);
        PostSlider(panel, kRoundnessSlider, 25);
        EXPECT_FLOAT_EQ(0.25f, panel.EditedStyle().roundness);
    });
    dialog.Run(nullptr);
    EXPECT_TRUE(script.Ran());
}

TEST_F(BrushEditorTest, ThumbnailsSectionsAndResetOfAStockBrush)
{
    uitest::Demo<> caller;
    CustomBrushStyle* stock = MakeStockBrushes();
    CustomBrushEditorDialog dialog(caller.handle);
    dialog.SetBrushes(stock, StylePaint(RGB(200, 0, 0), 255));
    dialog.SelectStockBrush(1);
    BrushEditorScript script([&caller](CustomBrushEditorDialog& editor) {
        StampOptionsPanel& panel = editor.Panel();
        EXPECT_EQ(3, panel.Thumbnails().GetCount());
        EXPECT_EQ(1, panel.Thumbnails().GetSelectedIndex());
        EXPECT_FLOAT_EQ(20.0f, panel.EditedStyle().size);

        // A click on the third thumbnail selects the third brush.
        LThumbnailListControl& control = panel.Thumbnails().Control();
        const ThumbnailItem* third = control.ItemAt(2);
        ASSERT_NE(nullptr, third);
        PostClick(control.Handle(), static_cast<int>(third->left) + 2, static_cast<int>(third->top) + 2);
        EXPECT_EQ(2, panel.SelectedIndex());
        EXPECT_FLOAT_EQ(30.0f, panel.EditedStyle().size);
        EXPECT_FLOAT_EQ(30.0f, editor.Surface().Style().size);

        // A header click closes its section and moves the next one up; a second opens it again.
        const HWND header = panel.Item(kStampSectionHeader);
        const int pressureTop = panel.GetItemPos(kPressureSectionHeader).y;
        PostClick(header, 5, 5);
        EXPECT_FALSE(panel.IsSectionExpanded(kStampSectionHeader));
        EXPECT_FALSE(IsWindowVisible(panel.Item(kBrushSizeSlider)));
        EXPECT_LT(panel.GetItemPos(kPressureSectionHeader).y, pressureTop);
        PostClick(header, 5, 5);
        EXPECT_TRUE(IsWindowVisible(panel.Item(kBrushSizeSlider)));

        // "Reset to Default" on a stock brush asks the caller, holding the brush's position.
        caller.object.commands.clear();
        PostMessageW(panel.Item(kResetBrushButton), BM_CLICK, 0, 0);
        uitest::Pump();
        EXPECT_EQ(2, editor.ResetIndex());
        EXPECT_EQ((std::vector<WPARAM>{kResetStockBrushCommand}), caller.object.commands);

        // The editor's own buttons.
        EXPECT_STREQ(L"Custom Brush Editor", [&] {
            static wchar_t caption[64];
            GetWindowTextW(editor.Handle(), caption, 64);
            return caption;
        }());
        for (int id : {IDOK, IDCANCEL, IDC_DIALOG_HELP, kClearTestSurfaceButton}) {
            EXPECT_TRUE(IsWindowVisible(editor.Item(id))) << id;
        }
        wchar_t text[64] = {};
        editor.GetItemText(IDOK, text);
        EXPECT_STREQ(L"Create Brush", text);
    });
    dialog.Run(caller.handle);
    EXPECT_TRUE(script.Ran());
}

TEST_F(BrushEditorTest, StrokesOnTheTestSurfaceAndClearing)
{
    for (bool processor : {false, true}) {
        SCOPED_TRACE(processor ? "processor stamping" : "default surface");
        BrushTestSurface::ForceProcessorStampingForTesting(processor);
        CustomBrushStyle* stock = MakeStockBrushes();
        CustomBrushEditorDialog dialog(nullptr);
        dialog.SetBrushes(stock, StylePaint(RGB(200, 0, 0), 255));
        BrushEditorScript script([processor](CustomBrushEditorDialog& editor) {
            BrushTestSurface& surface = editor.Surface();
            if (processor) {
                EXPECT_FALSE(surface.UsesCompositor());
            }
            EXPECT_TRUE(surface.IsPromptShown());
            const HWND window = surface.Handle();
            PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 60));
            for (int x = 50; x <= 200; x += 10)
                PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 60));
            PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(200, 60));
            uitest::Pump();
            EXPECT_FALSE(surface.IsPromptShown());
            EXPECT_FALSE(surface.IsDrawing());
            LImage canvas;
            ASSERT_TRUE(surface.ReadCanvas(canvas));
            EXPECT_GT(CountRedPixels(canvas), 100);

            PostMessageW(editor.Handle(), WM_COMMAND, MAKEWPARAM(kClearTestSurfaceButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(editor.Item(kClearTestSurfaceButton)));
            uitest::Pump();
            EXPECT_TRUE(surface.IsPromptShown());
            ASSERT_TRUE(surface.ReadCanvas(canvas));
            EXPECT_EQ(0, CountRedPixels(canvas));
        });
        dialog.Run(nullptr);
        EXPECT_TRUE(script.Ran());
    }
}

TEST_F(BrushEditorTest, CreateBrushSavesStockThenAddedBrushesAndTheCallerTakesThemBack)
{
    TempFilePath pack;
    pack.Write(AbrPackBytes(2, 2));
    const std::wstring packPath = pack.c_str();
    CustomBrushStyle* brushes = MakeStockBrushes();
    int selected = 0;

    // Cancel: the caller's brushes stay as they were, edits and all.
    {
        BrushEditorScript script([](CustomBrushEditorDialog& editor) {
            TypeSpinValue(editor.Panel(), kRotationEdit, L"45");
            EXPECT_FLOAT_EQ(45.0f, editor.Panel().SelectedBrush()->angle);
        });
        EXPECT_FALSE(RunCustomBrushEditor(nullptr, brushes, StylePaint(RGB(200, 0, 0), 255), selected));
        EXPECT_TRUE(script.Ran());
        EXPECT_EQ((std::vector<float>{10.0f, 20.0f, 30.0f}), BrushSizes(brushes));
        EXPECT_FLOAT_EQ(0.0f, brushes->angle);
    }

    // Create Brush: the third brush edited, a pack of two added; the file and the caller get stock
    // then added brushes, and the caller the edited brush's position.
    selected = 2;
    BrushEditorScript script([&packPath](CustomBrushEditorDialog& editor) {
        StampOptionsPanel& panel = editor.Panel();
        EXPECT_EQ(0, panel.LoadBrushPack(packPath.c_str(), nullptr));
        EXPECT_EQ(5, panel.Thumbnails().GetCount());
        TypeSpinValue(panel, kRotationEdit, L"90");
        PostMessageW(editor.Handle(), WM_COMMAND, IDOK, 0);
        uitest::Pump();
    });
    EXPECT_TRUE(RunCustomBrushEditor(nullptr, brushes, StylePaint(RGB(200, 0, 0), 255), selected));
    EXPECT_EQ(2, selected);
    const std::vector<float> sizes = BrushSizes(brushes);
    ASSERT_EQ(5u, sizes.size());
    EXPECT_FLOAT_EQ(30.0f, sizes[2]);
    EXPECT_FLOAT_EQ(90.0f, brushes->next->next->angle);

    CustomBrushStyle* saved = nullptr;
    ASSERT_TRUE(ReadBrushListFile(listFile.c_str(), saved));
    EXPECT_EQ(sizes, BrushSizes(saved));
    ASSERT_NE(nullptr, saved->next->next);
    EXPECT_FLOAT_EQ(90.0f, saved->next->next->angle);
    FreeBrushStampList(saved);
    FreeBrushStampList(brushes);
}

TEST_F(BrushEditorTest, BrushPackReportsEachAddedBrushAndEndsAtOne)
{
    uitest::Demo<> parent;
    CustomBrushStyle* stock = MakeStockBrushes();
    StampOptionsPanel panel;
    panel.SetStockBrushes(stock);
    ASSERT_TRUE(panel.Create(parent.handle));
    ShowBrushPanel(parent.handle, panel);

    TempFilePath pack;
    pack.Write(AbrPackBytes(2, 4));
    RecordingTaskContext task;
    EXPECT_EQ(0, panel.LoadBrushPack(pack.c_str(), &task));
    std::vector<std::wstring> adding;
    for (const std::wstring& status : task.statuses)
        if (status.rfind(L"Adding", 0) == 0)
            adding.push_back(status);
    ASSERT_EQ(4u, adding.size());
    EXPECT_EQ(L"Adding Brush #1 to List out of 4", adding.front());
    EXPECT_EQ(L"Adding Brush #4 to List out of 4", adding.back());
    EXPECT_EQ(L"Reading Brushes", task.statuses.front());
    ASSERT_FALSE(task.progress.empty());
    EXPECT_DOUBLE_EQ(1.0, task.progress.back());
    for (size_t i = 1; i < task.progress.size(); ++i) {
        EXPECT_GE(task.progress[i], task.progress[i - 1]) << i;
    }
    EXPECT_EQ(7, panel.Thumbnails().GetCount());
    EXPECT_EQ(4u, BrushSizes(panel.AddedBrushes()).size());
    EXPECT_EQ((std::vector<std::wstring>{L"loadBrshPk"}), faults.counters);

    // A file the reader refuses adds nothing and records why.
    TempFilePath version3;
    version3.Write(AbrPackBytes(3, 1));
    RecordingTaskContext refused;
    EXPECT_EQ(2, panel.LoadBrushPack(version3.c_str(), &refused));
    ASSERT_EQ(1u, faults.lastFailures.size());
    EXPECT_EQ(L"loadBrshPk|This is an unsupported .abr file (version 3). Supported versions include 1, 2, and 6.",
              faults.lastFailures[0]);
    EXPECT_EQ(7, panel.Thumbnails().GetCount());
    EXPECT_EQ(1u, faults.counters.size());
}

TEST_F(BrushEditorTest, PictureStampsUseTheirColoursUntilUseStrokeColorIsChecked)
{
    uitest::Demo<> parent;
    StampOptionsPanel panel;
    panel.SetStrokePaint(StylePaint(RGB(0, 0, 255), 255));
    ASSERT_TRUE(panel.Create(parent.handle));
    ShowBrushPanel(parent.handle, panel);

    // A 6 x 4 green picture, transparent in its left half.
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 6, 4);
    picture.Fill(0xFF00FF00u);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 3; ++x)
            reinterpret_cast<uint32_t*>(picture.GetPixels() + y * picture.rowStride0)[x] = 0;
    LBuffer png;
    ASSERT_EQ(0, LImage::EncodeToMemory(picture, png, kMemoryImagePng));
    TempPathWithExtension file(L".png");
    file.Write(png.data, png.size);

    ASSERT_TRUE(panel.LoadStampPicture(file.path.c_str()));
    ASSERT_NE(nullptr, panel.AddedBrushes());
    EXPECT_EQ(panel.AddedBrushes(), panel.SelectedBrush());
    EXPECT_EQ(1, panel.Thumbnails().GetCount());
    EXPECT_TRUE(panel.EditedStyle().useImageColours);
    EXPECT_FALSE(panel.IsChecked(kUseStrokeColourCheck));
    EXPECT_EQ((std::vector<std::wstring>{L"createBrushImage"}), faults.counters);
    LImage* tinted = panel.EditedStyle().GetTintedStamp();
    ASSERT_NE(nullptr, tinted);
    EXPECT_EQ(0xFF00FF00u, reinterpret_cast<uint32_t*>(tinted->GetPixels())[5]);

    PostMessageW(panel.Item(kUseStrokeColourCheck), BM_CLICK, 0, 0);
    uitest::Pump();
    EXPECT_FALSE(panel.EditedStyle().useImageColours);
    tinted = panel.EditedStyle().GetTintedStamp();
    ASSERT_NE(nullptr, tinted);
    EXPECT_EQ(0xFF0000FFu, reinterpret_cast<uint32_t*>(tinted->GetPixels())[5]); // the stroke colour
    EXPECT_FALSE(panel.SelectedBrush()->useImageColours);

    // "Reset to Default" on an added brush: the defaults with its own picture and colours.
    PostSlider(panel, kBrushSizeSlider, 20);
    EXPECT_FLOAT_EQ(10.0f, panel.EditedStyle().size);
    PostMessageW(panel.Item(kResetBrushButton), BM_CLICK, 0, 0);
    uitest::Pump();
    EXPECT_FLOAT_EQ(CustomBrushStyle().size, panel.EditedStyle().size);
    EXPECT_TRUE(panel.EditedStyle().useImageColours);
    ASSERT_NE(nullptr, panel.EditedStyle().GetSourceStamp());
    EXPECT_EQ(6, panel.EditedStyle().GetSourceStamp()->format.width);

    // A file that is no picture: the message, the failure record, nothing added.
    TempPathWithExtension broken(L".png");
    broken.Write("not a picture", 13);
    const UINT_PTR closer = SetTimer(nullptr, 0, 100, CloseLoadingFailedMessage);
    EXPECT_FALSE(panel.LoadStampPicture(broken.path.c_str()));
    KillTimer(nullptr, closer);
    EXPECT_EQ((std::vector<std::wstring>{L"Image Loading Failed"}), g_messageCaptions);
    EXPECT_EQ((std::vector<std::wstring>{L"createBrushImage|LImage::Load failed"}), faults.lastFailures);
    EXPECT_EQ(1, panel.Thumbnails().GetCount());
}

TEST_F(BrushEditorTest, CancelledFileChoicesAreRecorded)
{
    uitest::Demo<> parent;
    StampOptionsPanel panel;
    ASSERT_TRUE(panel.Create(parent.handle));
    ShowBrushPanel(parent.handle, panel);
    static std::vector<std::wstring> titles;
    titles.clear();
    SetStampFileChooserForTesting([](HWND, wchar_t*, const wchar_t* title, const wchar_t*, const wchar_t*) {
        titles.push_back(title);
        return false;
    });
    PostMessageW(panel.Item(kLoadCustomImageButton), BM_CLICK, 0, 0);
    PostMessageW(panel.Item(kLoadBrushPackButton), BM_CLICK, 0, 0);
    uitest::Pump();
    SetStampFileChooserForTesting(nullptr);
    EXPECT_EQ((std::vector<std::wstring>{L"Select a Brush Stamp Image", L"Select a Brush file"}), titles);
    EXPECT_EQ((std::vector<std::wstring>{L"createBrushImage|LFile::BrowseReadFilePath cancelled",
                                         L"loadBrshPk|LFile::BrowseReadFilePath cancelled"}),
              faults.lastFailures);
    EXPECT_EQ(nullptr, panel.AddedBrushes());
}
