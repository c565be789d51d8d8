// The edit cycle: guards hold the render thread, commits schedule one job per document state, results
// reach the host on the user-interface thread, and stale or closed documents' results are ignored.
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/records/PaintValue.h"
#include "editor/edit/EditCycle.h"
#include "editor/edit/RenderJob.h"
#include "foundation/system/FaultHooks.h"
#include "testsupport/LayerTestElement.h"
#include "testsupport/RecoveryFolderSession.h"
#include "targets/raster/RasterTarget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace {

// The recovery copies of the program's documents go to a folder of the run's own.
const bool kRecoveryFolderEditor = RegisterRecoveryFolderSession();

// The name each thread registered for crash reports, kept by the fixture's fault hooks so that a draw
// can tell the editor's render thread ("Render") from the raster store's workers, which render the
// layer's cache after every finished render.
thread_local const char* t_threadName = nullptr;

void NoteThreadName(const char* name)
{
    t_threadName = name;
}

void ForgetThreadName()
{
    t_threadName = nullptr;
}

bool OnRenderThread()
{
    return t_threadName && std::strcmp(t_threadName, "Render") == 0;
}

// An element whose drawing waits at a gate (while the gate is closed) and gives up on a stop request.
class GatedElement : public LayerTestElement {
public:
    explicit GatedElement(HANDLE gate) : LayerTestElement(0xFF00FF00u), m_gate(gate) {}
    int Draw(int* status, LTaskContext* task, DrawTarget* target, bool* drewVector) override
    {
        entered.fetch_add(1);
        if (OnRenderThread())
            renderEntered.fetch_add(1);
        bool sawStop = false;
        while (WaitForSingleObject(m_gate, 2) != WAIT_OBJECT_0) {
            if (task->IsStopRequested() && !sawStop) {
                stopped.fetch_add(1);
                sawStop = true;
                // Held after the stop until the test opens the gate, so that the test sees the
                // running job and the waiting one before either can end.
                if (!holdAfterStop)
                    return *status = 1;
            }
        }
        if (sawStop)
            return *status = 1;
        if (drewVector)
            *drewVector = true;
        return DrawVector(status, task, target);
    }
    std::atomic<int> entered{0};
    std::atomic<int> renderEntered{0}; // draws made by the editor's render thread
    std::atomic<int> stopped{0};
    std::atomic<bool> holdAfterStop{false};

private:
    HANDLE m_gate;
};

class RecordingHost : public EditCycleHost {
public:
    ProjectDocument* CurrentDocument() override { return current; }
    Layer* LiveLayer() override { return live; }
    void ShowRender(LImage& lower, LImage* upper, Layer* splitLayer) override
    {
        ++shown;
        lastSplit = splitLayer;
        lastHadUpper = upper && upper->IsValid();
        lastLower.Free();
        lastLower.TakeFrom(lower);
    }
    void RunViewAction(int32_t action) override { viewActions.push_back(action); }
    void OnFlattenDone(int32_t mode, LImage& image) override
    {
        flattenMode = mode;
        flattenValid = image.IsValid();
    }
    void RefreshCommandStates() override { ++refreshes; }
    const PaintValue* BackgroundPaint() const override { return paint; }
    void SetBackdropPainted(bool painted) override { backdropPainted = painted; }

    ProjectDocument* current = nullptr;
    const PaintValue* paint = nullptr;
    bool backdropPainted = false;
    Layer* live = nullptr;
    Layer* lastSplit = nullptr;
    int shown = 0;
    bool lastHadUpper = false;
    LImage lastLower;
    std::vector<int32_t> viewActions;
    int32_t flattenMode = -1;
    bool flattenValid = false;
    int refreshes = 0;
};

// Runs the message loop until the predicate holds; the limit only ends a hung test.
template <typename Predicate>
bool PumpUntil(Predicate done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 30000)
            return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

class EditCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hooks.RegisterThreadName = NoteThreadName;
        hooks.UnregisterThreadName = ForgetThreadName;
        previousHooks = InstallFaultHooks(&hooks);
        gate = CreateEventW(nullptr, TRUE, TRUE, nullptr);
        document = new ProjectDocument(L"doc");
        // Three layers, bottom to top; the background is opaque blue (bytes B, G, R, A).
        auto* project = new Project(L"p", 40, 30, 72, 0xFFFF0000u, true);
        for (int i = 0; i < 2; ++i)
            project->AppendLayer(new Layer(L"Layer"));
        document->AddProject(project);
        element = new GatedElement(gate);
        project->layers->AppendElement(element);
        host.current = document;
        cycle.reset(new EditCycle(host));
    }
    void TearDown() override
    {
        SetEvent(gate);
        cycle.reset();
        delete document;
        CloseHandle(gate);
        InstallFaultHooks(previousHooks);
    }
    Project& project() { return *document->currentProject; }
    Layer* LayerAt(int index)
    {
        Layer* layer = project().layers;
        while (index-- > 0 && layer)
            layer = layer->next;
        return layer;
    }
    bool Idle()
    {
        return PumpUntil([this] { return !cycle->IsRenderRunning() && cycle->Jobs() == nullptr; });
    }

    LFaultHooks hooks{};
    const LFaultHooks* previousHooks = nullptr;
    HANDLE gate = nullptr;
    ProjectDocument* document = nullptr;
    GatedElement* element = nullptr;
    RecordingHost host;
    std::unique_ptr<EditCycle> cycle;
};

