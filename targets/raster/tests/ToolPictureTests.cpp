// The picture of a project's selected elements drawn on the raster target: the whole element lands
// in the picture wherever it lies on the canvas.
#include "targets/raster/RasterTarget.h"

#include "targets/raster/tests/RasterTestSupport.h"

#include "document/bases/RasterTargetMaker.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "testsupport/LayerTestElement.h"
#include "testsupport/GdiplusSession.h"
#include "graphics/LImageGraphics.h"

#include <gtest/gtest.h>

namespace {

const bool kGdiplusToolPicture = RegisterGdiplusSession();

// Fills its bounds with opaque red.
class BoxElement : public LayerTestElement {
public:
    explicit BoxElement(const LRectF& box) { bounds = box; }
    int DrawVector(int* status, LTaskContext*, DrawTarget* target) override
    {
        static_cast<RasterTarget*>(target)->GetGraphics()->FillRectColour(0x0000FF, bounds.left, bounds.top,
                                                                          bounds.Width(), bounds.Height());
        return *status = 0;
    }
};

class ElementTool : public Tool {
public:
    explicit ElementTool(const Element* element) : m_element(element) {}
    bool IsForElement(const Element* element) const override { return element == m_element; }
    int32_t GetKind() const override { return 90; }

private:
    const Element* m_element;
};

} // namespace

TEST(ToolPicture, TheWholeElementIsDrawnWhereverItLies)
{
    const RasterTargetMaker old = GetRasterTargetMaker();
    InstallRasterTargets();
    const LRectF boxes[] = {
            {10, 20, 150, 60},  // wider than the 100 by 100 canvas, starting inside it
            {-20, -10, 20, 10}, // off the canvas to the top left
    };
    for (const LRectF& box : boxes) {
        Project project(L"P", 100, 100, 72, 0xFF000000u, true);
        auto* element = new BoxElement(box);
        project.layers->AppendElement(element);
        ElementTool tool(element);
        LImage picture;
        ASSERT_TRUE(project.RenderToolElements(picture, &tool)) << box.left;
        const int32_t width = static_cast<int32_t>(box.Width());
        const int32_t height = static_cast<int32_t>(box.Height());
        ASSERT_EQ(width, picture.format.width);
        ASSERT_EQ(height, picture.format.height);
        EXPECT_EQ(255, AlphaAt(picture, 0, 0)) << box.left;
        EXPECT_EQ(255, AlphaAt(picture, width - 1, height - 1)) << box.left;
        EXPECT_EQ(255, AlphaAt(picture, width / 2, height / 2)) << box.left;
    }
    InstallRasterTargetMaker(old);
}
