// The drop handler's file list and the holders of one owned object.
#include "editor/files/DroppedFileList.h"
#include "foundation/memory/LMemory.h"
#include "graphics/OwnedFont.h"
#include "imaging/brush/OwnedBrushStyle.h"
#include "ui/window/OwnedMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(DroppedFileList, FreesItsPathsAndEveryExtraBlock)
{
    // A null block is not linked; the destructor walks the chain to its end.
    auto* list = new DroppedFileList;
    ASSERT_NE(nullptr, list->paths.AddCopy(L"C:\\pictures\\a.png"));
    ASSERT_NE(nullptr, list->paths.AddCopy(L"C:\\pictures\\b.qvl"));
    for (int i = 0; i < 3; ++i)
        list->AddExtraBlock(LMalloc(64));
    list->AddExtraBlock(nullptr);
    int blocks = 0;
    for (void* walk = list->extraBlocks; walk; walk = *static_cast<void**>(walk))
        ++blocks;
    EXPECT_EQ(3, blocks);
    EXPECT_EQ(2u, list->paths.GetCount());
    delete list;
}

TEST(OwnedObjects, FontsMenusAndStampStylesAreReplacedByTheirHolders)
{
    CustomBrushStyle* style = nullptr;
    ReplaceOwnedCustomBrushStyle(style, new CustomBrushStyle);
    CustomBrushStyle* held = style;
    ReplaceOwnedCustomBrushStyle(style, held);
    EXPECT_EQ(held, style);
    ReplaceOwnedCustomBrushStyle(style, nullptr);
    EXPECT_EQ(nullptr, style);
    LMenu* menu = nullptr;
    ReplaceOwnedMenu(menu, new LMenu);
    ASSERT_NE(nullptr, menu);
    ReplaceOwnedMenu(menu, nullptr);
    LFont* font = new LFont;
    ReplaceOwnedFont(font, font);
    EXPECT_NE(nullptr, font);
    DeleteOwnedFont(font);
    EXPECT_EQ(nullptr, font);
}

} // namespace