TEST_F(EditCycleTest, CommitRendersTheWholeProjectAndShowsIt)
{
    cycle->CommitEdit();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(1, host.shown);
    EXPECT_FALSE(host.lastHadUpper);
    ASSERT_TRUE(host.lastLower.IsValid());
    EXPECT_EQ(40, host.lastLower.format.width);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(cycle->RenderIdleEvent(), 0));
    EXPECT_GE(host.refreshes, 1);
}

TEST_F(EditCycleTest, SplitLayerGivesAnUpperPassUnlessItIsTheTopmost)
{
    host.live = LayerAt(1);
    cycle->CommitEdit();
    ASSERT_NE(nullptr, cycle->Jobs());
    EXPECT_NE(nullptr, cycle->Jobs()->upperTarget);
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(host.lastHadUpper);
    EXPECT_EQ(LayerAt(1), host.lastSplit); // the canvas draws that layer between the two images

    host.live = LayerAt(2); // the topmost layer: one pass, no upper target
    cycle->CommitEdit();
    ASSERT_NE(nullptr, cycle->Jobs());
    EXPECT_EQ(nullptr, cycle->Jobs()->upperTarget);
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(host.lastHadUpper);
    EXPECT_EQ(2, host.shown);
}

TEST_F(EditCycleTest, CommitsDuringARenderCancelItAndLeaveOneWaitingJob)
{
    ResetEvent(gate);
    element->holdAfterStop = true;
    cycle->CommitEdit();
    ASSERT_TRUE(PumpUntil([this] { return element->renderEntered.load() == 1; }));
    RenderJob* first = cycle->Jobs();
    cycle->CommitEdit();
    cycle->CommitEdit();
    // The running job and one waiting job, not two.
    EXPECT_EQ(2, cycle->CountJobs(document));
    EXPECT_TRUE(first->started);
    EXPECT_FALSE(cycle->Jobs()->started);
    // The running render was told to stop: it ends cancelled and is not shown; the newer job runs.
    ASSERT_TRUE(PumpUntil([this] { return element->stopped.load() == 1; }));
    SetEvent(gate);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(1, host.shown);
    // The cancelled render is not run again: the render thread drew once for each job. (The raster
    // store's worker may draw the layer's cache meanwhile; that draw is not counted here.)
    EXPECT_EQ(2, element->renderEntered.load());
}

TEST_F(EditCycleTest, NestedGuardsStartTheThreadAtTheLastReleaseOnly)
{
    std::unique_ptr<EditGuard> outer;
    std::unique_ptr<EditGuard> inner;
    EXPECT_EQ(document, cycle->BeginEdit(outer));
    cycle->BeginEdit(inner);
    EXPECT_EQ(2, cycle->RenderThread()->HoldCount());
    cycle->CommitEdit();
    ASSERT_NE(nullptr, cycle->Jobs());
    EXPECT_FALSE(cycle->Jobs()->started);
    inner.reset();
    EXPECT_FALSE(cycle->Jobs()->started);
    outer.reset();
    EXPECT_TRUE(cycle->Jobs()->started);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(1, host.shown);
}

TEST_F(EditCycleTest, AClosingThreadIsNotStartedByTheLastRelease)
{
    std::unique_ptr<EditGuard> guard;
    cycle->BeginEdit(guard);
    cycle->CommitEdit();
    cycle->RenderThread()->SetClosing();
    guard.reset();
    ASSERT_NE(nullptr, cycle->Jobs());
    EXPECT_FALSE(cycle->Jobs()->started);
    EXPECT_FALSE(cycle->RenderThread()->IsRunning());
}

TEST_F(EditCycleTest, TheLastReleaseWithoutAPendingJobStartsNothing)
{
    std::unique_ptr<EditGuard> guard;
    cycle->BeginEdit(guard);
    EXPECT_EQ(1, cycle->RenderThread()->HoldCount());
    guard.reset();
    EXPECT_EQ(0, cycle->RenderThread()->HoldCount());
    EXPECT_EQ(nullptr, cycle->Jobs());
    EXPECT_FALSE(cycle->RenderThread()->IsRunning());
    EXPECT_EQ(0, element->entered.load());
}

TEST_F(EditCycleTest, ClosingADocumentRemovesItsJobsAndItsLateResultIsIgnored)
{
    ResetEvent(gate);
    cycle->CommitEdit();
    ASSERT_TRUE(PumpUntil([this] { return element->entered.load() == 1; }));
    cycle->CommitEdit(); // a second, waiting job of the same document
    EXPECT_EQ(2, cycle->CountJobs(document));
    cycle->RemoveDocumentJobs(document);
    EXPECT_EQ(nullptr, cycle->Jobs());
    host.current = nullptr;
    ASSERT_TRUE(PumpUntil([this] { return !cycle->IsRenderRunning(); }));
    EXPECT_EQ(0, host.shown);
    EXPECT_EQ(nullptr, cycle->Jobs());
    // A result for a job that was never listed is compared, never read.
    cycle->OnWorkerResult(kRenderResultDone, 0x12345678);
    EXPECT_EQ(0, host.shown);
}

