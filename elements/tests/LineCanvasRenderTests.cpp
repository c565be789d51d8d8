#include "document/project/Layer.h"
#include "elements/LineElement.h"
#include "foundation/threads/LNullTaskContext.h"
#include "targets/raster/RasterTarget.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

const bool kGdiplusLineCanvas = RegisterGdiplusSession();

// The first and last column of the row's dark pixels, and how many rows hold any.
struct DarkRun {
    int row = -1;
    int first = -1;
    int last = -1;
    int rows = 0;
};

DarkRun FindDarkRun(LImage& image)
{
    DarkRun run;
    for (int y = 0; y < image.format.height; ++y) {
        bool any = false;
        for (int x = 0; x < image.format.width; ++x) {
            const uint32_t p = Pixel32At(image, x, y);
            if ((p >> 24) == 0 || (p & 0xFF) >= 200)
                continue;
            if (!any && run.row < 0)
                run.row = y;
            if (y == run.row) {
                if (run.first < 0)
                    run.first = x;
                run.last = x;
            }
            any = true;
        }
        run.rows += any ? 1 : 0;
    }
    return run;
}

// The layer drawn as the editor's render does it (element caches used and kept), on a page target
// or, with a zoom, on a view target as the canvas draws its live layer.
DarkRun DrawLayer(Layer& layer, int width, int height, float zoom, float offsetX, float offsetY)
{
    RasterTarget target(width, height);
    int cleared = 0;
    target.DrawBackground(&cleared, 0x00FFFFFFu);
    if (zoom != 1.0f)
        target.SetViewTransform(zoom, offsetX, offsetY);
    LNullTaskContext task;
    bool changed = false;
    int result = -1;
    layer.Draw(&result, &task, &target, 0, 0, float(width), float(height), zoom == 1.0f, zoom == 1.0f, false, &changed,
               true);
    EXPECT_EQ(0, result);
    return FindDarkRun(*target.GetImage());
}

} // namespace

// A new line shows at its own points whether it is drawn from its vector form, from the store's kept
// copy once that is ready, or at 50% on the view: none of these paths moves it.
TEST(LineCanvasRender, TheLineShowsAtItsPointsOnEveryDrawingPath)
{
    LineProperties record;
    record.start = {504, 960};
    record.end = {1304, 960};
    record.strokeWidth = 1;
    record.stroke = PaintValue::FromRgba(0, 0, 0, 255);
    Layer layer(L"Layer");
    layer.AppendElement(new LineElement(record));
    Element* line = layer.elements;

    const DarkRun vector = DrawLayer(layer, 1600, 1200, 1.0f, 0, 0);
    EXPECT_EQ(960, vector.row);
    EXPECT_EQ(504, vector.first);
    EXPECT_EQ(1304, vector.last);
    EXPECT_EQ(1, vector.rows);

    // The kept copy is made by the store's worker; the test waits for it however long it takes.
    for (int i = 0; i < 3000 && !line->cacheHandle.IsReady(); ++i)
        Sleep(10);
    ASSERT_TRUE(line->cacheHandle.IsReady());
    const DarkRun kept = DrawLayer(layer, 1600, 1200, 1.0f, 0, 0);
    EXPECT_EQ(vector.row, kept.row);
    EXPECT_EQ(vector.first, kept.first);
    EXPECT_EQ(vector.last, kept.last);
    EXPECT_EQ(1, kept.rows);

    // At 50% with the page's corner at (48, 160) of the view, as the canvas shows a 2540 x 1578 page.
    const DarkRun view = DrawLayer(layer, 1200, 1000, 0.5f, 48 / 0.5f, 160 / 0.5f);
    EXPECT_EQ(160 + 480, view.row);
    EXPECT_NEAR(48 + 252, view.first, 1);
    EXPECT_NEAR(48 + 652, view.last, 1);
}
