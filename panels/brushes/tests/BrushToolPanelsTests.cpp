// The pixel brush, colorize brush and eraser panels: typed sizes and their range messages, the density
// the host reads as the pixel tool's opacity, the mode buttons and keys, the pixel tool's hand-offs and
// the colorize settings.
#include "panels/brushes/ColorizeBrushPanel.h"
#include "panels/brushes/EraserOptionsPanel.h"
#include "panels/brushes/PixelBrushOptionsPanel.h"

#include "editor/canvas/CanvasBrushRecord.h"
#include "elements/pixelart/PixelBrushTool.h"
#include "foundation/memory/LBuffer.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/PixelFormat.h"
#include "panels/colour/ColorPickerPanel.h"
#include "testsupport/EditTyping.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/PanelColumnWindow.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const bool kBrushPanelsGdiplus = RegisterGdiplusSession();
const bool kBrushPanelsCodecs = RegisterImageCodecsSession();

// The brush panels in a column of a shown editor window, with a colour panel of their own.
class BrushPanelWindow : public PanelColumnWindow {
protected:
    void SetUp() override
    {
        PanelColumnWindow::SetUp();
        OpenColumn({2, 35, 36, 37, 58, 82, 156});
        // The colour panel works as the host's does: with its window, in the column.
        colourPanel = &AddToColumn(new ColorPickerPanel(NotifyWindow()));
        colourPanel->SetStrokePaint(PaintValue::FromColour(LColor{RGB(10, 20, 30), 255}), false);
    }
    void TearDown() override
    {
        CloseColumn();
        PanelColumnWindow::TearDown();
    }
    template <typename Panel>
    Panel& Add(Panel* panel)
    {
        return AddToColumn(panel);
    }
    static std::wstring Text(const OptionPanel& panel, int id) { return ItemText(panel, id); }
    HWND Notify() const { return NotifyWindow(); }

    ColorPickerPanel* colourPanel = nullptr; // the column's
};

TEST_F(BrushPanelWindow, EraserSizeAppliesInRangeAndLeavingOutOfRangeMovesToTheBound)
{
    EraserOptionsPanel& panel = Add(new EraserOptionsPanel(Notify()));
    EXPECT_EQ(10, panel.Size());
    Type(panel, kEraserSizeEdit, L"40");
    EXPECT_EQ(40, panel.Size());
    ASSERT_EQ(1u, Notes().size());
    EXPECT_EQ((Note{36, 40, 0}), Notes()[0]);

    // Out of range while typing: nothing; leaving the field: the nearer bound, applied, and the message.
    Notes().clear();
    Type(panel, kEraserSizeEdit, L"900");
    EXPECT_EQ(40, panel.Size());
    EXPECT_TRUE(Notes().empty());
    panel.OnCommand(kEraserSizeLeft, 0);
    EXPECT_STREQ(L"Eraser size must be between 1 and 500", panel.LastMessage());
    EXPECT_EQ(500, panel.Size());
    EXPECT_EQ(L"500", Text(panel, kEraserSizeEdit));

    // The host's size: clamped, and applied only when it differs from the field.
    Notes().clear();
    panel.SetToolSize(0.0f);
    EXPECT_EQ(1, panel.Size());
    EXPECT_EQ(1.0f, panel.ToolSize());
    ASSERT_EQ(1u, Notes().size());
    EXPECT_EQ((Note{36, 1, 0}), Notes()[0]);
    panel.SetStrokeSize(1);
    EXPECT_EQ(1u, Notes().size());
}

// A click in the size field, which puts the caret after the number, selects it: the digits typed
// then make the new size instead of being added to the old one (10 and 25 gave 1025).
TEST_F(BrushPanelWindow, AClickInTheEraserSizeFieldSelectsItSoTypedDigitsReplaceTheSize)
{
    EraserOptionsPanel& panel = Add(new EraserOptionsPanel(Notify()));
    HWND edit = GetDlgItem(panel.Handle(), kEraserSizeEdit);
    ASSERT_NE(nullptr, edit);
    uitest::ClickAtTheEnd(edit);
    ASSERT_EQ(edit, GetFocus());
    Notes().clear();
    uitest::TypeChars(edit, L"25");
    EXPECT_EQ(L"25", Text(panel, kEraserSizeEdit));
    EXPECT_EQ(25, panel.Size());
    ASSERT_FALSE(Notes().empty());
    EXPECT_EQ((Note{36, 25, 0}), Notes().back());
}