TEST_F(EditCycleTest, AFlattenRequestRendersUnsplitAndRunsItsFollowUp)
{
    host.live = LayerAt(1);
    cycle->SetFlattenRequest(std::make_unique<FlattenRequest>(0));
    cycle->SetPendingViewAction(1);
    cycle->CommitEdit();
    ASSERT_NE(nullptr, cycle->Jobs());
    EXPECT_EQ(nullptr, cycle->Jobs()->splitLayer);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(0, host.flattenMode);
    EXPECT_TRUE(host.flattenValid);
    EXPECT_TRUE(project().composite.IsValid());
    EXPECT_EQ(nullptr, cycle->GetFlattenRequest());
    EXPECT_EQ(0, host.shown); // the flattened image does not go to the canvas
}

TEST_F(EditCycleTest, PendingViewActionRunsOnceWithTheShownRender)
{
    cycle->SetPendingViewAction(1);
    cycle->CommitEdit();
    ASSERT_TRUE(Idle());
    cycle->CommitEdit();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(std::vector<int32_t>{1}, host.viewActions);
}

// The pixel (B, G, R, A bytes as 0xAARRGGBB) of a 32-bit image.
uint32_t BackdropPixelAt(LImage& image, int x, int y)
{
    uint32_t pixel = 0;
    std::memcpy(&pixel, image.GetPixels() + static_cast<size_t>(y) * image.rowStride0 + static_cast<size_t>(x) * 4, 4);
    return pixel;
}

// The host's background paint (the background dialog's preview) is the backdrop of every render: a colour
// stands in for the project's background, a gradient covers it; without one the project's own shows again.
TEST_F(EditCycleTest, TheHostsBackgroundPaintIsTheBackdrop)
{
    for (Layer* layer = project().layers; layer; layer = layer->next)
        layer->visible = false;
    const PaintValue colour = PaintValue::FromRgba(255, 0, 0, 128);
    GradientStyle ramp;
    ramp.Init(LPointF{0.0f, 0.5f}, LPointF{1.0f, 0.5f}, LColor{RGB(255, 0, 0), 255}, LColor{RGB(0, 0, 255), 255});
    const PaintValue gradient = PaintValue::FromGradient(ramp);
    const struct {
        const PaintValue* paint;
        bool painted;
        uint32_t left, right; // pixels at (1, 15) and (38, 15); 0 where only the channels are checked
    } cases[] = {
            {&colour, true, 0x80FF0000u, 0x80FF0000u},
            {&gradient, true, 0, 0},
            {nullptr, false, 0xFFFF0000u, 0xFFFF0000u}, // the project's opaque blue
    };
    for (const auto& row : cases) {
        host.paint = row.paint;
        cycle->CommitEdit();
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(host.lastLower.IsValid());
        EXPECT_EQ(row.painted, host.backdropPainted);
        const uint32_t left = BackdropPixelAt(host.lastLower, 1, 15);
        const uint32_t right = BackdropPixelAt(host.lastLower, 38, 15);
        if (row.left) {
            EXPECT_EQ(row.left, left);
            EXPECT_EQ(row.right, right);
        } else {
            // Red on the left, blue on the right, opaque.
            EXPECT_GT(left >> 16 & 0xFF, 200u) << std::hex << left;
            EXPECT_LT(left & 0xFF, 60u) << std::hex << left;
            EXPECT_GT(right & 0xFF, 200u) << std::hex << right;
            EXPECT_LT(right >> 16 & 0xFF, 60u) << std::hex << right;
            EXPECT_EQ(0xFFu, left >> 24);
        }
    }
}

// A job still waiting when the paint changes again renders over the paint as it is then, not as it was
// when the job was made.
TEST_F(EditCycleTest, AWaitingJobTakesTheLatestBackgroundPaint)
{
    for (Layer* layer = project().layers; layer; layer = layer->next)
        layer->visible = false;
    const PaintValue red = PaintValue::FromRgba(255, 0, 0, 255);
    const PaintValue green = PaintValue::FromRgba(0, 255, 0, 255);
    std::unique_ptr<EditGuard> guard;
    cycle->BeginEdit(guard);
    host.paint = &red;
    cycle->CommitEdit();
    ASSERT_NE(nullptr, cycle->Jobs());
    EXPECT_FALSE(cycle->Jobs()->started);
    host.paint = &green;
    cycle->CommitEdit();
    EXPECT_EQ(1, cycle->CountJobs(document));
    guard.reset();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(1, host.shown);
    EXPECT_EQ(0xFF00FF00u, BackdropPixelAt(host.lastLower, 20, 15));
}

} // namespace
