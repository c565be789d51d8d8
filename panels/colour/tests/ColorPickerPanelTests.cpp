#include "panels/colour/ColorPickerPanel.h"

#include "foundation/settings/LSettings.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/panels/PanelStacking.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// The editor window of the tests: it records the panel's notifications (and, as the column's parent,
// the collapse notices that come through the column).
class ColourEditorWindow : public uitest::NotingDialog {
public:
    ColourEditorWindow()
    {
        for (int code : {2, 37, 62, 97, 100, 109, 150})
            Listen(code);
    }
    // The notes without the height notices (109), which follow every refresh.
    std::vector<Note> Changes() const
    {
        std::vector<Note> changes;
        for (const Note& note : notes)
            if (note.code != 109)
                changes.push_back(note);
        return changes;
    }
};

using Note = ColourEditorWindow::Note;

// The picker the tests install: answers with the colour set here, or refuses.
struct TestPicker {
    static inline bool accept = true;
    static inline LColor answer = {};
    static inline int runs = 0;
    static bool Run(LWindow*, LColor& colour, bool)
    {
        ++runs;
        if (accept)
            colour = answer;
        return accept;
    }
};

struct MenuAnswer {
    static inline int chosen = 0;
    static inline std::vector<int> shown;
    static int Choose(const int* items, int count)
    {
        shown.assign(items, items + count);
        return chosen;
    }
};

struct MessageHeard {
    static inline std::wstring text;
    static inline std::wstring caption;
    static void Show(const wchar_t* t, const wchar_t* c)
    {
        text = t;
        caption = c;
    }
};

// The colour panel in a column of the editor window, with the basic-colours feature pinned.
class ColourPanelWindow : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        PinBasicColours(false);
        previousPicker = SetColourPickerHook(TestPicker::Run);
        ColorPickerPanel::SetMenuChooserForTesting(MenuAnswer::Choose);
        ColorPickerPanel::SetMessageSinkForTesting(MessageHeard::Show);
        TestPicker::accept = true;
        TestPicker::runs = 0;
        MenuAnswer::chosen = 0;
        MessageHeard::text.clear();
    }
    void TearDown() override
    {
        column.DestroyPanels();
        if (column.Handle())
            DestroyWindow(column.Handle());
        editor.reset();
        SetColourPickerHook(previousPicker);
        ColorPickerPanel::SetMenuChooserForTesting(nullptr);
        ColorPickerPanel::SetMessageSinkForTesting(nullptr);
        SettingsTestRoot::TearDown();
    }
    void PinBasicColours(bool on)
    {
        WriteSettingString(L"Software", L"SVar", on ? L"QUORVELBscclrswatchonMpir" : L"QUORVELBscclrswatchoffMpir");
    }
    void WriteSwatch(int index, COLORREF colour, int alpha)
    {
        wchar_t name[32];
        const int parts[4] = {GetRValue(colour), GetGValue(colour), GetBValue(colour), alpha};
        const wchar_t* channels[4] = {L"R", L"G", L"B", L"A"};
        for (int i = 0; i < 4; ++i) {
            std::swprintf(name, 32, L"Swatch%d_%ls", index, channels[i]);
            WriteSettingInt(L"ColorPalette", name, parts[i]);
        }
    }
    // The panel made and added as the tool panel host adds it.
    ColorPickerPanel& Open()
    {
        editor = std::make_unique<uitest::Demo<ColourEditorWindow>>();
        column.Create(editor->handle);
        MoveWindow(column.Handle(), 0, 0, 320, 900, TRUE);
        panel = new ColorPickerPanel(editor->handle);
        panel->SetCollapsed(false);
        EXPECT_TRUE(column.AddPanel(panel));
        editor->object.notes.clear();
        return *panel;
    }
    std::vector<Note> Changes() const { return editor->object.Changes(); }
    void ClearNotes() { editor->object.notes.clear(); }
    LColor Stroke() const { return panel->GetStrokePaint().GetColour(); }
    LColor Fill() const { return panel->GetFillPaint().GetColour(); }
    void Command(int id) { panel->OnCommand(static_cast<WPARAM>(id), 0); }

    ColourPickerHook previousPicker = nullptr;
    std::unique_ptr<uitest::Demo<ColourEditorWindow>> editor;
    OptionPanelHost column{nullptr};
    ColorPickerPanel* panel = nullptr; // the column's
};

constexpr WPARAM kPanel = 4032;

} // namespace

