// The Image Options and Information panels as a user reaches them, by posted input only: a picture
// inserted by "Insert Image...", selected by a click on the canvas, turned by the Image Options panel's
// clockwise button (the canvas shows it turned, the saved project file holds the rotation, read from the
// file's chunks by the test's own walker, and Undo turns it back); and the same picture made wider by a
// width typed into the Information panel, which also reports the pointer's place; and Apply and Cancel
// offered while the picture is skewed.
#include "shell/tests/ShellFrameFixture.h"

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "document/project/ProjectDocument.h"
#include "document/project/SaveDispatch.h"
#include "editor/canvas/CanvasView.h"
#include "editor/edit/EditCycle.h"
#include "editor/selection/SelectedElementSet.h"
#include "elements/images/ImageElement.h"
#include "elements/images/TransformTool.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/TempNames.h"
#include "imaging/LImage.h"
#include "panels/ToolPanelMakers.h"
#include "panels/images/ImageOptionsPanel.h"
#include "panels/info/InformationPanel.h"
#include "shell/EditorTools.h"
#include "testsupport/PaintedCanvas.h"
#include "tools/ToolPanelHost.h"
#include "ui/panels/OptionPanel.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The editor with its "Insert Image" file choice answered by the test.
class PictureEditor : public EditorWindow {
public:
    bool BrowseInsertPaths(std::vector<std::wstring>& paths, wchar_t*) override
    {
        paths = insertAnswer;
        return !paths.empty();
    }
    std::vector<std::wstring> insertAnswer;
};

std::wstring g_walkSavePath;

bool AnswerWalkSavePath(HWND, const wchar_t*, wchar_t* path, wchar_t*, const wchar_t*)
{
    wcsncpy(path, g_walkSavePath.c_str(), 259);
    return true;
}

// The rotations of the image elements of a project file, read from its tagged chunks alone: "lsdf" and a
// 12-byte stream header, then chunks of a 16-bit tag, a 16-bit value type (0 a container) and a 64-bit
// length, little-endian. An element chunk holds its type key (tag 2006, UTF-8) and its rotation (tag
// 1013, a 32-bit float).
void CollectImageRotations(const std::string& data, size_t start, size_t end, std::vector<float>& out)
{
    bool image = false;
    bool hasRotation = false;
    float rotation = 0;
    for (size_t at = start; at + 12 <= end;) {
        uint16_t tag = 0, kind = 0;
        uint64_t length = 0;
        std::memcpy(&tag, data.data() + at, 2);
        std::memcpy(&kind, data.data() + at + 2, 2);
        std::memcpy(&length, data.data() + at + 4, 8);
        const size_t payload = at + 12;
        if (length > end - payload)
            return;
        if (kind == 0)
            CollectImageRotations(data, payload, payload + length, out);
        else if (tag == 2006)
            image = data.compare(payload, 6, std::string("image\0", 6)) == 0;
        else if (tag == 1013 && length == 4) {
            std::memcpy(&rotation, data.data() + payload, 4);
            hasRotation = true;
        }
        at = payload + length;
    }
    if (image && hasRotation)
        out.push_back(rotation);
}

