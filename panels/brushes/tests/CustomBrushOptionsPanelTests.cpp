// The custom brush panel: its size and density rules, the records it builds for new and selected
// strokes, the deferred applies, and the brush list: read by the loader thread from the list file,
// grown by preset brushes (saved whole) and by the editor.
#include "panels/brushes/CustomBrushOptionsPanel.h"

#include "elements/brushes/BrushListFile.h"
#include "elements/freehand/StrokeEditTool.h"
#include "imaging/PixelFormat.h"
#include "panels/colour/ColorPickerPanel.h"
#include "ui/dialogs/MessageDialogs.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/RecordingFaultHooks.h"
#include "testsupport/PanelColumnWindow.h"
#include "testsupport/TempFilePath.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const bool kCustomBrushPanelGdiplus = RegisterGdiplusSession();

// A brush whose stamp is an opaque black picture of the size, at the angle (to tell brushes apart).
CustomBrushStyle* MakeBrush(int width, int height, float angle)
{
    auto* style = new CustomBrushStyle;
    LImage picture;
    picture.Create(kPixelFormatBGRA32, width, height);
    picture.Fill(0xFF000000u);
    style->SetStampImage(picture);
    style->angle = angle;
    return style;
}

int Count(const CustomBrushStyle* list)
{
    int count = 0;
    for (; list; list = list->next)
        ++count;
    return count;
}

std::vector<std::wstring> g_messages;
int WINAPI RecordMessage(HWND, const wchar_t* text, const wchar_t*, UINT)
{
    g_messages.push_back(text);
    return IDOK;
}

class CustomBrushPanelWindow : public PanelColumnWindow {
protected:
    void SetUp() override
    {
        PanelColumnWindow::SetUp();
        // Message boxes, not task dialogs, so that the test can hear them.
        WriteSettingString(L"Software", L"SVar", L"Rr2m");
        SetMessageBoxForTesting(RecordMessage);
        g_messages.clear();
        CustomBrushOptionsPanel::SetBrushListPathForTesting(list.c_str());
        OpenColumn({2, 35, 36, 37, 58, 82});
        // The colour panel works as the host's does: with its window, in the column.
        colourPanel = &AddToColumn(new ColorPickerPanel(NotifyWindow()));
        colourPanel->SetStrokePaint(PaintValue::FromColour(LColor{RGB(10, 20, 30), 255}), false);
        colourPanel->SetFillPaint(PaintValue::FromColour(LColor{RGB(40, 50, 60), 90}));
    }
    void TearDown() override
    {
        CloseColumn();
        CustomBrushOptionsPanel::SetBrushListPathForTesting(nullptr);
        CustomBrushOptionsPanel::SetEditorRunnerForTesting(nullptr);
        CustomBrushOptionsPanel::SetButtonHeldForTesting(-1);
        SetMessageBoxForTesting(nullptr);
        PanelColumnWindow::TearDown();
    }
    void WriteList(CustomBrushStyle* brushes)
    {
        ASSERT_EQ(0, WriteBrushListFile(list.c_str(), nullptr, brushes));
        FreeBrushStampList(brushes);
    }
    // The panel in the column; the loader has read the list file and its result has been taken.
    CustomBrushOptionsPanel& Open()
    {
        panel = &AddToColumn(new CustomBrushOptionsPanel(colourPanel, NotifyWindow()));
        panel->Loader().WaitForEnd(5000);
        uitest::Pump();
        Notes().clear();
        return *panel;
    }
    void Type(int edit, const wchar_t* text) { PanelColumnWindow::Type(*panel, edit, text); }
    std::wstring Text(int id) { return ItemText(*panel, id); }
    void Slide(int slider, int position) { SendDlgItemMessageW(panel->Handle(), slider, TBM_SETPOS, TRUE, position); }
    void FireTimer() { SendMessageW(panel->Handle(), WM_TIMER, 1, 0); }
    long Heard(int code)
    {
        const std::vector<int> codes = Codes();
        return std::count(codes.begin(), codes.end(), code);
    }
    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (const Note& note : Notes())
            codes.push_back(note.code);
        return codes;
    }

    TempFilePath list;
    ColorPickerPanel* colourPanel = nullptr;  // the column's
    CustomBrushOptionsPanel* panel = nullptr; // the column's
};