TEST_F(ColourPanelWindow, PaletteShowsBasicColoursThenTheLatestStored)
{
    const COLORREF basic[8] = {0x0000FF, 0x008000, 0xFF0000, 0x00FFFF, 0x0080FF, 0xFF00FF, 0xFFFFFF, 0x000000};
    struct Case {
        bool basic;
        int stored;
        int firstShown; // the stored index slot 8 (with basic colours) or slot 0 shows
    };
    for (const Case c : {Case{true, 3, 0}, Case{true, 12, 4}, Case{false, 16, 0}}) {
        DeleteSettingsSection(L"ColorPalette");
        PinBasicColours(c.basic);
        for (int i = 0; i < c.stored; ++i)
            WriteSwatch(i, RGB(i, 2 * i, 3 * i), 100 + i);
        ColorPickerPanel shown(nullptr);
        const int base = c.basic ? 8 : 0;
        for (int slot = 0; slot < kColourPaletteCount; ++slot) {
            const ColourCompareSwatch::Colour colour = shown.PaletteSwatch(slot)->NewColour();
            const int index = c.firstShown + slot - base;
            if (slot < base) {
                EXPECT_EQ(basic[slot], colour.colour) << slot;
                EXPECT_TRUE(shown.PaletteHasColour(slot));
            } else if (index < c.stored) {
                EXPECT_EQ(RGB(index, 2 * index, 3 * index), colour.colour) << slot << " " << c.stored;
                EXPECT_EQ(100 + index, colour.alpha);
                EXPECT_TRUE(shown.PaletteHasColour(slot));
            } else {
                EXPECT_EQ(RGB(255, 255, 255), colour.colour) << slot;
                EXPECT_FALSE(shown.PaletteHasColour(slot)) << slot;
            }
        }
    }

    // A swatch with only its red value stored reads the rest as 255.
    DeleteSettingsSection(L"ColorPalette");
    PinBasicColours(false);
    WriteSettingInt(L"ColorPalette", L"Swatch0_R", 10);
    ColorPickerPanel alone(nullptr);
    EXPECT_EQ(RGB(10, 255, 255), alone.PaletteSwatch(0)->NewColour().colour);
    EXPECT_EQ(255, alone.PaletteSwatch(0)->NewColour().alpha);
    EXPECT_FALSE(alone.PaletteHasColour(1));
}

TEST_F(ColourPanelWindow, ControlsAndTheirStartingPaints)
{
    ColorPickerPanel& p = Open();
    for (int id : {1003, 1005, 1006, 1020, 1021, 2020, 2035})
        EXPECT_NE(nullptr, GetDlgItem(p.Handle(), id)) << id;
    EXPECT_TRUE(p.ControlsCreated());
    // The stroke and fill buttons show their swatch pictures.
    for (int id : {1003, 1006}) {
        HWND button = GetDlgItem(p.Handle(), id);
        BUTTON_IMAGELIST images = {};
        SendMessageW(button, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
        const LRESULT icon = SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0);
        const LRESULT bitmap = SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0);
        EXPECT_TRUE(icon || bitmap || images.himl) << id;
    }
    EXPECT_EQ((LColor{0x000000, 255}), Stroke());
    EXPECT_EQ((LColor{0xFFFFFF, 255}), Fill());
    EXPECT_STREQ(L"Stroke", p.StrokeLabel());
    EXPECT_STREQ(L"Fill", p.Swatches().Label(1006));
    EXPECT_LT(0, p.PaletteHeight());
    EXPECT_LT(p.PaletteHeight(), p.ContentHeight());

    // The label follows the tool and is redrawn only when it differs.
    p.SetStrokeLabel(L"Font");
    EXPECT_STREQ(L"Font", p.StrokeLabel());

    // Neither paint in use: the panel collapses and tells its host (lparam 1: it was expanded).
    p.SetPaintsUsed(false, false);
    EXPECT_TRUE(p.IsCollapsed());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(p.Handle(), 1003)));
    bool told = false;
    for (const Note& note : editor->object.notes)
        told |= note.code == 100 && note.wparam == kPanel && note.lparam == 1;
    EXPECT_TRUE(told);
    p.SetPaintsUsed(true, false);
    EXPECT_FALSE(p.IsCollapsed());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(p.Handle(), 1006)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(p.Handle(), 1003)));
}

