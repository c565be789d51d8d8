#include "testsupport/RecordingDrawTarget.h"
#include "document/render/RasterStore.h"
#include "document/render/RasterSwapFile.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/render/RenderQueueWorker.h"
#include "testsupport/TestElementKind.h"
#include "document/project/Layer.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// The raster targets the store makes in these tests: a BGRA image of the asked size whose rectangle
// fill paints the whole image with the number of the render (1, 2, ...), after telling the test that
// a render has started and, while the gate is closed, waiting for it through the worker's own task
// context (so that stopping the worker ends the wait).
struct FakeRaster {
    static inline std::mutex lock;
    static inline std::vector<std::pair<int32_t, int32_t>> sizes; // every target made
    static inline std::atomic<uint32_t> renders{0};
    static inline HANDLE started = nullptr; // auto reset: a fill began
    static inline HANDLE gate = nullptr;    // manual reset: fills may go on

    static void Reset()
    {
        std::lock_guard<std::mutex> guard(lock);
        sizes.clear();
        renders = 0;
        ResetEvent(started);
        SetEvent(gate);
    }
    static std::vector<std::pair<int32_t, int32_t>> Sizes()
    {
        std::lock_guard<std::mutex> guard(lock);
        return sizes;
    }
    static DrawTarget* Make(int32_t width, int32_t height);
};

class FakeRasterTarget : public RecordingDrawTarget {
public:
    FakeRasterTarget(int32_t width, int32_t height) { m_image.Create(kPixelFormatBGRA32, width, height); }

    bool IsElementTile() override { return true; }
    int FillRect(int* status, LTaskContext* task, RectRecord*) override
    {
        SetEvent(FakeRaster::started);
        if (task && task->Wait(FakeRaster::gate, INFINITE) != LWaitDone)
            return *status = kDrawCancelled;
        const uint32_t number = ++FakeRaster::renders;
        m_image.Fill(0xFF000000u | number);
        return *status = kDrawDone;
    }
};

DrawTarget* FakeRaster::Make(int32_t width, int32_t height)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        sizes.emplace_back(width, height);
    }
    return new FakeRasterTarget(width, height);
}

// Messages the store posts to its notify window, as (wParam, lParam) pairs.
std::vector<std::pair<WPARAM, LPARAM>> g_messages;

LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRenderQueueMessage) {
        g_messages.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TestRecord Box(float width, float height, bool plain)
{
    TestRecord record;
    record.box = {0, 0, width, height};
    record.plain = plain;
    return record;
}

void AddStrokeRasterStore(Element& element)
{
    EraseStroke stroke;
    stroke.transform.SetIdentity();
    stroke.width = 4.0f;
    element.AddEraseStroke(stroke, false, nullptr);
}

std::vector<uint8_t> Descriptor(int32_t format, int32_t width, int32_t height, int32_t stride)
{
    std::vector<uint8_t> bytes(kSwapDescriptorBytes, 0);
    const int32_t words[4] = {format, width, height, stride};
    const uint32_t at[4] = {0, 1, 2, 5}; // format, width, height, then stride 0 after the resolutions
    for (uint32_t i = 0; i < 4; ++i)
        std::memcpy(&bytes[at[i] * 4], &words[i], 4);
    return bytes;
}

class RasterStoreTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        // Renders that earlier tests asked for end here, so that this test starts with an idle queue.
        RasterStore::CancelAll();
        if (!FakeRaster::started) {
            FakeRaster::started = CreateEventW(nullptr, FALSE, FALSE, nullptr);
            FakeRaster::gate = CreateEventW(nullptr, TRUE, TRUE, nullptr);
        }
        FakeRaster::Reset();
        m_oldMaker = InstallRasterTargetMaker(RasterTargetMaker{&FakeRaster::Make, nullptr});
        RasterStore::SetSwapFolderForTesting(m_folder);

        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = SinkProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"RasterStoreTestSink";
        RegisterClassW(&windowClass);
        m_sink = CreateWindowW(L"RasterStoreTestSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, m_sink);
        g_messages.clear();
        RasterStore::SetNotifyWindow(m_sink);
    }

    void TearDown() override
    {
        SetEvent(FakeRaster::gate);
        RasterStore::CancelAll();
        RasterStore::HoldQueueForTesting(false);
        RasterStore::SetBitmapsOnly(false);
        RasterStore::SetNotifyWindow(nullptr);
        DestroyWindow(m_sink);
        InstallRasterTargetMaker(m_oldMaker);
        RasterStore::SetSwapFolderForTesting(nullptr);
        ScratchFolderTest::TearDown();
    }

    // Pumps the sink's messages until the queue reports that it is done and its last progress (true)
    // or 10 s pass.
    bool WaitForQueueDone()
    {
        const DWORD end = GetTickCount() + 10000;
        for (;;) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            bool done = false;
            for (const auto& entry : g_messages) {
                if (entry.first == kRenderQueueDone)
                    done = true;
                else if (done && entry.first == kRenderQueueProgress && entry.second == 1000)
                    return true;
            }
            const DWORD now = GetTickCount();
            if (int32_t(end - now) <= 0)
                return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        }
    }

    bool WaitForRenderStart() { return WaitForSingleObject(FakeRaster::started, 10000) == WAIT_OBJECT_0; }

    bool HasSwapFile(const RenderCacheHandle& handle) const
    {
        return GetFileAttributesW(PathOf((std::to_wstring(handle.slot) + L".dat").c_str()).c_str()) !=
               INVALID_FILE_ATTRIBUTES;
    }

    static uint32_t FirstPixel(RenderCacheHandle& handle)
    {
        LImage image;
        RasterStore::LoadCachedBitmap(&handle, image);
        return image.IsValid() ? *reinterpret_cast<const uint32_t*>(image.GetPixels()) : 0;
    }

    RasterTargetMaker m_oldMaker;
    HWND m_sink = nullptr;
};

} // namespace