std::vector<float> ImageRotationsInFile(const std::wstring& path)
{
    std::vector<float> rotations;
    std::ifstream file(path.c_str(), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (data.size() < 20 || data.compare(0, 4, "lsdf") != 0)
        return rotations;
    CollectImageRotations(data, 12, data.size() - 4, rotations);
    return rotations;
}

class ImageOptionsWalkTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        ASSERT_TRUE(CreateUniqueTempFolder(m_folder));
        previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
        WriteSettingInt(L"Options", L"UnitDefault", 3); // pixels
        window = shelltest::CreateSeededFrame(editor, L"");
        ASSERT_NE(window, nullptr);
        editor.CreateMessageBar();
        shelltest::ShowFrameAt(window, 1000, 760);
        SaveProbes probes;
        probes.browseSavePath = AnswerWalkSavePath;
        oldProbes = InstallSaveProbes(probes);
    }
    void TearDown() override
    {
        InstallSaveProbes(oldProbes);
        shelltest::CloseFrame(window);
        SetToolPanelMaker(previousMaker);
        DeleteFolderRecursive(m_folder);
        SettingsTestRoot::TearDown();
    }
    std::wstring PathOf(const wchar_t* name) const { return std::wstring(m_folder) + L"\\" + name; }
    bool Settled()
    {
        return shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr;
        });
    }
    void PostCommand(int command) { PostMessageW(window, WM_COMMAND, command, 0); }
    void PostClick(HWND target, LPARAM at)
    {
        PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(target, WM_LBUTTONUP, 0, at);
    }
    // A click on the canvas at the page point, the pointer moved there first as a hand would.
    void PostCanvasClick(float x, float y)
    {
        const LPARAM at = shelltest::CanvasPointAt(*editor.Canvas(), x, y);
        PostMessageW(editor.Canvas()->Handle(), WM_MOUSEMOVE, 0, at);
        PostClick(editor.Canvas()->Handle(), at);
    }
    ImageElement* Picture()
    {
        Layer* layer = editor.Selection().CurrentLayer();
        return layer ? dynamic_cast<ImageElement*>(layer->elements) : nullptr;
    }
    // A new project with the red picture (200 x 100) inserted and selected; its box.
    LRectF InsertRedPicture()
    {
        PostCommand(kCmdNewProject);
        if (!shelltest::PumpUntil([this] { return editor.CurrentDocument() != nullptr; }) || !Settled())
            return LRectF{0, 0, 0, 0};
        LImage red;
        red.Create(0, 200, 100);
        red.Fill(0xFFFF0000u);
        const std::wstring picturePath = PathOf(L"red.png");
        EXPECT_TRUE(LImage::SaveToFile(red, picturePath.c_str()));
        editor.insertAnswer = {picturePath};
        PostCommand(kCmdInsertImage);
        if (!shelltest::PumpUntil([this] { return Picture() != nullptr; }) || !Settled())
            return LRectF{0, 0, 0, 0};
        return Picture()->GetProperties().GetRect();
    }
    // The canvas's pixel (0xRRGGBB) that shows the page point.
    uint32_t ShownAt(float x, float y)
    {
        CanvasView& canvas = *editor.Canvas();
        const PaintedCanvas painted(canvas);
        const LPARAM at = shelltest::CanvasPointAt(canvas, x, y);
        return painted.Rgb(GET_X_LPARAM(at), GET_Y_LPARAM(at));
    }

    PictureEditor editor;
    HWND window = nullptr;
    ToolPanelMaker previousMaker = nullptr;
    SaveProbes oldProbes;
    wchar_t m_folder[MAX_PATH] = {};
};

} // namespace

TEST_F(ImageOptionsWalkTest, TheClockwiseTurnRotatesTheSelectedPictureAndUndoTurnsItBack)
{
    const LRectF box = InsertRedPicture();
    ASSERT_FLOAT_EQ(200.0f, box.Width());
    const float cx = (box.left + box.right) / 2;
    const float cy = (box.top + box.bottom) / 2;
    ASSERT_FLOAT_EQ(200.0f, box.Width());

    // A click on the empty page lets it go; a click on it selects it and shows "Image Options".
    OptionPanel* panel = editor.Tools()->PanelHost()->GetPanel(ToolPanel::Image);
    ASSERT_NE(nullptr, panel);
    PostCanvasClick(cx, box.bottom + 120);
    ASSERT_TRUE(shelltest::PumpUntil([this] { return editor.Canvas()->CurrentTool() == nullptr; }))
            << editor.Selection().CountSelected();
    ASSERT_TRUE(Settled());
    const uint32_t page = ShownAt(cx + 30, cy - 80);
    EXPECT_NE(0xFF0000u, page);
    PostCanvasClick(cx, cy);
    ASSERT_TRUE(shelltest::PumpUntil([&] {
        return editor.Selection().CountSelected() == 1 && panel->IsPanelVisible() && IsWindowVisible(panel->Handle());
    }));

    // The panel's clockwise turn: a quarter turn the canvas shows (the picture now stands upright).
    HWND turn = GetDlgItem(panel->Handle(), ImageOptionsPanel::kTurnClockwise);
    ASSERT_NE(nullptr, turn);
    ASSERT_TRUE(IsWindowVisible(turn));
    RECT button = {};
    GetClientRect(turn, &button);
    PostClick(turn, MAKELPARAM(button.right / 2, button.bottom / 2));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return Picture() && Picture()->GetProperties().rotation == 90.0f; }));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(0xFF0000u, ShownAt(cx + 30, cy - 80));
    EXPECT_EQ(0xFF0000u, ShownAt(cx - 30, cy + 30));

    // Saved: the file holds the rotation.
    g_walkSavePath = PathOf(L"turned.qvl");
    PostCommand(kCmdSaveAs);
    ASSERT_TRUE(
            shelltest::PumpUntil([] { return GetFileAttributesW(g_walkSavePath.c_str()) != INVALID_FILE_ATTRIBUTES; }));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(std::vector<float>{90.0f}, ImageRotationsInFile(g_walkSavePath));

    // Undo: the picture lies as it was inserted.
    PostCommand(kCmdUndo);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return Picture() && Picture()->GetProperties().rotation == 0.0f; }));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(page, ShownAt(cx + 30, cy - 80));
    EXPECT_EQ(0xFF0000u, ShownAt(cx - 30, cy + 30));
}