TEST_F(BrushPanelWindow, ColorizeSlidersStoreTheirValuesAndReportAtTheEndOfADrag)
{
    ColorizeBrushPanel& panel = Add(new ColorizeBrushPanel(Notify()));
    EXPECT_EQ(50, panel.Size());
    EXPECT_EQ(100, panel.Hardness());
    EXPECT_EQ(255, panel.Strength());
    EXPECT_EQ(L"100", Text(panel, kColorizeStrengthValue));

    struct Case {
        int slider, moved, ended, position;
    };
    const Case cases[] = {{kColorizeSizeSlider, kColorizeSizeMoved, kColorizeSizeEnded, 120},
                          {kColorizeHardnessSlider, kColorizeHardnessMoved, kColorizeHardnessEnded, 30},
                          {kColorizeStrengthSlider, kColorizeStrengthMoved, kColorizeStrengthEnded, 50}};
    for (const Case& c : cases) {
        SendDlgItemMessageW(panel.Handle(), c.slider, TBM_SETPOS, TRUE, c.position);
        panel.OnCommand(c.moved, 0);
        EXPECT_TRUE(Notes().empty()) << c.slider;
        panel.OnCommand(c.ended, 0);
        ASSERT_EQ(1u, Notes().size()) << c.slider;
        EXPECT_EQ(156, Notes()[0].code);
        Notes().clear();
    }
    EXPECT_EQ(120, panel.Size());
    EXPECT_EQ(30, panel.Hardness());
    EXPECT_EQ(127, panel.Strength()); // 50 % cut toward zero
    EXPECT_EQ(L"50", Text(panel, kColorizeStrengthValue));
    EXPECT_EQ(L"120", Text(panel, kColorizeSizeValue));

    // "Erase" disables itself and enables "Colorize"; each choice reports.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel.Handle(), kColorizeModeButton)));
    panel.OnCommand(kColorizeEraseButton, BN_CLICKED);
    EXPECT_EQ(1, panel.Mode());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel.Handle(), kColorizeEraseButton)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel.Handle(), kColorizeModeButton)));
    ASSERT_EQ(1u, Notes().size());
    EXPECT_EQ(156, Notes()[0].code);

    // The canvas's colourise brush: the sliders' values, the erase mode paints from the alternate picture.
    CanvasBrushRecord brush;
    ASSERT_TRUE(panel.BuildBrushRecord(brush));
    EXPECT_FLOAT_EQ(120.0f, brush.size);
    EXPECT_EQ(30, brush.sharpness);
    EXPECT_EQ(127, brush.opacity);
    EXPECT_TRUE(brush.useAlternateImage);
}

TEST_F(BrushPanelWindow, PixelBrushSizeIsClampedToThirtyTwoWithItsMessage)
{
    PixelBrushOptionsPanel& panel = Add(new PixelBrushOptionsPanel(colourPanel, Notify()));
    EXPECT_EQ(1, panel.Size());
    Type(panel, kPixelSizeEdit, L"40");
    EXPECT_EQ(1, panel.Size()); // out of range: not taken while typing
    panel.OnCommand(kPixelSizeLeft, 0);
    EXPECT_STREQ(L"Size must be between 1 and 32", panel.LastMessage());
    EXPECT_EQ(32, panel.Size());
    EXPECT_EQ(32, panel.PixelBrushSetting());
    EXPECT_EQ(L"32", Text(panel, kPixelSizeEdit));
    const std::vector<Note> expected = {{36, 32, 0}, {35, 0, 0}};
    EXPECT_EQ(expected, Notes());
}

TEST_F(BrushPanelWindow, PixelBrushDensityIsTheToolsOpacity)
{
    PixelBrushOptionsPanel& panel = Add(new PixelBrushOptionsPanel(colourPanel, Notify()));
    EXPECT_EQ(100, SendDlgItemMessageW(panel.Handle(), kPixelDensitySlider, TBM_GETPOS, 0, 0));
    SendDlgItemMessageW(panel.Handle(), kPixelDensitySlider, TBM_SETPOS, TRUE, 50);
    panel.OnCommand(kPixelDensityMoved, 0);
    EXPECT_TRUE(Notes().empty()); // every move: the label only
    EXPECT_EQ(L"50%", Text(panel, kPixelDensityValue));
    EXPECT_EQ(128, panel.Opacity());
    panel.OnCommand(kPixelDensityEnded, 0);
    const std::vector<Note> expected = {{37, 1, 1}, {2, kPixelBrushPanelId, kPixelDensitySlider}};
    EXPECT_EQ(expected, Notes());

    // The tool takes the stroke colour at that density, its size and mode.
    PixelBrushTool tool(nullptr);
    PixelCell cells[2] = {{1, 1, RGB(200, 0, 0), 255}, {2, 1, RGB(200, 0, 0), 255}};
    cells[0].next = &cells[1];
    tool.LoadCells(2, cells);
    panel.SetToolSize(5.0f);
    panel.ApplyToTool(tool);
    EXPECT_EQ(5, tool.GetBrushSize());
    ASSERT_TRUE(tool.SelectInRect(LRectF{0, 0, 3, 3}));
    panel.ApplyToTool(tool); // recolours the selected cells
    uint32_t colourOut = 0;
    uint8_t alpha = 0;
    ASSERT_TRUE(tool.GetSelectionColour(colourOut, alpha));
    EXPECT_EQ(RGB(10, 20, 30), colourOut);
    EXPECT_EQ(128, alpha);
}