TEST_F(RasterStoreTest, RequestsBeforeTheWorkerRunsQueueOnceAndFinishWithMessages)
{
    TestElement element(Box(20, 10, true));
    Layer layer(L"L");
    RasterStore::HoldQueueForTesting(true);
    RasterStore::RequestElementRender(&element.cacheHandle, &element, {0, 0, 20, 10});
    RasterStore::RequestElementRender(&element.cacheHandle, &element, {0, 0, 20, 10});
    RasterStore::RequestLayerRender(&layer.cacheHandle, &layer, {0, 0, 30, 20});
    RasterStore::RequestLayerRender(&layer.cacheHandle, &layer, {0, 0, 30, 20});
    RasterStore::RequestElementRender(&element.cacheHandle, nullptr, {0, 0, 20, 10});
    EXPECT_EQ(2u, RasterStore::CountPendingRequests());
    EXPECT_EQ(kRenderCacheRequested, element.cacheHandle.state);
    EXPECT_TRUE(FakeRaster::Sizes().empty());

    RasterStore::HoldQueueForTesting(false);
    ASSERT_TRUE(WaitForQueueDone());
    EXPECT_EQ(0u, RasterStore::CountPendingRequests());
    EXPECT_TRUE(element.cacheHandle.IsReady());
    EXPECT_TRUE(layer.cacheHandle.IsReady());
    EXPECT_EQ(kRenderCacheInSwapFile, layer.cacheHandle.location);
    LImage layerImage;
    RasterStore::LoadCachedBitmap(&layer.cacheHandle, layerImage);
    EXPECT_EQ(30, layerImage.format.width);
    EXPECT_EQ(20, layerImage.format.height);

    // The element's ready message names it; progress starts at 0 and ends at 1000 per mille.
    const auto ready = std::make_pair(WPARAM(kRenderQueueElementReady), reinterpret_cast<LPARAM>(&element));
    EXPECT_EQ(1, std::count(g_messages.begin(), g_messages.end(), ready));
    ASSERT_GE(g_messages.size(), 3u);
    EXPECT_EQ(std::make_pair(WPARAM(kRenderQueueProgress), LPARAM(0)), g_messages.front());
    EXPECT_EQ(std::make_pair(WPARAM(kRenderQueueProgress), LPARAM(1000)), g_messages.back());
}