TEST_F(ImageOptionsWalkTest, AWidthTypedIntoTheInformationPanelReachesTheSelectedPicture)
{
    const LRectF box = InsertRedPicture();
    ASSERT_FLOAT_EQ(200.0f, box.Width());
    const float cy = (box.top + box.bottom) / 2;
    // "Display Info Panel" expands the panel; the inserted picture is selected and its size shows.
    auto* panel = dynamic_cast<InformationPanel*>(editor.Tools()->PanelHost()->GetPanel(ToolPanel::Information));
    ASSERT_NE(nullptr, panel);
    PostCommand(kCmdDisplayInfoPanel);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !panel->IsCollapsed() && IsWindowVisible(panel->Handle()); }));
    HWND width = GetDlgItem(panel->Handle(), InformationPanel::kWidthField);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return IsWindowEnabled(width) != 0; }));
    wchar_t text[64] = {};
    GetWindowTextW(width, text, 64);
    EXPECT_STREQ(L"200 px", text);

    // The pointer over the picture: its place in pixels.
    const LPARAM over = shelltest::CanvasPointAt(*editor.Canvas(), box.left + 20, cy);
    PostMessageW(editor.Canvas()->Handle(), WM_MOUSEMOVE, 0, over);
    const std::wstring expected = L"(" + std::to_wstring(static_cast<int>(box.left) + 20) + L" , ";
    ASSERT_TRUE(shelltest::PumpUntil([&] {
        GetDlgItemTextW(panel->Handle(), InformationPanel::kMouseText, text, 64);
        return std::wstring(text).substr(0, expected.size()) == expected;
    })) << text;

    // A double click on the field's number selects it and 300 is typed over it: a second later the
    // picture is 300 pixels wide, from the same left edge, as one step of its own.
    RECT field = {};
    GetClientRect(width, &field);
    const LPARAM number = MAKELPARAM(field.right - 8, field.bottom / 2);
    PostClick(width, number);
    PostMessageW(width, WM_LBUTTONDBLCLK, MK_LBUTTON, number);
    PostMessageW(width, WM_LBUTTONUP, 0, number);
    for (const wchar_t digit : std::wstring(L"300"))
        PostMessageW(width, WM_CHAR, digit, 0);
    const uint32_t steps = editor.CurrentDocument()->currentProject->history.GetCount();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return Picture() && Picture()->GetProperties().width == 300.0f; }));
    ASSERT_TRUE(Settled());
    EXPECT_FLOAT_EQ(box.left, Picture()->GetProperties().x);
    EXPECT_EQ(steps + 1, editor.CurrentDocument()->currentProject->history.GetCount());
    EXPECT_EQ(0xFF0000u, ShownAt(box.left + 260, cy + 20));
}

TEST_F(ImageOptionsWalkTest, ApplyAndCancelShowWhileTheSelectedPictureIsSkewed)
{
    const LRectF box = InsertRedPicture();
    ASSERT_FLOAT_EQ(200.0f, box.Width());
    auto* panel = dynamic_cast<ImageOptionsPanel*>(editor.Tools()->PanelHost()->GetPanel(ToolPanel::Image));
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return IsWindowVisible(panel->Handle()) != 0; }));
    HWND apply = GetDlgItem(panel->Handle(), ImageOptionsPanel::kApply);
    HWND cancel = GetDlgItem(panel->Handle(), ImageOptionsPanel::kCancel);
    EXPECT_FALSE(IsWindowVisible(apply));

    // "Skew Element": the panel offers Apply and Cancel; Cancel drops the skew and both go.
    PostCommand(kCmdSkewElement);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return IsWindowVisible(apply) && IsWindowVisible(cancel); }));
    RECT button = {};
    GetClientRect(cancel, &button);
    PostClick(cancel, MAKELPARAM(button.right / 2, button.bottom / 2));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !IsWindowVisible(apply) && !IsWindowVisible(cancel); }));
    auto* tool = dynamic_cast<TransformTool*>(editor.Canvas()->CurrentTool());
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ(kTransformPlain, tool->GetActiveMode());
}
