// The Image Options panel as a user reaches it, by posted input only: a picture inserted by "Insert
// Image...", selected by a click on the canvas, turned by the panel's clockwise button; the canvas shows
// it turned, the saved project file holds the rotation (read from the file's chunks by the test's own
// walker), and Undo turns it back.
#include "shell/tests/ShellFrameFixture.h"

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "document/project/ProjectDocument.h"
#include "document/project/SaveDispatch.h"
#include "editor/canvas/CanvasView.h"
#include "editor/edit/EditCycle.h"
#include "editor/selection/SelectedElementSet.h"
#include "elements/images/ImageElement.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/TempNames.h"
#include "imaging/LImage.h"
#include "panels/ToolPanelMakers.h"
#include "panels/images/ImageOptionsPanel.h"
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
    PostCommand(kCmdNewProject);
    ASSERT_TRUE(shelltest::PumpUntil([this] { return editor.CurrentDocument() != nullptr; }));
    ASSERT_TRUE(Settled());

    // "Insert Image..." with a red picture twice as wide as high.
    LImage red;
    red.Create(0, 200, 100);
    red.Fill(0xFFFF0000u);
    const std::wstring picturePath = PathOf(L"red.png");
    ASSERT_TRUE(LImage::SaveToFile(red, picturePath.c_str()));
    editor.insertAnswer = {picturePath};
    PostCommand(kCmdInsertImage);
    ASSERT_TRUE(shelltest::PumpUntil([this] { return Picture() != nullptr; }));
    ASSERT_TRUE(Settled());
    const LRectF box = Picture()->GetProperties().GetRect();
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