TEST_F(CustomBrushPanelWindow, SizeOutOfRangeChangesNothingAndLeavingTheFieldSaysSo)
{
    CustomBrushOptionsPanel& p = Open();
    const float before = p.ToolSize();
    Type(kBrushSizeEdit, L"3");
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(before, p.ToolSize());
    p.OnCommand(kBrushSizeLeft, 0);
    EXPECT_STREQ(L"Custom brush size must be between 5 and 500", p.LastMessage());
    EXPECT_EQ(std::to_wstring(static_cast<int>(before)), Text(kBrushSizeEdit));

    // In range: applied (2), the size (36) and the style (58) reported; the stamp is half the size.
    Type(kBrushSizeEdit, L"40");
    EXPECT_EQ(40.0f, p.ToolSize());
    EXPECT_EQ(20.0f, p.Settings().style.size);
    EXPECT_EQ((std::vector<int>{2, 36, 35, 58}), Codes());
    EXPECT_EQ(40u, Notes()[1].wparam);
    EXPECT_EQ(12u, Notes()[3].wparam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(p.BrushStyle()), Notes()[3].lparam);
    EXPECT_EQ(40.0f, p.GetProperties(nullptr).GetStampWidth());

    // The host's sizes are clamped to 5 to 500.
    p.SetToolSize(900.0f);
    EXPECT_EQ(500.0f, p.ToolSize());
    p.SetToolSize(2.0f);
    EXPECT_EQ(5.0f, p.ToolSize());
}

TEST_F(CustomBrushPanelWindow, ANewStrokeTakesTheColourPanelsPaintsAtTheDensity)
{
    CustomBrushOptionsPanel& p = Open();
    // Every move only shows the percent; the end of the drag sends 37 and 2 once.
    Slide(kBrushDensitySlider, 50);
    p.OnCommand(kBrushDensityMoved, 0);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(L"50%", Text(kBrushDensityValue));
    p.OnCommand(kBrushDensityEnded, 0);
    EXPECT_EQ((std::vector<int>{37, 2}), Codes());
    EXPECT_EQ(128, p.Opacity());

    const CustomBrushProperties record = p.GetProperties(nullptr);
    EXPECT_TRUE(StylePaint(RGB(10, 20, 30), 128) == record.style.GetStampPaint());
    EXPECT_TRUE(StylePaint(RGB(40, 50, 60), 90) == record.style.GetSecondPaint());
    EXPECT_EQ(0, record.lineEditing);

    // A loaded stamp alpha of 128 shows as 50 %, and its colour goes to the colour panel.
    CustomBrushProperties loaded;
    loaded.SetStampPaint(StylePaint(RGB(1, 2, 3), 128));
    loaded.SetSize(60.0f);
    loaded.smoothing = 0.3f;
    p.LoadProperties(loaded);
    EXPECT_EQ(L"50%", Text(kBrushDensityValue));
    EXPECT_EQ(L"60", Text(kBrushSizeEdit));
    EXPECT_EQ((LColor{RGB(1, 2, 3), 128}), colourPanel->GetStrokePaint().GetColour());
    EXPECT_EQ(30, SendDlgItemMessageW(p.Handle(), kBrushSmoothingSlider, TBM_GETPOS, 0, 0));
}

