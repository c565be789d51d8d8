// Auto Trace Image with the real set-up dialog and tracer: a red disc on white becomes one red shape on
// a new layer, as one undo step.
#include "shell/documents/tests/DocumentFrameFixture.h"

#include "document/project/Layer.h"
#include "elements/freehand/PenStroke.h"
#include "imaging/LImage.h"
#include "shell/documents/DocumentServices.h"
#include "testsupport/DenoiserModelComponent.h"
#include "trace/TraceSetupDialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

class EditorAutoTraceTest : public doctest::DocumentFrameTest {
protected:
    void TearDown() override
    {
        InstallDocumentServices(DocumentServices());
        doctest::DocumentFrameTest::TearDown();
    }
};

// A red disc of radius 25 in the middle of a white 80 x 80 picture.
void MakeRedDisc(LImage& picture)
{
    picture.Create(0, 80, 80);
    uint8_t* pixels = picture.GetPixels();
    for (int y = 0; y < 80; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * picture.rowStride0);
        for (int x = 0; x < 80; ++x)
            row[x] = (x - 40) * (x - 40) + (y - 40) * (y - 40) <= 25 * 25 ? 0xFFFF0000u : 0xFFFFFFFFu;
    }
}

} // namespace

TEST_F(EditorAutoTraceTest, ARedDiscBecomesOneRedShapeOnANewLayer)
{
    ASSERT_TRUE(NewRenderedProject());
    // The denoiser's model as the build ships it (zero weights).
    DenoiserModelComponent model;
    ASSERT_TRUE(model.SaveZeroModel());
    DocumentServices services;
    services.traceImage = RunAutoTraceSetup;
    InstallDocumentServices(services);

    LImage picture;
    MakeRedDisc(picture);
    ASSERT_TRUE(picture.IsValid());
    editor.PastePicture(picture);
    Settled();
    ASSERT_NE(editor.Canvas()->GetActiveTool(), nullptr);
    const uint32_t layers = CurrentProject()->CountLayers();

    // The set-up dialog shows; without "Use black for the trace output", OK (which waits for the
    // dialog's analysis to end) traces the processed colour picture. A helper thread finds the dialog
    // by its title, however its modal loop was entered, and presses for the user.
    std::atomic<bool> setupShown{false};
    std::atomic<bool> finished{false};
    std::thread presser([&] {
        while (!finished.load()) {
            if (HWND dialog = FindWindowW(nullptr, L"Setup Image Tracing Input")) {
                SendMessageW(GetDlgItem(dialog, kTraceUseBlackCheck), BM_SETCHECK, BST_UNCHECKED, 0);
                PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                setupShown = true;
                return;
            }
            Sleep(10);
        }
    });
    editor.AutoTrace();
    finished = true;
    presser.join();
    Settled();
    EXPECT_TRUE(setupShown.load());
    ASSERT_EQ(CurrentProject()->CountLayers(), layers + 1);
    Layer* added = CurrentProject()->GetLastLayer();
    ASSERT_EQ(doctest::CountElements(added), 1);
    auto* shape = dynamic_cast<PenStroke*>(added->elements);
    ASSERT_NE(shape, nullptr);
    const PenProperties record = shape->GetProperties();
    ASSERT_NE(record.fill, nullptr);
    EXPECT_EQ(record.fill->colour, 0x0000FFu);
    EXPECT_EQ(record.fill->alpha, 255);
    EXPECT_EQ(NewestStep(), L"Image Tracing Elements Creation");

    editor.CurrentDocument()->Undo();
    Settled();
    EXPECT_EQ(CurrentProject()->CountLayers(), layers);
}
