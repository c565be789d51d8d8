// Tracing an image record: the size check, its two questions and their answers, and the traced paths
// the record keeps.
#include "shell/documents/tests/DocumentFrameFixture.h"

#include "elements/RectangleElement.h"
#include "elements/images/ImageProperties.h"
#include "elements/images/ImageTracer.h"
#include "graphics/ImageDrawingScaler.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <gtest/gtest.h>

using doctest::g_script;

namespace {

// Pictures are resampled by drawing, as the program installs it at start-up.
const bool kVectorizeScaler = (InstallImageDrawingScaler(), true);

struct TraceRecord {
    int calls = 0;
    int width = 0;
    int height = 0;
    int result = 0;
};
TraceRecord g_trace;

int FakeTracer(LTaskContext*, LImage& picture, int32_t, Element*& chain)
{
    ++g_trace.calls;
    g_trace.width = picture.format.width;
    g_trace.height = picture.format.height;
    if (g_trace.result != 0)
        return g_trace.result;
    RectangleProperties record;
    record.bounds = {0, 0, 10, 10};
    chain = new RectangleElement(record);
    return 0;
}

class VectorizeTest : public doctest::DocumentFrameTest {
protected:
    void SetUp() override
    {
        DocumentFrameTest::SetUp();
        m_previous = InstallImageTracer(FakeTracer);
    }
    void TearDown() override
    {
        InstallImageTracer(m_previous);
        DocumentFrameTest::TearDown();
    }

private:
    ImageTracerFunction m_previous = nullptr;
};

} // namespace

TEST_F(VectorizeTest, LargePicturesAskFirstAndTheAnswerDecidesTheTracedSize)
{
    const struct {
        float width, height;
        int32_t detail;
        int answer; // -1: no question expected
        int traceResult;
        bool result;
        int tracedWidth, tracedHeight; // 0: not traced
        float keptWidth;
    } cases[] = {
            {1200, 800, 50, 0, 0, true, 1000, 667, 1000}, // "Auto Resize"
            {1200, 800, 50, 1, 0, true, 1200, 800, 1200}, // "Vectorize Anyways"
            {1200, 800, 50, 2, 0, false, 0, 0, 1200},     // "Cancel"
            {900, 900, 60, 1, 0, false, 0, 0, 900},       // 0.81 MP at detail 60: "Cancel Vectorization"
            {900, 900, 60, 0, 0, true, 900, 900, 900},    // ... "Vectorize Anyways"
            {900, 900, 50, -1, 0, true, 900, 900, 900},   // detail 50 asks nothing below 1 MP
            {600, 500, 80, -1, 0, false, 0, 0, 600},      // 0.3 MP at detail 80 asks, no answer given
            {400, 300, 80, -1, 2, false, 400, 300, 400},  // the tracer failed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " detail " << c.detail);
        g_script = doctest::PromptScript();
        if (c.answer >= 0)
            g_script.answers.push_back(c.answer);
        g_trace = TraceRecord();
        g_trace.result = c.traceResult;
        ImageProperties record;
        record.picture.Create(kPixelFormatBGRA32, 120, 80);
        ASSERT_TRUE(record.picture.IsValid());
        record.width = c.width;
        record.height = c.height;
        record.vectorDetail = c.detail;
        EXPECT_EQ(c.result, editor.VectorizeImageElement(record));
        EXPECT_EQ(c.tracedWidth != 0 ? 1 : 0, g_trace.calls);
        if (c.tracedWidth != 0) {
            EXPECT_EQ(c.tracedWidth, g_trace.width);
            EXPECT_EQ(c.tracedHeight, g_trace.height);
        }
        EXPECT_FLOAT_EQ(c.keptWidth, record.width);
        EXPECT_EQ(c.result ? 1u : 0u, record.CountPaths());
        if (c.answer >= 0 || !g_script.questions.empty()) {
            ASSERT_EQ(1u, g_script.titles.size());
            EXPECT_EQ(L"Slow Process", g_script.titles[0]);
        }
    }
}