TEST_F(CustomBrushPanelWindow, ASelectedStrokeTakesOnlyTheSettingThatChanged)
{
    WriteList(MakeBrush(8, 8, 10.0f));
    CustomBrushOptionsPanel& p = Open();
    {
        auto* second = MakeBrush(8, 8, 33.0f);
        p.ApplyPreset(*second, 0);
        delete second;
    }
    CustomBrushProperties source;
    source.SetSize(80.0f);
    source.smoothing = 0.7f;
    source.style.angle = 5.0f;
    source.style.seed = 99;

    // Nothing changed yet: the stroke's own record.
    EXPECT_EQ(80.0f, p.GetProperties(&source).GetStampWidth());

    // A brush chosen in the list: the whole new stamp style (at the panel's size, in the stroke colour),
    // the stroke's smoothing and jitter seed kept.
    ASSERT_EQ(2, p.BrushList().GetCount());
    p.BrushList().SelectIndex(1);
    p.OnCommand(kBrushListSelected, 0);
    EXPECT_EQ((std::vector<int>{2, 58}), Codes());
    const CustomBrushProperties chosen = p.GetProperties(&source);
    EXPECT_EQ(33.0f, chosen.style.angle);
    EXPECT_EQ(0.7f, chosen.smoothing);
    EXPECT_EQ(99, chosen.style.seed);
    EXPECT_EQ(1, chosen.presetIndex);
    EXPECT_EQ(p.ToolSize(), chosen.GetStampWidth());
    EXPECT_TRUE(StylePaint(RGB(10, 20, 30), 255) == chosen.style.GetStampPaint());

    // A smoothing change: only the smoothing.
    Slide(kBrushSmoothingSlider, 40);
    p.OnCommand(kBrushSmoothingEnded, 0);
    const CustomBrushProperties smoothed = p.GetProperties(&source);
    EXPECT_FLOAT_EQ(0.4f, smoothed.smoothing);
    EXPECT_EQ(5.0f, smoothed.style.angle);
    EXPECT_EQ(80.0f, smoothed.GetStampWidth());

    // "Allow line editing": only the flag.
    p.OnCommand(kBrushLineEditCheck, BN_CLICKED);
    const CustomBrushProperties editing = p.GetProperties(&source);
    EXPECT_EQ(1, editing.lineEditing);
    EXPECT_EQ(0.7f, editing.smoothing);
}

// The selected stroke's edit tool takes the line editing (off drops its selected point), the stamp
// width rounded as both its sizes, the stroke paint and the chosen brush's number.
TEST_F(CustomBrushPanelWindow, TheEditToolTakesLineEditingSizesPaintAndTheChosenBrush)
{
    WriteList(MakeBrush(8, 8, 10.0f));
    CustomBrushOptionsPanel& p = Open();
    {
        auto* second = MakeBrush(8, 8, 33.0f);
        p.ApplyPreset(*second, 0);
        delete second;
    }
    ASSERT_EQ(2, p.BrushList().GetCount());
    p.BrushList().SelectIndex(1);
    p.OnCommand(kBrushListSelected, 0);
    Type(kBrushSizeEdit, L"41");

    StrokeEditTool tool(5.0f, false);
    tool.SetPointEditMode(true);
    tool.selectedAnchor = 2;
    static_cast<ToolPanelAccess&>(p).ApplyToEditTool(&tool);
    EXPECT_FALSE(tool.pointEditMode);
    EXPECT_EQ(-1, tool.selectedAnchor);
    EXPECT_EQ(41u, tool.strokeWidth);
    EXPECT_EQ(41.0f, tool.handleSize);
    EXPECT_EQ(1, tool.brushNumber);
    EXPECT_EQ(RGB(10, 20, 30), tool.stroke.colour);
    EXPECT_EQ(20.5f, tool.strokeHalfWidth);

    // Line editing allowed: the tool edits points and keeps its selected one.
    p.OnCommand(kBrushLineEditCheck, BN_CLICKED);
    Type(kBrushSizeEdit, L"6");
    tool.selectedAnchor = 2;
    static_cast<ToolPanelAccess&>(p).ApplyToEditTool(&tool);
    EXPECT_TRUE(tool.pointEditMode);
    EXPECT_EQ(2, tool.selectedAnchor);
    EXPECT_EQ(6u, tool.strokeWidth);
    EXPECT_EQ(6.0f, tool.handleSize);

    // The tool's point state reaches the panel only while the panel follows the selected stroke.
    tool.pointModeClick = true;
    static_cast<ToolPanelAccess&>(p).ShowEditToolState(&tool);
    EXPECT_FALSE(p.PointModeClick());
    p.SetSelectionMark(true, false);
    static_cast<ToolPanelAccess&>(p).ShowEditToolState(&tool);
    EXPECT_TRUE(p.PointModeClick());
    EXPECT_TRUE(p.PointSelected());
    tool.pointModeClick = false;
    tool.selectedAnchor = -1;
    static_cast<ToolPanelAccess&>(p).ShowEditToolState(&tool);
    EXPECT_FALSE(p.PointModeClick());
    EXPECT_FALSE(p.PointSelected());
}