TEST_F(BrushPanelWindow, PixelBrushModesFollowTheCellsAndTheKeys)
{
    PixelBrushOptionsPanel& panel = Add(new PixelBrushOptionsPanel(colourPanel, Notify()));
    panel.SetSelectionMark(true, false);
    PixelBrushTool tool(nullptr);
    // An element without cells: only "Draw".
    panel.LoadFromTool(&tool);
    EXPECT_FALSE(panel.EditModesEnabled());
    EXPECT_TRUE(panel.OnKey('E')); // "Erase" waits for cells
    EXPECT_EQ(kPixelModeDraw, panel.Mode());
    EXPECT_TRUE(Notes().empty());

    PixelCell cell(4, 4, RGB(1, 2, 3), 255);
    tool.LoadCells(1, &cell);
    panel.LoadFromTool(&tool);
    EXPECT_TRUE(panel.EditModesEnabled());
    EXPECT_TRUE(panel.OnKey('E'));
    EXPECT_EQ(kPixelModeErase, panel.Mode());
    ASSERT_EQ(1u, Notes().size());
    EXPECT_EQ(35, Notes()[0].code);
    EXPECT_TRUE(panel.OnKey('E')); // again: no change, nothing sent
    EXPECT_EQ(1u, Notes().size());
    EXPECT_FALSE(panel.OnKey('X'));
    // The reload after the change hands the mode to the tool.
    panel.LoadFromTool(&tool);
    EXPECT_EQ(kPixelModeErase, tool.GetMode());

    // Selected cells choose "Move"; an emptied element "Draw".
    ASSERT_TRUE(tool.SelectInRect(LRectF{0, 0, 10, 10}));
    panel.SyncFromSelection(tool);
    EXPECT_EQ(kPixelModeMove, panel.Mode());
    EXPECT_EQ(kPixelModeMove, tool.GetMode());
    tool.LoadCells(0, nullptr);
    panel.SyncFromSelection(tool);
    EXPECT_EQ(kPixelModeDraw, panel.Mode());
    EXPECT_FALSE(panel.EditModesEnabled());
}

TEST_F(BrushPanelWindow, PixelBrushButtonsTakeTheirPictureFilesOrTheBuiltInOnes)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"quorvel-brush-pictures";
    CreateDirectoryW(path.c_str(), nullptr);
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 8, 8);
    picture.Fill(0xFF00FF00u);
    LBuffer png;
    ASSERT_EQ(0, LImage::EncodeToMemory(picture, png, kMemoryImagePng));
    const std::wstring file = path + L"\\brush_erase.png";
    HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, out);
    DWORD written = 0;
    WriteFile(out, png.data, static_cast<DWORD>(png.size), &written, nullptr);
    CloseHandle(out);
    PixelBrushOptionsPanel::SetPictureFolderForTesting(path.c_str());
    PixelBrushOptionsPanel& panel = Add(new PixelBrushOptionsPanel(colourPanel, Notify()));
    PixelBrushOptionsPanel::SetPictureFolderForTesting(nullptr);
    DeleteFileW(file.c_str());
    RemoveDirectoryW(path.c_str());
    EXPECT_FALSE(panel.HasFilePicture(0));
    EXPECT_TRUE(panel.HasFilePicture(1));
    // Every button shows a picture: the file's, else the built-in one.
    for (int id : {kPixelDrawButton, kPixelEraseButton, kPixelMoveButton}) {
        BUTTON_IMAGELIST images = {};
        SendDlgItemMessageW(panel.Handle(), id, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
        const LRESULT icon = SendDlgItemMessageW(panel.Handle(), id, BM_GETIMAGE, IMAGE_ICON, 0);
        const LRESULT bitmap = SendDlgItemMessageW(panel.Handle(), id, BM_GETIMAGE, IMAGE_BITMAP, 0);
        EXPECT_TRUE(icon || bitmap || images.himl) << id;
    }
}

} // namespace
