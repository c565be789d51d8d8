// The raster store rendering in the background through the real raster target, and the target drawing
// the results back: a plain element from its kept styled path, an element with effects and a layer
// from their swap files.
#include "targets/raster/RasterTarget.h"

#include "targets/raster/tests/RasterTestSupport.h"

#include "document/drawing/DrawingRecords.h"
#include "document/render/RasterStore.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/render/RenderQueueWorker.h"
#include "testsupport/TestElementKind.h"
#include "document/project/Layer.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

// A square element: plain, it is a styled path filled green, drawn as such and kept as such; otherwise it
// draws by filling its whole target with its colour, as an element with effects does in its own bitmap.
class SquareElement : public TestElement {
public:
    SquareElement(const LRectF& box, bool plain, uint32_t colour) : m_colour(colour)
    {
        TestRecord record;
        record.box = box;
        record.plain = plain;
        SetProperties(record, false, nullptr);
    }
    void FillStyledPath(StyledPath* shape) const override
    {
        const LRectF box = GetProperties().box;
        shape->outline.AddRectangle(box.left, box.top, box.Width(), box.Height());
        shape->fill = new PaintValue(PaintValue::FromRgba(0, 255, 0, 255));
        shape->fillOutline = new LGdipPath(shape->outline);
        shape->strokeWidth = 0;
        shape->bounds = box;
    }
    int DrawVector(int* status, LTaskContext*, DrawTarget* target) override
    {
        ++vectorDraws;
        if (!IsPlain())
            return target->DrawBackground(status, m_colour);
        StyledPath shape;
        FillStyledPath(&shape);
        auto* raster = dynamic_cast<RasterTarget*>(target);
        return *status = raster && raster->DrawStyledPath(shape) ? 0 : 2;
    }

private:
    uint32_t m_colour;
};

bool g_queueDone = false;

LRESULT CALLBACK QueueSinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRenderQueueMessage && wParam == kRenderQueueDone)
        g_queueDone = true;
    return DefWindowProcW(window, message, wParam, lParam);
}

class RasterStoreRenderTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        // Renders that earlier tests asked for end here, so that this test starts with an idle queue.
        RasterStore::CancelAll();
        m_oldMaker = GetRasterTargetMaker();
        InstallRasterTargets();
        RasterStore::SetSwapFolderForTesting(m_folder);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = QueueSinkProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"RasterStoreRenderSink";
        RegisterClassW(&windowClass);
        m_sink = CreateWindowW(L"RasterStoreRenderSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        RasterStore::SetNotifyWindow(m_sink);
    }
    void TearDown() override
    {
        RasterStore::CancelAll();
        RasterStore::HoldQueueForTesting(false);
        RasterStore::SetNotifyWindow(nullptr);
        DestroyWindow(m_sink);
        RasterStore::SetSwapFolderForTesting(nullptr);
        InstallRasterTargetMaker(m_oldMaker);
        ScratchFolderTest::TearDown();
    }

    // Pumps messages until the queue reports that it is done; false after 10 s.
    static bool WaitForQueueDone()
    {
        const DWORD end = GetTickCount() + 10000;
        while (!g_queueDone && int32_t(end - GetTickCount()) > 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
        return g_queueDone;
    }

    RasterTargetMaker m_oldMaker;
    HWND m_sink = nullptr;
};

} // namespace

TEST_F(RasterStoreRenderTest, CachedResultsAreDrawnBackInPlaceOfTheVectorForms)
{
    auto* plain = new SquareElement({4, 4, 12, 10}, true, 0);
    auto* effects = new SquareElement({0, 0, 6, 4}, false, 0xFF0000FFu);
    Layer layer(L"L");
    layer.AppendElement(effects);
    layer.AppendElement(plain);
    LNullTaskContext task;

    // A first drawing finds nothing cached: vector forms, and the target asks the store for renders,
    // held until the drawing is over so that they are rendered in one run of the queue.
    g_queueDone = false;
    RasterStore::HoldQueueForTesting(true);
    RasterTarget first(20, 20);
    int status = 0;
    first.DrawBackground(&status, 0);
    bool changed = false;
    ASSERT_EQ(0, layer.Draw(&status, &task, &first, 0, 0, 20, 20, true, true, false, &changed, false));
    EXPECT_TRUE(changed);
    EXPECT_EQ(0xFF00FF00u, PixelAt(*first.GetImage(), 8, 7));
    EXPECT_TRUE(PixelsNear(0xFF0000FFu, PixelAt(*first.GetImage(), 15, 15), 1));
    EXPECT_EQ(1, plain->vectorDraws);
    EXPECT_EQ(1, effects->vectorDraws);
    EXPECT_EQ(3u, RasterStore::CountPendingRequests());
    RasterStore::HoldQueueForTesting(false);
    ASSERT_TRUE(WaitForQueueDone());
    ASSERT_TRUE(plain->cacheHandle.IsReady());
    ASSERT_TRUE(effects->cacheHandle.IsReady());
    EXPECT_EQ(kRenderCacheInMemory, plain->cacheHandle.location);
    EXPECT_EQ(kRenderCacheInSwapFile, effects->cacheHandle.location);

    // Each element alone, drawn from its cache: the styled path where the element stands, the bitmap
    // (rendered at the first target's size) from the origin.
    RasterTarget second(20, 20);
    second.DrawBackground(&status, 0);
    bool drewVector = true;
    ASSERT_EQ(0, plain->Draw(&status, &task, &second, &drewVector));
    EXPECT_FALSE(drewVector);
    EXPECT_EQ(0xFF00FF00u, PixelAt(*second.GetImage(), 8, 7));
    EXPECT_EQ(0, AlphaAt(*second.GetImage(), 2, 2));
    RasterTarget third(20, 20);
    third.DrawBackground(&status, 0);
    ASSERT_EQ(0, effects->Draw(&status, &task, &third, &drewVector));
    EXPECT_FALSE(drewVector);
    EXPECT_TRUE(PixelsNear(0xFF0000FFu, PixelAt(*third.GetImage(), 2, 2), 1));

    // The layer was rendered too. Hidden behind the cache's back, the elements still show: the layer is
    // drawn from its own bitmap.
    ASSERT_TRUE(layer.cacheHandle.IsReady());
    plain->visible = false;
    effects->visible = false;
    RasterTarget fourth(20, 20);
    fourth.DrawBackground(&status, 0);
    changed = false;
    ASSERT_EQ(0, layer.Draw(&status, &task, &fourth, 0, 0, 20, 20, true, true, false, &changed, false));
    EXPECT_FALSE(changed);
    EXPECT_EQ(0xFF00FF00u, PixelAt(*fourth.GetImage(), 8, 7));
    EXPECT_TRUE(PixelsNear(0xFF0000FFu, PixelAt(*fourth.GetImage(), 15, 15), 1));
}