TEST_F(CustomBrushPanelWindow, HeldArrowsAndTypedDensityApplyOnce300MsLater)
{
    CustomBrushOptionsPanel& p = Open();
    p.SetSelectionMark(true, false);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(p.Handle(), kBrushLineEditCheck)));
    // An up-down arrow held over a selected stroke: every step re-arms the timer, nothing applies.
    CustomBrushOptionsPanel::SetButtonHeldForTesting(1);
    Type(kBrushSizeEdit, L"41");
    Type(kBrushSizeEdit, L"42");
    EXPECT_TRUE(p.ApplyTimerArmed());
    EXPECT_EQ(0, Heard(2));
    FireTimer(); // still held: armed again
    EXPECT_TRUE(p.ApplyTimerArmed());
    EXPECT_EQ(0, Heard(2));
    CustomBrushOptionsPanel::SetButtonHeldForTesting(0);
    FireTimer();
    EXPECT_FALSE(p.ApplyTimerArmed());
    EXPECT_EQ(1, Heard(2));
    EXPECT_EQ((Note{2, kCustomBrushPanelId, kBrushSizeTyped}), Notes().back());

    // Without a selection each step applies at once.
    p.SetSelectionMark(false, false);
    CustomBrushOptionsPanel::SetButtonHeldForTesting(1);
    Notes().clear();
    Type(kBrushSizeEdit, L"43");
    EXPECT_EQ(2, Notes().front().code);
    EXPECT_FALSE(p.ApplyTimerArmed());

    // A typed density always waits, then sends 37 and 2.
    CustomBrushOptionsPanel::SetButtonHeldForTesting(0);
    p.ExpandControls();
    Notes().clear();
    Type(kBrushDensityEdit, L"60");
    EXPECT_TRUE(Notes().empty());
    FireTimer();
    EXPECT_EQ((std::vector<int>{37, 2}), Codes());
    EXPECT_EQ(153, p.Opacity());
}

TEST_F(CustomBrushPanelWindow, TheLoaderFillsTheListWithSquareThumbnailsOnWhite)
{
    CustomBrushStyle* brushes = MakeBrush(40, 10, 1.0f);
    brushes->next = MakeBrush(6, 6, 2.0f);
    WriteList(brushes);
    CustomBrushOptionsPanel& p = Open();
    ASSERT_EQ(2, Count(p.WorkingList()));
    ASSERT_EQ(2, Count(p.LoadedList()));
    ASSERT_EQ(2, p.BrushList().GetCount());
    EXPECT_EQ(0, p.BrushList().GetSelectedIndex());
    EXPECT_EQ(1.0f, p.WorkingList()->angle);

    LImage& thumbnail = p.BrushList().Control().ItemAt(0)->picture;
    ASSERT_EQ(40, thumbnail.format.width);
    ASSERT_EQ(40, thumbnail.format.height);
    const auto pixel = [&](int x, int y) {
        return reinterpret_cast<uint32_t*>(thumbnail.GetPixels() + static_cast<size_t>(y) * thumbnail.rowStride0)[x];
    };
    EXPECT_EQ(0xFFFFFFFFu, pixel(20, 14)); // white above the stamp
    EXPECT_NE(0xFFFFFFFFu, pixel(20, 15)); // the stamp from y 15 to 24
    EXPECT_NE(0xFFFFFFFFu, pixel(20, 24));
    EXPECT_EQ(0xFFFFFFFFu, pixel(20, 25));
}

TEST_F(CustomBrushPanelWindow, AMissingOrDamagedListFileGivesAnEmptyList)
{
    for (const char* bytes : {"", "lsdf\x01", "not a brush list at all"}) {
        list.Write(bytes);
        CustomBrushOptionsPanel& p = Open();
        EXPECT_EQ(0, p.BrushList().GetCount()) << bytes;
        EXPECT_EQ(nullptr, p.WorkingList()) << bytes;
        column.DestroyPanels();
    }
}