TEST_F(ColourPanelWindow, RemovedPaintsComeBackAsTheyWere)
{
    ColorPickerPanel& p = Open();
    // A gradient stroke removed and restored is the gradient again.
    Command(kColourGradientStroke);
    ASSERT_NE(nullptr, p.StrokeGradient());
    EXPECT_FALSE(p.IsFillEditorShown());
    ClearNotes();
    Command(kColourRemoveStroke);
    EXPECT_EQ(nullptr, p.StrokeGradient());
    EXPECT_EQ(0, Stroke().alpha);
    EXPECT_EQ((std::vector<Note>{{2, kPanel, 1009}, {37, 0, 0}}), Changes());
    ClearNotes();
    Command(kColourRestoreStroke);
    EXPECT_NE(nullptr, p.StrokeGradient());
    EXPECT_TRUE(p.GetStrokePaint().IsGradient());
    EXPECT_EQ((std::vector<Note>{{2, kPanel, 1011}, {37, 0, 0}}), Changes());

    // A stroke that was already transparent comes back opaque.
    p.SetStrokePaint(PaintValue::FromColour(LColor{RGB(1, 2, 3), 255}), true);
    p.SetStrokePaint(PaintValue::FromColour(LColor{RGB(1, 2, 3), 0}), true);
    Command(kColourRemoveStroke);
    Command(kColourRestoreStroke);
    EXPECT_EQ((LColor{RGB(1, 2, 3), 255}), Stroke());

    // A fill of alpha 0 removed and restored stays at 0.
    p.SetFillPaint(PaintValue::FromColour(LColor{RGB(4, 5, 6), 0}));
    ClearNotes();
    Command(kColourRemoveFill);
    Command(kColourRestoreFill);
    EXPECT_EQ((LColor{RGB(4, 5, 6), 0}), Fill());
    EXPECT_EQ((std::vector<Note>{{2, kPanel, 1006}, {62, 0, 0}, {2, kPanel, 1006}, {62, 0, 0}}), Changes());

    // A gradient fill removed and restored is the gradient again.
    Command(kColourFillWithGradient);
    ASSERT_TRUE(p.GetFillPaint().IsGradient());
    Command(kColourRemoveFill);
    EXPECT_FALSE(p.GetFillPaint().IsGradient());
    Command(kColourRestoreFill);
    EXPECT_TRUE(p.GetFillPaint().IsGradient());
}

TEST_F(ColourPanelWindow, SwapCopyAndMenusFollowTheGradientRule)
{
    ColorPickerPanel& p = Open();
    p.SetStrokePaint(PaintValue::FromColour(LColor{RGB(255, 0, 0), 255}), true);
    Command(kColourFillWithGradient);
    p.SetGradientStrokeAllowed(false);
    ClearNotes();
    // A gradient fill cannot reach the stroke while gradient strokes are off: only the fill changes.
    Command(kColourSwapButton);
    EXPECT_EQ((LColor{RGB(255, 0, 0), 255}), Fill());
    EXPECT_FALSE(p.GetFillPaint().IsGradient());
    EXPECT_EQ((LColor{RGB(255, 0, 0), 255}), Stroke());
    EXPECT_EQ((std::vector<Note>{{2, kPanel, 1005}, {37, 0, 0}}), Changes());

    // The menus: no gradient stroke offered; "Copy from Fill" greyed for a gradient fill.
    Command(kColourFillWithGradient);
    int items[8];
    const int strokeCount = p.BuildStrokeMenu(items, 8);
    EXPECT_EQ((std::vector<int>{1003, 1009, -1015}), std::vector<int>(items, items + strokeCount));
    p.SetGradientStrokeAllowed(true);
    p.SetStrokeRemovable(false);
    const int allowedCount = p.BuildStrokeMenu(items, 8);
    EXPECT_EQ((std::vector<int>{1003, 1019, 1015}), std::vector<int>(items, items + allowedCount));
    const int fillCount = p.BuildFillMenu(items, 8);
    EXPECT_EQ((std::vector<int>{1006, 1016, 1010, 1014, 1018}), std::vector<int>(items, items + fillCount));

    // A command chosen from the drop-down runs.
    MenuAnswer::chosen = kColourCopyFromStroke;
    ClearNotes();
    Command(kColourFillMenu);
    EXPECT_EQ(5u, MenuAnswer::shown.size());
    EXPECT_EQ((LColor{RGB(255, 0, 0), 255}), Fill());
    EXPECT_EQ((std::vector<Note>{{2, kPanel, 1006}, {37, 0, 0}}), Changes());
}