// A change that reaches a handle while its render runs: requested again, the element renders once more
// and only the second result is kept; invalidated, the result is dropped and the handle stays not ready.
TEST_F(RasterStoreTest, ChangesDuringARenderDropItsResult)
{
    struct Case {
        const char* name;
        bool requestAgain;
        bool ready;
        uint32_t renders;
    };
    const Case cases[] = {
            {"requested again", true, true, 2},
            {"invalidated", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRaster::Reset();
        g_messages.clear();
        ResetEvent(FakeRaster::gate);
        TestElement element(Box(8, 6, false));
        RasterStore::RequestElementRender(&element.cacheHandle, &element, {0, 0, 8, 6});
        ASSERT_TRUE(WaitForRenderStart());
        EXPECT_EQ(kRenderCacheRendering, element.cacheHandle.state);
        if (c.requestAgain) {
            RasterStore::RequestElementRender(&element.cacheHandle, &element, {0, 0, 8, 6});
            EXPECT_EQ(kRenderCacheRequested, element.cacheHandle.state);
            EXPECT_EQ(0u, RasterStore::CountPendingRequests()); // the running render takes it
        } else {
            element.cacheHandle.Invalidate();
        }
        SetEvent(FakeRaster::gate);
        ASSERT_TRUE(WaitForQueueDone());

        EXPECT_EQ(c.ready, element.cacheHandle.IsReady());
        EXPECT_EQ(c.renders, FakeRaster::renders.load());
        EXPECT_EQ(c.ready, HasSwapFile(element.cacheHandle));
        EXPECT_EQ(c.ready ? 0xFF000000u | c.renders : 0u, FirstPixel(element.cacheHandle));
    }
}

// Many renders finishing, restarting and being asked for again at once: every handle still ends ready,
// none is left marked as rendering by a worker that was started once more over its own result.
TEST_F(RasterStoreTest, RendersRequestedAgainWhileRunningAllEndReady)
{
    for (int round = 0; round < 40; ++round) {
        g_messages.clear();
        std::vector<std::unique_ptr<TestElement>> elements;
        for (int i = 0; i < 8; ++i)
            elements.push_back(std::make_unique<TestElement>(Box(3.0f + i, 3.0f, i % 3 == 0)));
        for (int pass = 0; pass < 3; ++pass) {
            for (auto& element : elements)
                RasterStore::RequestElementRender(&element->cacheHandle, element.get(), {0, 0, 4, 4});
        }
        ASSERT_TRUE(WaitForQueueDone());
        for (auto& element : elements)
            ASSERT_EQ(kRenderCacheReady, element->cacheHandle.state) << "round " << round;
    }
}

TEST_F(RasterStoreTest, CancelsDropWhatTheyNameAndStoppedRendersResume)
{
    TestElement first(Box(5, 5, false));
    TestElement second(Box(6, 6, false));
    Layer layer(L"L");
    RasterStore::HoldQueueForTesting(true);
    RasterStore::RequestElementRender(&first.cacheHandle, &first, {0, 0, 5, 5});
    RasterStore::RequestLayerRender(&layer.cacheHandle, &layer, {0, 0, 5, 5});
    RasterStore::CancelElementRequest(&second); // nothing of it queued
    EXPECT_EQ(2u, RasterStore::CountPendingRequests());
    RasterStore::CancelElementRequest(&first);
    RasterStore::CancelLayerRequest(&layer);
    EXPECT_EQ(0u, RasterStore::CountPendingRequests());
    // A cancelled handle is not left marked requested: its owner's next request queues again.
    EXPECT_EQ(kRenderCacheNotReady, first.cacheHandle.state);
    EXPECT_EQ(kRenderCacheNotReady, layer.cacheHandle.state);
    RasterStore::RequestElementRender(&first.cacheHandle, &first, {0, 0, 5, 5});
    RasterStore::RequestElementRender(&second.cacheHandle, &second, {0, 0, 6, 6});
    RasterStore::CancelAll();
    EXPECT_EQ(0u, RasterStore::CountPendingRequests());
    EXPECT_EQ(kRenderCacheNotReady, second.cacheHandle.state);
    RasterStore::HoldQueueForTesting(false);

    // Stopping the workers for another layer's sake keeps the renders they had in hand: they run again.
    ResetEvent(FakeRaster::gate);
    RasterStore::RequestElementRender(&first.cacheHandle, &first, {0, 0, 5, 5});
    RasterStore::RequestElementRender(&second.cacheHandle, &second, {0, 0, 6, 6});
    ASSERT_TRUE(WaitForRenderStart());
    Layer other(L"Other");
    RasterStore::CancelLayerRequest(&other);
    SetEvent(FakeRaster::gate);
    ASSERT_TRUE(WaitForQueueDone());
    EXPECT_TRUE(first.cacheHandle.IsReady());
    EXPECT_TRUE(second.cacheHandle.IsReady());
}

TEST_F(RasterStoreTest, PlainElementsStayInMemoryAndOthersGoToTheirSwapFile)
{
    struct Case {
        const char* name;
        bool plain;
        bool eraseStroke;
        bool bitmapsOnly;
        bool inMemory;
    };
    const Case cases[] = {
            {"plain", true, false, false, true},
            {"plain, bitmaps only", true, false, true, false},
            {"plain with an erase stroke", true, true, false, false},
            {"with an effect", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_messages.clear();
        const bool changes = RasterStore::IsBitmapsOnly() != c.bitmapsOnly;
        EXPECT_EQ(changes, RasterStore::SetBitmapsOnly(c.bitmapsOnly));
        EXPECT_FALSE(RasterStore::SetBitmapsOnly(c.bitmapsOnly)); // unchanged: nothing stopped
        TestElement element(Box(12, 9, c.plain));
        if (c.eraseStroke)
            AddStrokeRasterStore(element);
        RasterStore::RequestElementRender(&element.cacheHandle, &element, {0, 0, 12, 9});
        ASSERT_TRUE(WaitForQueueDone());
        ASSERT_TRUE(element.cacheHandle.IsReady());

        EXPECT_EQ(c.inMemory ? kRenderCacheInMemory : kRenderCacheInSwapFile, element.cacheHandle.location);
        EXPECT_EQ(!c.inMemory, HasSwapFile(element.cacheHandle));
        StyledPath kept;
        EXPECT_EQ(c.inMemory, RasterStore::GetCachedStyledPath(&element.cacheHandle, kept));
        LImage bitmap;
        RasterStore::LoadCachedBitmap(&element.cacheHandle, bitmap);
        EXPECT_EQ(!c.inMemory, bitmap.IsValid());
        EXPECT_EQ(c.inMemory, element.cacheHandle.storeIndex >= 0);

        // Invalidating releases the kept path; the swap file stays on disk.
        element.cacheHandle.Invalidate();
        EXPECT_FALSE(RasterStore::GetCachedStyledPath(&element.cacheHandle, kept));
        RasterStore::LoadCachedBitmap(&element.cacheHandle, bitmap);
        EXPECT_FALSE(bitmap.IsValid());
        EXPECT_EQ(!c.inMemory, HasSwapFile(element.cacheHandle));
    }
}

TEST_F(RasterStoreTest, ElementsRenderAtLeastAtTheSizeOfTheirBounds)
{
    struct Case {
        LRectF box;
        LRectF rect;
        int32_t width; // of the target made; 0: none made, handle not ready
        int32_t height;
    };
    const Case cases[] = {
            {{0, 0, 300, 200}, {0, 0, 100, 100}, 300, 200},
            {{10, 10, 60, 50}, {0, 0, 100, 100}, 100, 100},
            {{0, 0, 300, 50}, {0, 0, 100.4f, 100.5f}, 300, 50}, // either side wider: the bounds' size
            {{0, 0, 0, 0}, {0, 0, 0, 10}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.right << " x " << c.rect.bottom);
        FakeRaster::Reset();
        g_messages.clear();
        TestRecord record;
        record.box = c.box;
        record.plain = false;
        TestElement element(record);
        RasterStore::RequestElementRender(&element.cacheHandle, &element, c.rect);
        ASSERT_TRUE(WaitForQueueDone());
        const auto sizes = FakeRaster::Sizes();
        if (c.width == 0) {
            EXPECT_TRUE(sizes.empty());
            EXPECT_FALSE(element.cacheHandle.IsReady());
            continue;
        }
        ASSERT_EQ(1u, sizes.size());
        EXPECT_EQ(std::make_pair(c.width, c.height), sizes[0]);
        LImage bitmap;
        RasterStore::LoadCachedBitmap(&element.cacheHandle, bitmap);
        EXPECT_EQ(c.width, bitmap.format.width);
        EXPECT_EQ(c.height, bitmap.format.height);
    }
}

TEST_F(RasterStoreTest, TheTwentiethHandleWritesNineteenDat)
{
    RasterStore::Init();
    std::vector<std::unique_ptr<TestElement>> elements;
    for (int i = 0; i < 20; ++i)
        elements.push_back(std::make_unique<TestElement>(Box(4, 3, false)));
    TestElement& twentieth = *elements.back();
    EXPECT_EQ(19, twentieth.cacheHandle.slot);
    EXPECT_EQ(20, RasterStore::GetSlotCount());
    RasterStore::RequestElementRender(&twentieth.cacheHandle, &twentieth, {0, 0, 4, 3});
    ASSERT_TRUE(WaitForQueueDone());

    const std::string bytes = ReadWholeFile(PathOf(L"19.dat"));
    ASSERT_EQ(kSwapDescriptorBytes + 4u * 4u * 3u, bytes.size());
    int32_t words[kSwapDescriptorWords];
    std::memcpy(words, bytes.data(), sizeof(words));
    EXPECT_EQ(kPixelFormatBGRA32, words[0]);
    EXPECT_EQ(4, words[1]);
    EXPECT_EQ(3, words[2]);
    EXPECT_EQ(16, words[5]); // row stride
    EXPECT_EQ(std::vector<std::wstring>{L"19.dat"}, ListNames());
}

// A swap file that was damaged or left by another run never loads, and never faults: the handle's
// bitmap stays empty and the target draws the element in vector form.
TEST_F(RasterStoreTest, DamagedSwapFilesLoadNothing)
{
    LImage image;
    image.Create(kPixelFormatBGRA32, 3, 2);
    image.Fill(0x80402010u);
    const std::wstring path = PathOf(L"swap.dat");
    ASSERT_TRUE(WriteSwapFile(path.c_str(), image));
    const std::string good = ReadWholeFile(path);
    ASSERT_EQ(kSwapDescriptorBytes + 24u, good.size());
    LImage back;
    ASSERT_TRUE(ReadSwapFile(path.c_str(), back));
    EXPECT_EQ(3, back.format.width);
    EXPECT_EQ(0x80402010u, *reinterpret_cast<const uint32_t*>(back.GetPixels() + 20));

    auto with = [&](std::vector<uint8_t> descriptor, size_t pixelBytes) {
        std::string bytes(descriptor.begin(), descriptor.end());
        return bytes + std::string(pixelBytes, '\x7f');
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool reads;
    };
    std::vector<uint8_t> indirect = Descriptor(0, 3, 2, 12);
    indirect[48] = 1;
    std::vector<uint8_t> secondStride = Descriptor(0, 3, 2, 12);
    secondStride[24] = 4;
    const Case cases[] = {
            {"written", good, true},
            {"old bytes after the pixels", good + "older", true},
            {"empty", "", false},
            {"descriptor cut", good.substr(0, kSwapDescriptorBytes - 1), false},
            {"pixels cut", good.substr(0, good.size() - 1), false},
            {"planar format", with(Descriptor(kPixelFormatI420, 2, 2, 2), 64), false},
            {"unknown format", with(Descriptor(13, 3, 2, 12), 24), false},
            {"no format", with(Descriptor(-1, 3, 2, 12), 24), false},
            {"zero width", with(Descriptor(0, 0, 2, 12), 24), false},
            {"negative height", with(Descriptor(0, 3, -2, 12), 24), false},
            {"stride below the row", with(Descriptor(0, 3, 2, 11), 24), false},
            {"negative stride", with(Descriptor(0, 3, 2, -12), 24), false},
            {"second plane stride", with(secondStride, 24), false},
            {"indirect planes", with(indirect, 24), false},
            {"row wider than a stride can be", with(Descriptor(0, 0x7FFFFFFF, 1, 0x7FFFFFFC), 24), false},
            {"more pixels than the file holds", with(Descriptor(0, 1000, 1000, 4000), 24), false},
            {"4 GB of pixels", with(Descriptor(0, 0x10000000, 4, 0x40000000), 24), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = WriteScratchFile(L"case.dat", c.bytes);
        LImage read;
        read.Create(kPixelFormatBGRA32, 1, 1); // emptied by the reader
        EXPECT_EQ(c.reads, ReadSwapFile(file.c_str(), read));
        EXPECT_EQ(c.reads, read.IsValid());
    }
    EXPECT_FALSE(ReadSwapFile(PathOf(L"missing.dat").c_str(), back));
    EXPECT_FALSE(back.IsValid());

    // A ready handle whose file was damaged afterwards.
    TestElement element(Box(5, 5, false));
    RasterStore::RequestElementRender(&element.cacheHandle, &element, {0, 0, 5, 5});
    ASSERT_TRUE(WaitForQueueDone());
    ASSERT_NE(0u, FirstPixel(element.cacheHandle));
    WriteScratchFile((std::to_wstring(element.cacheHandle.slot) + L".dat").c_str(),
                     with(Descriptor(0, 5000, 5000, 20000), 100));
    EXPECT_TRUE(element.cacheHandle.IsReady());
    EXPECT_EQ(0u, FirstPixel(element.cacheHandle));
}

namespace {

// Counts renders running on it, so that its destruction can tell whether one still does.
class TrackedElement : public TestElement {
public:
    static inline std::atomic<int> renderedWhileDestroyed{0};
    std::atomic<int> rendering{0};

    explicit TrackedElement(const TestRecord& record) : TestElement(record) {}
    ~TrackedElement() override
    {
        if (rendering.load() != 0)
            ++renderedWhileDestroyed;
    }
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override
    {
        ++rendering;
        const int result = TestElement::DrawVector(status, task, target);
        --rendering;
        return result;
    }
};

} // namespace

// Elements and layers deleted while their renders wait in the queue, are taken by the queue worker
// or are being rendered: nothing renders a deleted object, nothing faults, and the queue empties.
TEST_F(RasterStoreTest, DeletingWhileRendersAreQueuedOrRunningNeverFaults)
{
    TrackedElement::renderedWhileDestroyed = 0;
    for (int round = 0; round < 300; ++round) {
        const int moment = round % 4;
        if (moment == 3)
            ResetEvent(FakeRaster::gate); // renders hold inside the target until the deletion
        TrackedElement* elements[4];
        for (int i = 0; i < 4; ++i) {
            elements[i] = new TrackedElement(Box(6.0f + i, 5.0f, i % 2 == 0));
        }
        auto* layer = new Layer(L"L");
        auto* inLayer = new TrackedElement(Box(7, 7, false));
        layer->AppendElement(inLayer);
        for (TrackedElement* element : elements)
            RasterStore::RequestElementRender(&element->cacheHandle, element, {0, 0, 6, 5});
        RasterStore::RequestLayerRender(&layer->cacheHandle, layer, {0, 0, 16, 16});
        RasterStore::RequestElementRender(&inLayer->cacheHandle, inLayer, {0, 0, 7, 7});

        if (moment == 1)
            Sleep(round % 3);
        else if (moment >= 2)
            WaitForSingleObject(FakeRaster::started, 1000);
        // Odd rounds keep two elements alive until the end of the round, so the queue goes on with
        // them after the others went.
        for (int i = 0; i < 4; ++i) {
            if (round % 2 == 0 || i < 2) {
                delete elements[i];
                elements[i] = nullptr;
            }
        }
        if (round % 3 == 0) {
            delete layer;
            layer = nullptr;
        }
        SetEvent(FakeRaster::gate);
        for (TrackedElement* element : elements)
            delete element;
        delete layer;
    }
    ASSERT_TRUE(WaitForQueueDone());
    EXPECT_EQ(0, TrackedElement::renderedWhileDestroyed.load());
    EXPECT_EQ(0u, RasterStore::CountPendingRequests());
}