TEST_F(CustomBrushPanelWindow, APresetJoinsTheListOnceAndTheListIsSaved)
{
    CustomBrushOptionsPanel& p = Open();
    CustomBrushStyle* preset = MakeBrush(12, 12, 7.0f);
    preset->SetSize(15.0f);
    p.ApplyPreset(*preset, 3);
    // The preset becomes the current brush the first time already.
    EXPECT_EQ(7.0f, p.BrushStyle()->angle);
    EXPECT_EQ(L"30", Text(kBrushSizeEdit));
    EXPECT_EQ(0, p.SelectedBrush());
    p.ApplyPreset(*preset, 3);
    EXPECT_EQ(1, Count(p.WorkingList()));
    EXPECT_EQ(1, Count(p.LoadedList()));
    EXPECT_EQ(1, p.BrushList().GetCount());
    EXPECT_EQ(0, ReadSettingInt(L"Brush", L"Preset_3", -1));
    // The second time it is selected again, not added.
    EXPECT_EQ(7.0f, p.BrushStyle()->angle);
    EXPECT_EQ(L"30", Text(kBrushSizeEdit));
    p.ApplyPreset(*preset, 10); // no such preset
    EXPECT_EQ(1, Count(p.WorkingList()));
    delete preset;

    CustomBrushStyle* saved = nullptr;
    ASSERT_TRUE(ReadBrushListFile(list.c_str(), saved));
    ASSERT_EQ(1, Count(saved));
    EXPECT_EQ(7.0f, saved->angle);
    FreeBrushStampList(saved);
}

CustomBrushOptionsPanel* g_editedPanel = nullptr;
bool g_confirm = true;

bool AddOneBrush(HWND, CustomBrushStyle*& list, const StylePaint&, int& selected)
{
    // The panel is asked again while its editor is open.
    g_editedPanel->EditBrushStyle(kEditBrushStyleButton);
    CustomBrushStyle** tail = &list;
    int count = 0;
    while (*tail) {
        tail = &(*tail)->next;
        ++count;
    }
    *tail = MakeBrush(9, 9, 55.0f);
    (*tail)->SetSize(35.0f);
    selected = count;
    return g_confirm;
}

TEST_F(CustomBrushPanelWindow, EditBrushStyleTakesTheEditorsListOnceAtATime)
{
    WriteList(MakeBrush(8, 8, 10.0f));
    CustomBrushOptionsPanel& p = Open();
    RecordingFaultHooks faults;
    g_editedPanel = &p;
    CustomBrushOptionsPanel::SetEditorRunnerForTesting(AddOneBrush);

    // Cancelled: the working list still takes the editor's list with the brush made there, while the
    // saved list, the thumbnails and the panel's brush stay as they were.
    g_confirm = false;
    p.OnCommand(kEditBrushStyleButton, BN_CLICKED);
    EXPECT_EQ((std::vector<std::wstring>{L"editBrush|User cancelled"}), faults.lastFailures);
    EXPECT_EQ(2, Count(p.WorkingList()));
    EXPECT_EQ(1, Count(p.LoadedList()));
    EXPECT_EQ(1, p.BrushList().GetCount());
    EXPECT_TRUE(Notes().empty());

    g_confirm = true;
    p.OnCommand(kEditBrushStyleButton, BN_CLICKED);
    EXPECT_EQ((std::vector<std::wstring>{L"Brush style editing dialog is already open.",
                                         L"Brush style editing dialog is already open."}),
              g_messages);
    EXPECT_EQ((std::vector<std::wstring>{L"editBrush"}), faults.counters);
    // Confirmed: the brush made now (the third) gets its thumbnail and becomes the selected one.
    EXPECT_EQ(3, Count(p.WorkingList()));
    EXPECT_EQ(3, Count(p.LoadedList()));
    EXPECT_EQ(2, p.BrushList().GetCount());
    EXPECT_EQ(1, p.BrushList().GetSelectedIndex());
    EXPECT_EQ(2, p.SelectedBrush());
    EXPECT_EQ(55.0f, p.BrushStyle()->angle);
    EXPECT_EQ(L"70", Text(kBrushSizeEdit));
    EXPECT_EQ((std::vector<int>{2, 36, 35, 58}), Codes());
}

} // namespace
