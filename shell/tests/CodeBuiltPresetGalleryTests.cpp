// The editor's window builds the code-built presets through the installed maker: the galleries open
// with every item, and a picked button lands in the project as its elements in one step.
#include "shell/tests/ShellFrameFixture.h"

#include "document/bases/Element.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/galleries/PresetGalleries.h"
#include "newproject/presets/CodeBuiltPresetSource.h"
#include "shell/commands/CommandIds.h"
#include "targets/raster/RasterTarget.h"
#include "ui/skin/SkinColours.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

namespace {

// The program's maker, installed before the window is made.
class CodeBuiltGalleryTest : public shelltest::ShownEditorTest {
protected:
    CodeBuiltGalleryTest() : ShownEditorTest(L"HAgn") {}
    void SetUp() override
    {
        // The thumbnails are drawn into raster targets, as at the program's start.
        m_previousTargets = GetRasterTargetMaker();
        InstallRasterTargets();
        m_previous = InstallPresetSourceMaker(MakeCodeBuiltPresetSource);
        ShownEditorTest::SetUp();
    }
    void TearDown() override
    {
        ShownEditorTest::TearDown();
        InstallPresetSourceMaker(m_previous);
        InstallRasterTargetMaker(m_previousTargets);
    }

private:
    PresetSourceMaker m_previous = nullptr;
    RasterTargetMaker m_previousTargets;
};

int ElementsOf(const Project& project)
{
    int count = 0;
    for (const Layer* layer = project.layers; layer; layer = layer->next)
        for (const Element* element = layer->elements; element; element = element->next)
            ++count;
    return count;
}

// The pixels (0xAARRGGBB, top row first) of the gallery list's picture at the index, and its side.
std::vector<uint32_t> GalleryPicture(HWND list, int index, int& width, int& height)
{
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    IMAGEINFO info = {};
    if (!images || !ImageList_GetImageInfo(images, index, &info))
        return {};
    width = info.rcImage.right - info.rcImage.left;
    height = info.rcImage.bottom - info.rcImage.top;
    BITMAP strip = {};
    GetObjectW(info.hbmImage, sizeof(strip), &strip);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = strip.bmWidth;
    format.bmiHeader.biHeight = -strip.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> all(static_cast<size_t>(strip.bmWidth) * strip.bmHeight);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, info.hbmImage, 0, strip.bmHeight, all.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != strip.bmHeight)
        return {};
    std::vector<uint32_t> picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.push_back(all[static_cast<size_t>(info.rcImage.top + y) * strip.bmWidth + info.rcImage.left + x]);
    return picture;
}

} // namespace

TEST_F(CodeBuiltGalleryTest, TheGalleriesOpenWithEveryPresetAndAButtonIsAddedInOneStep)
{
    ASSERT_NE(editor.NewBlankProject(), nullptr);
    const struct {
        int command, first, count;
        const wchar_t* tip;
    } galleries[] = {
            {kCmdBannerButton, kCmdCallToActionFirst, 27, L"Add this button"},
            {kCmdBannerText, kCmdPresetTextFirst, 8, L"Add this text"},
            {kCmdShapeButton, kCmdShapeButtonFirst, 20, L"Add this shape"},
            {kCmdCustomShapes, kCmdShapeFirst, 20, L"Add this shape"},
            {kCmdResizeBanner, kCmdBannerSizeFirst, 25, L"Convert project to this size"},
            {kCmdPresetBrushes, kCmdPresetBrushFirst, 10, L"Select preset brush."},
    };
    for (const auto& gallery : galleries) {
        SCOPED_TRACE(gallery.command);
        ASSERT_TRUE(editor.OpenGallery(gallery.command));
        ASSERT_NE(editor.Gallery(), nullptr);
        EXPECT_STREQ(editor.Gallery()->TooltipText(gallery.first), gallery.tip);
        EXPECT_STREQ(editor.Gallery()->TooltipText(gallery.first + gallery.count - 1), gallery.tip);
        EXPECT_STRNE(editor.Gallery()->TooltipText(gallery.first + gallery.count), gallery.tip);
    }

    Project& project = *editor.CurrentDocument()->currentProject;
    const uint32_t steps = project.history.GetCount();
    const int before = ElementsOf(project);
    SendMessageW(window, WM_COMMAND, kCmdCallToActionFirst, 0);
    shelltest::Pump();
    EXPECT_EQ(ElementsOf(project), before + 2); // the rectangle and its text
    EXPECT_EQ(project.history.GetCount(), steps + 1);
    editor.CurrentDocument()->Undo();
    EXPECT_EQ(ElementsOf(project), before);
}

// The outline shapes, white strokes on a transparent ground, show on the dark skin's background with
// every side of their outline, and a picked one lands in the project as one element in one step.
TEST_F(CodeBuiltGalleryTest, TheOutlineShapesShowOnTheDarkGroundAndOneIsAddedInOneStep)
{
    ASSERT_NE(editor.NewBlankProject(), nullptr);
    ASSERT_TRUE(editor.OpenGallery(kCmdCustomShapes));
    ASSERT_NE(editor.Gallery(), nullptr);
    HWND list = GetDlgItem(editor.Gallery()->Handle(), kGalleryListId);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0)), GetSkinDarkColour());

    // The square: each side a white line drawn across most of the picture.
    int width = 0, height = 0;
    const std::vector<uint32_t> square = GalleryPicture(list, 3, width, height);
    ASSERT_FALSE(square.empty());
    std::vector<int> rows(height), columns(width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const uint32_t p = square[static_cast<size_t>(y) * width + x]; (p >> 24) > 0 && (p & 0xFF) > 0) {
                ++rows[y];
                ++columns[x];
            }
    auto lineIn = [](const std::vector<int>& counts, int from, int to, int least) {
        for (int i = from; i < to; ++i)
            if (counts[i] > least)
                return true;
        return false;
    };
    EXPECT_TRUE(lineIn(rows, 0, height / 2, width / 2)) << "top";
    EXPECT_TRUE(lineIn(rows, height / 2, height, width / 2)) << "bottom";
    EXPECT_TRUE(lineIn(columns, 0, width / 2, height / 2)) << "left";
    EXPECT_TRUE(lineIn(columns, width / 2, width, height / 2)) << "right";

    Project& project = *editor.CurrentDocument()->currentProject;
    const uint32_t steps = project.history.GetCount();
    const int before = ElementsOf(project);
    SendMessageW(window, WM_COMMAND, kCmdShapeFirst + 3, 0);
    shelltest::Pump();
    EXPECT_EQ(ElementsOf(project), before + 1);
    EXPECT_EQ(project.history.GetCount(), steps + 1);
    editor.CurrentDocument()->Undo();
    EXPECT_EQ(ElementsOf(project), before);
}