TEST_F(ColourPanelWindow, PaletteClicksApplyToThePaintsInUse)
{
    WriteSwatch(0, RGB(10, 20, 30), 200);
    ColorPickerPanel& p = Open();
    p.LoadPalette();

    // Neither paint in use: a message and nothing else.
    p.SetPaintsUsed(false, false);
    ClearNotes();
    Command(kColourFirstSwatch);
    EXPECT_EQ(L"Selection doesn't use fill or stroke color property.", MessageHeard::text);
    EXPECT_EQ(L"Color Swatch", MessageHeard::caption);
    EXPECT_TRUE(Changes().empty());

    // Only the stroke in use: the swatch goes straight to it.
    p.SetPaintsUsed(false, true);
    ClearNotes();
    Command(kColourFirstSwatch);
    EXPECT_EQ((LColor{RGB(10, 20, 30), 200}), Stroke());
    EXPECT_EQ((std::vector<Note>{{2, kPanel, 1003}, {37, 0, 0}}), Changes());
    EXPECT_TRUE(p.IsPaletteSwatchSelected(0));

    // Both in use: the menu decides; an empty (white) swatch applies like any other.
    p.SetPaintsUsed(true, true);
    MenuAnswer::chosen = kColourPaletteFill;
    Command(kColourFirstSwatch + 5);
    EXPECT_EQ((std::vector<int>{2050, 2051}), MenuAnswer::shown);
    EXPECT_EQ((LColor{RGB(255, 255, 255), 255}), Fill());
    EXPECT_TRUE(p.IsPaletteSwatchSelected(5));
    EXPECT_FALSE(p.IsPaletteSwatchSelected(0));
}

TEST_F(ColourPanelWindow, ColourDialogEditsTheButtonsPaint)
{
    ColorPickerPanel& p = Open();
    // A new colour for a removed stroke makes it opaque; the same colour keeps it removed.
    p.SetStrokePaint(PaintValue::FromColour(LColor{RGB(1, 1, 1), 0}), true);
    TestPicker::answer = {RGB(0x1A, 0x20, 0), 0};
    ClearNotes();
    Command(kColourStrokeButton);
    EXPECT_EQ((LColor{RGB(0x1A, 0x20, 0), 255}), Stroke());
    EXPECT_EQ((std::vector<Note>{{150, 1, 0}, {2, kPanel, 1003}, {37, 0, 0}, {150, 0, 0}}), Changes());
    p.SetStrokePaint(PaintValue::FromColour(LColor{RGB(1, 1, 1), 0}), true);
    TestPicker::answer = {RGB(1, 1, 1), 0};
    Command(kColourStrokeButton);
    EXPECT_EQ((LColor{RGB(1, 1, 1), 0}), Stroke());

    // A refused or cancelled dialog changes nothing, but the editor hears it open and close.
    TestPicker::accept = false;
    ClearNotes();
    Command(kColourFillButton);
    EXPECT_EQ((LColor{0xFFFFFF, 255}), Fill());
    EXPECT_EQ((std::vector<Note>{{150, 1, 0}, {150, 0, 0}}), Changes());

    // A gradient fill while the stroke editor shows: the first click only shows the fill editor.
    TestPicker::accept = true;
    TestPicker::answer = {RGB(7, 8, 9), 255};
    Command(kColourFillWithGradient);
    Command(kColourGradientStroke);
    EXPECT_FALSE(p.IsFillEditorShown());
    TestPicker::runs = 0;
    Command(kColourFillButton);
    EXPECT_TRUE(p.IsFillEditorShown());
    EXPECT_EQ(0, TestPicker::runs);
    Command(kColourFillButton);
    EXPECT_EQ(1, TestPicker::runs);
    EXPECT_EQ((LColor{RGB(7, 8, 9), 255}), Fill());
    EXPECT_FALSE(p.GetFillPaint().IsGradient());

    // The tool buttons ask for their tool only when not already pressed.
    ClearNotes();
    Command(kColourFillTool);
    p.SetToolButtons(false, true);
    Command(kColourEyedropper);
    EXPECT_EQ((std::vector<Note>{{97, 1, 0}}), Changes());
    EXPECT_TRUE(IsItemToggled(&p, kColourEyedropper));
    EXPECT_FALSE(IsItemToggled(&p, kColourFillTool));
}
